/*
 * Finds or builds what is needed to draw an entity state and keeps it in the state's record, which
 * owns it. GetStateRenderData works with two records, which may be the same one: the defining
 * record gives meshes and materials, the own record the animation. It returns stored data where it
 * can; otherwise MakeLevels lays out the levels and Precache fills them. If that fails, or an
 * animated mesh ends up without an animation, BuildErrorData supplies the error mesh instead.
 * Callers get a borrowed pointer, which dies once the record's data is reset or replaced.
 */
#include "GFX/Scene/gfxStateRenderDataBuilder.h"

#include "BAS/Files/fsGlobal.h"
#include "GFX/Render/reMaterialCache.h"
#include "GFX/Render/rePrecache.h"
#include "GFX/Render/reSkinMesh.h"
#include "GFX/Render/reStaticMesh.h"
#include "GFX/Render/reVertexMesh.h"
#include "GFX/Scene/gfxEntityPropertyCollector.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"

namespace GFX {

namespace {

constexpr char kStaticErrorMesh[] = "Common/ui/system/errorstaticmesh/idle.smsh";
constexpr char kStaticErrorMaterial[] = "Common/ui/system/errorstaticmesh/idle.mtl.xml";
constexpr char kModelErrorMesh[] = "Common/ui/system/erroranimatedmesh/mesh.m.gr2";
constexpr char kModelErrorMaterial[] = "Common/ui/system/erroranimatedmesh/mesh.mtl.xml";
constexpr char kModelErrorAnim[] = "Common/ui/system/erroranimatedmesh/anim.a.gr2";
constexpr char kSkinErrorMesh[] = "Common/ui/system/erroranimatedmesh/idle.skmsh";
constexpr char kSkinErrorMaterial[] = "Common/ui/system/erroranimatedmesh/idle.mtl.xml";
constexpr char kSkinErrorAnim[] = "Common/ui/system/erroranimatedmesh/idle.skanm";

// The cast is unchecked, so whoever fills m_pRenderData has to store a StateRenderData there. A
// null record and a record without data both give null.
StateRenderData* DataOf(const TOK::EntityState* pRecord)
{
    return pRecord ? static_cast<StateRenderData*>(pRecord->m_pRenderData.get()) : nullptr;
}

bool Submit(std::unique_ptr<IPrecacheQuant> pQuant) { return SubmitPrecacheQuant(std::move(pQuant)); }

// Materials, meshes, shaders, then the own record's animation; stops at the
// first quantum that fails.
bool Precache(const TOK::EntityState& defining, const TOK::EntityState& own, StateRenderData& data, bool bInstanced)
{
    // The list gets its full size before the first submit, so the entries stay in place while
    // quanta are made from them.
    for (int32_t i = 0; i < data.m_nLevels; ++i) {
        const TOK::EntityStateMesh& mesh = defining.m_pMeshes[i];
        std::vector<StateMaterialEntry>& materials = data.m_pLevels[i].m_materials;
        materials.assign(mesh.m_materials.size(), {});
        for (size_t j = 0; j < materials.size(); ++j) {
            materials[j].m_id = mesh.m_materials[j].m_id;
            if (!Submit(std::make_unique<MaterialPrecacheQuant>(mesh.m_materials[j].m_file, materials[j].m_pMaterial)))
                return false;
        }
    }
    // A level without a mesh file is passed over and is no failure: its mesh pointer stays null,
    // which GetStateRenderData later counts as static.
    for (int32_t i = 0; i < data.m_nLevels; ++i)
        if (!defining.m_pMeshes[i].m_file.empty() &&
            !Submit(std::make_unique<MeshPrecacheQuant>(defining.m_pMeshes[i].m_file, data, i, bInstanced)))
            return false;
    // Shaders are requested by level and material index into the data, so the material lists and
    // meshes filled above have to be there first.
    for (int32_t i = 0; i < data.m_nLevels; ++i)
        for (size_t j = 0; j < data.m_pLevels[i].m_materials.size(); ++j)
            if (!Submit(std::make_unique<ShaderPrecacheQuant>(data, i, j))) return false;
    // A state without an animation file succeeds here. Whether its mesh needs one is decided
    // later, in GetStateRenderData.
    return own.m_animFile.empty() || Submit(std::make_unique<AnimPrecacheQuant>(own.m_animFile, data));
}

std::unique_ptr<StateRenderData> MakeLevels(const TOK::EntityState& defining)
{
    auto pData = std::make_unique<StateRenderData>(defining.m_nMeshes);
    for (int32_t i = 0; i < defining.m_nMeshes; ++i) {
        pData->m_pLevels[i].m_iLod = defining.m_pMeshes[i].m_nLodIndex;
        // The distance becomes unsigned, so a negative one turns very large: -1 is stored as
        // 4294967295.
        pData->m_pLevels[i].m_uSwitchDistance = static_cast<uint32_t>(defining.m_pMeshes[i].m_nLodDistance);
    }
    return pData;
}

bool HasAnim(const StateRenderData* pData) { return pData && pData->m_pAnim; }

} // namespace

void BuildErrorData(std::unique_ptr<StateRenderData>& pData, bool bStatic)
{
    // The model kind is used only if its mesh file exists, else the skin kind. Mesh, material and
    // animation all follow this one choice, so that they fit each other.
    const bool bModel = !bStatic && BAS::FSExists(kModelErrorMesh);
    const char* szMesh = bStatic ? kStaticErrorMesh : bModel ? kModelErrorMesh : kSkinErrorMesh;
    const char* szMaterial = bStatic ? kStaticErrorMaterial : bModel ? kModelErrorMaterial : kSkinErrorMaterial;
    pData = std::make_unique<StateRenderData>(1);
    // The mark makes GetStateRenderData hand this data out as it is, without putting another
    // record's animation into it.
    pData->m_bErrorMesh = true;
    StateMeshLevel& level = pData->m_pLevels[0];
    StateRenderData::LoadMesh(level.m_pMesh, szMesh, 1, false);
    // With at least one entry, the loops below load the error material and ask for its shader even
    // if the level came without materials.
    if (level.m_materials.empty()) level.m_materials.push_back({});
    for (StateMaterialEntry& entry : level.m_materials) StateRenderData::LoadMaterial(entry.m_pMaterial, szMaterial);
    // The result is dropped on purpose of the fallback: there is no further data to fall back to,
    // so a failed shader does not stop the build.
    for (size_t j = 0; j < level.m_materials.size(); ++j) Submit(std::make_unique<ShaderPrecacheQuant>(*pData, 0, j));
    // The animation is loaded for a given mesh, so this has to follow LoadMesh.
    if (!bStatic)
        StateRenderData::LoadAnimation(pData->m_pAnim, bModel ? kModelErrorAnim : kSkinErrorAnim, level.m_pMesh.Get());
}

void ReloadStateRenderData(TOK::Entity& entity, int32_t iState, bool bMeshes, bool bMaterials)
{
    TOK::EntityState* pOwn = entity.HasState(iState) ? entity.GetState(iState, false) : nullptr;
    auto* pData = static_cast<StateRenderData*>(pOwn ? pOwn->m_pRenderData.get() : nullptr);
    if (!pData) return;
    for (int32_t i = 0; i < pData->m_nLevels; ++i) {
        StateMeshLevel& level = pData->m_pLevels[i];
        const uint32_t uType = level.m_pMesh ? level.m_pMesh->GetType() : 0;
        // Each mesh type has its own way out of its cache. A type not named here is left alone,
        // and a level without a mesh has nothing to release.
        if (bMeshes && uType == kMeshStatic && GetStaticMeshCache()) {
            GetStaticMeshCache()->Release(level.m_pMesh);
        } else if (bMeshes && uType == kMeshSkinned) {
            ReleaseSkinMeshAndAnim(level.m_pMesh, pData->m_pAnim);
        } else if (bMeshes && uType == kMeshVertexAnimated) {
            ReleaseVertexMesh(level.m_pMesh);
            if (GetVertexAnimCache()) GetVertexAnimCache()->Release(pData->m_pAnim);
        }
        if (bMaterials && g_pMaterialCache)
            for (StateMaterialEntry& entry : level.m_materials) g_pMaterialCache->Release(entry.m_pMaterial);
    }
    // This comes last, since the releases above work on pointers held inside the data; afterwards
    // pData and its levels are gone.
    pOwn->m_pRenderData.reset();
}

void ReleaseAllStateRenderData()
{
    for (auto& [name, pEntity] : TOK::g_entityTables.m_entities) {
        if (!pEntity) continue;
        // The default state is held apart from the state array and needs its own reset. The
        // records themselves stay, so a later request can build their data again.
        if (pEntity->m_pDefaultState) pEntity->m_pDefaultState->m_pRenderData.reset();
        for (int32_t i = 0; i < pEntity->m_nStates; ++i) pEntity->m_pStates[i].m_pRenderData.reset();
    }
}

StateRenderData* GetStateRenderData(TOK::Entity& entity, int32_t iState)
{
    if (iState < 0 || iState >= TOK::g_entityTables.m_nStates) return nullptr;
    // With a state map, entry 0 means that the entity lacks the state. Without a map the entity
    // has the idle state alone. The range check above has to come first, as iState indexes the
    // map.
    if (entity.m_pStateMap ? entity.m_pStateMap[iState] == 0 : iState != TOK::GetIdleStateIndex()) return nullptr;
    TOK::EntityState* pDefining = entity.GetState(iState, true);
    TOK::EntityState* pOwn = entity.GetState(iState, false);
    if (!pOwn) return nullptr;
    StateRenderData* pD = DataOf(pDefining);
    StateRenderData* pO = DataOf(pOwn);
    if (pD && pO) {
        // Error data in the own record wins over good defining data, so a state found broken for
        // this entity keeps its error mesh while others go on using the shared meshes.
        if (pD == pO || pO->m_bErrorMesh) return pO;
        if (pD->m_bErrorMesh) return pD;
        // The shared meshes take on the animation of the entity asked for. The next request
        // through another entity may replace it, so the result is good for the state just
        // requested and not for keeping.
        pD->m_pAnim = pO->m_pAnim;
        return pD;
    }
    if (pD && entity.IsInheritedState(iState)) return pD;
    ScanEntityClassesOnce();
    // The fallback name also counts in the animation test below: it does not begin with an
    // underscore, so an unnamed state is tested like a named one.
    const char* szStateName = pOwn->m_name.IsEmpty() ? "default" : pOwn->m_name.c_str();
    SetStateRenderDataNames(entity.m_name.c_str(), szStateName);
    const bool bInstanced = iState == TOK::GetIdleStateIndex();
    bool bOk = true;
    if (!pD && pDefining) {
        std::unique_ptr<StateRenderData> pNew = MakeLevels(*pDefining);
        // Data that loaded only in part is thrown away whole, so the defining record never holds a
        // half-filled set.
        if (!Precache(*pDefining, *pOwn, *pNew, bInstanced)) {
            pNew.reset();
            bOk = false;
        }
        pD = pNew.get();
        pDefining->m_pRenderData = std::move(pNew);
    } else if (!pD) {
        bOk = false;
    }
    // An inherited state reaches the record of the entity it comes from for
    // its animation; that record's data is that entity's own, so nothing is
    // stored there: the defining data loaded the record's animation above.
    const bool bInherited = entity.IsInheritedState(iState);
    bool bBroken = false;
    // An animated first level needs an animation from either record. States whose name begins with
    // an underscore are exempt and may go without.
    if (pD && pD->m_nLevels > 0 && pD->m_pLevels[0].m_pMesh && !pD->m_pLevels[0].m_pMesh->IsStatic() &&
        !HasAnim(pD) && !HasAnim(pO) && szStateName[0] != '_') {
        BAS_LOG(g_catEntityPrecacheDbg, "State '%s'/'%s' has no animation and use animated mesh - %sINHERITED!",
                entity.m_name.c_str(), szStateName, bInherited ? "" : "NOT ");
        bBroken = true;
    }
    if (bOk && !bBroken) {
        // An empty mesh pointer counts as static here, while data with no levels at all does not,
        // so the animation of such data is kept.
        const bool bStatic = pD->m_nLevels > 0 && (!pD->m_pLevels[0].m_pMesh || pD->m_pLevels[0].m_pMesh->IsStatic());
        if (bStatic && HasAnim(pD)) {
            BAS_LOG(g_catEntityPrecacheDbg, "State '%s'/'%s' has static mesh AND animation!!!\n", entity.m_name.c_str(),
                    szStateName);
            pD->m_pAnim = nullptr;
        }
        return pD;
    }
    std::unique_ptr<StateRenderData> pError;
    // The static error mesh is for states that name no animation file. A broken state gets the
    // animated kind even without a file, because its real mesh was animated.
    BuildErrorData(pError, pOwn->m_animFile.empty() && !bBroken);
    // An inherited state's error data stays with the inheriting entity where
    // it can, so the entity it comes from keeps drawing its own.
    StateRenderData* pResult = pError.get();
    (bInherited && pDefining ? pDefining : pOwn)->m_pRenderData = std::move(pError);
    // The raw pointer was taken before the move, which left pError empty; the record now owns the
    // data.
    return pResult;
}

} // namespace GFX
