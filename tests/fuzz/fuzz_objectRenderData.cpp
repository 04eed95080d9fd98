// Entity states from the input (names, levels with their numbers and
// distances, material ids, mesh and animation names) through the state
// render data and the life of a game render object: state, material and
// level changes, updates, spots and counts. Nothing loads, so every state
// ends in its error data or an empty level; none of it may crash or leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/gfxStateRenderDataBuilder.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"
#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzMemoryFiles.h"
#include "tests/GFX/TrailObjects.h"

namespace {

// Entities pick from this table with an index below g_entityTables.m_nStates, so the registered
// states must be exactly these four, in this order; one more would read past the end.
constexpr const char* kStates[] = {"idle", "walk", "_pose", "work"};
constexpr const char* kFiles[] = {"", "a.smsh", "b", "c.skmsh", "d.vanm", "e.skanm", "f.xyz"};
constexpr const char* kIds[] = {"", "walls", "roof"};

template <size_t N>
const char* Pick(FuzzBytes& in, const char* const (&names)[N])
{
    // N is deduced from the array, so the remainder stays in range when names are added to a
    // table.
    return names[in.Next() % N];
}

void FillState(TOK::EntityState& state, const char* szName, FuzzBytes& in)
{
    state.m_name = BAS::StringKey(szName);
    // Zero to three meshes; with zero the array is empty and the loop below does not run.
    state.m_nMeshes = int32_t(in.Next() % 4);
    state.m_pMeshes = std::make_unique<TOK::EntityStateMesh[]>(size_t(state.m_nMeshes));
    for (int32_t i = 0; i < state.m_nMeshes; ++i) {
        TOK::EntityStateMesh& mesh = state.m_pMeshes[i];
        mesh.m_file = Pick(in, kFiles);
        // The level number may be negative or repeat that of another mesh: a byte of 0 gives -128,
        // 130 gives 2. Distances are drawn just as freely, so they need not rise with the level.
        mesh.m_nLodIndex = int32_t(in.Next()) - 128;
        mesh.m_nLodDistance = int32_t(in.Next() * 10);
        // The count is drawn once, in the loop's start; the braces then draw the id before the
        // file, as initializer lists run left to right.
        for (uint32_t j = in.Next() % 3; j > 0; --j)
            mesh.m_materials.push_back({BAS::StringKey(Pick(in, kIds)), Pick(in, kFiles)});
    }
    state.m_animFile = Pick(in, kFiles);
    state.m_flags = in.Next() & 1;
    state.m_nBSphereRadius = int32_t(in.Next() * 10);
    state.m_bTerrainDecal = (in.Next() & 7) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    MountMemoryFiles();
    FuzzBytes in{pData, nSize};
    // The state and entity tables are global and the process runs many inputs, so each input
    // starts by clearing them before it registers its names.
    TOK::ShutdownEntityManager();
    for (const char* szState : kStates) {
        TOK::RegisterStateName(BAS::StringKey(szState));
        TOK::g_entityTables.m_stateNames.emplace_back(szState);
    }
    const int32_t nStates = TOK::g_entityTables.m_nStates;
    auto pOwned = std::make_unique<TOK::Entity>();
    // The reference stays good after pOwned is moved into the table below, since the move passes
    // on the pointer and leaves the entity where it is.
    TOK::Entity& entity = *pOwned;
    entity.m_name = BAS::StringKey("Fuzzed");
    entity.m_bCDTObject = in.Next() & 1;
    entity.m_nStates = int32_t(1 + in.Next() % 4);
    entity.m_pStates = std::make_unique<TOK::EntityState[]>(size_t(entity.m_nStates));
    entity.m_nStateMapSize = nStates;
    entity.m_pStateMap = std::make_unique<int32_t[]>(size_t(nStates));
    entity.m_pDefaultState = std::make_unique<TOK::EntityState>();
    for (int32_t i = 0; i < entity.m_nStates; ++i) {
        const uint32_t uState = in.Next() % uint32_t(nStates);
        FillState(entity.m_pStates[i], kStates[uState], in);
        // The map holds the index plus one, and make_unique zeroed it, so 0 marks a state the
        // entity lacks. When two entries draw the same state the later wins: if entries 0 and 2
        // both draw state 1, slot 1 ends as 3.
        entity.m_pStateMap[uState] = i + 1;
    }
    TOK::g_entityTables.m_entities[entity.m_name] = std::move(pOwned);

    TOK::StaticClassInfo info;
    info.entity = &entity;
    {
        // The inner block destroys the object and its render object's user before the tables that
        // own the entity are shut down.
        TOK::GameObject object(new FakeClassInstance(info, {{"scale", int32_t(in.Next())}},
                                                     {{"texture", Pick(in, kFiles)}}),
                               false);
        object.m_ptPos = {int32_t(in.Next()) * 100, int32_t(in.Next()) * 100, 0};
        // With four states this gives -1 to 3, where -1 is no index at all.
        object.m_nState = int16_t(int32_t(in.Next() % (nStates + 1)) - 1);
        // Must come before the next line, which writes through m_pEx.
        object.EnsureExtension();
        object.m_pEx->m_VisualClass = int8_t(in.Next() % 5);
        auto* pRenderObj = new GFX::GameRenderObj(object, 0);
        object.SetRenderObj(pRenderObj);
        // An operation runs only if bytes remain after its own, so one drawn from the last byte is
        // dropped.
        for (uint32_t uOp = in.Next(); in.n > 0; uOp = in.Next()) {
            switch (uOp % 6) {
            case 0:
                // One value wider than at the start: a remainder of 5 gives state 4, just past the
                // last registered one.
                object.m_nState = int16_t(int32_t(in.Next() % (nStates + 2)) - 1);
                break;
            case 1:
                object.SetMaterialId(BAS::StringKey(Pick(in, kIds)));
                break;
            case 2:
                GFX::g_varUseObjectLOD.Set(int32_t(in.Next() & 1));
                // The two caps are drawn apart, so the minimum may lie above the maximum, and both
                // may be negative.
                GFX::g_varObjectLODCapMin.Set(int32_t(in.Next()) - 128);
                GFX::g_varObjectLODCapMax.Set(int32_t(in.Next()) - 128);
                break;
            case 3: {
                BAS::Point pt;
                pRenderObj->GetSpotPos(int32_t(in.Next()) - 1, pt, int32_t(in.Next()) - 1);
                break;
            }
            case 4:
                (void)pRenderObj->GetNumVertices();
                (void)pRenderObj->GetNumTris();
                (void)pRenderObj->GetCurrentLOD();
                (void)pRenderObj->IsNoShadowCast();
                break;
            default:
                pRenderObj->AdvanceTime(in.Next() * 10);
                break;
            }
            // Updating after each operation makes the render object meet every change by itself,
            // not several merged into one.
            pRenderObj->Update();
        }
    }
    // These variables are global too; without the reset an input's result would depend on the one
    // run before it.
    for (TOK::LuaInt* pVar : {&GFX::g_varUseObjectLOD, &GFX::g_varObjectLODCapMin, &GFX::g_varObjectLODCapMax})
        pVar->Set(0);
    TOK::ShutdownEntityManager();
    BAS::ShutdownGlobalFS();
    return 0;
}
