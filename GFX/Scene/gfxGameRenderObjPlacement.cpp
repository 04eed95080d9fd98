// The game render object's level of detail, material and placement.
#include <algorithm>
#include <cstring>
#include <numbers>
#include <string>

#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/gfxStateRenderDataBuilder.h"
#include "GFX/Textures/reTextureManager.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"

namespace GFX {

extern BAS::DebugCategory g_catGameRenderObjectDbg;

namespace {

// CustomTextureName returns this when the base texture has no name or its name has no '.', so a
// bad '+' property still yields a non-empty name to look up.
constexpr char kInvalidTexture[] = "INVALID TEXTURE HERE";

float Radians(float fDegrees) { return fDegrees * std::numbers::pi_v<float> / 180.0f; }

// With Direct3D's row vectors the left matrix acts first, so Multiply(turn, m) turns the object in
// its own space before m carries it into the world.
D3DXMATRIX Multiply(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &a, &b);
    return m;
}

// Metres from the camera over the world scale; 0 without a camera.
float ScaledCameraDistance(TOK::GameObject& object, float fScalePercent)
{
    const CameraParams* pCamera = g_pSceneEngine ? g_pSceneEngine->GetCamera() : nullptr;
    // A scale of zero or less also gives 0, which keeps the division below from running on it.
    if (!pCamera || fScalePercent <= 0.0f) return 0.0f;
    // A bigger object counts as nearer and so keeps its detail longer: 30 metres away at scale 200
    // gives 30 / 2 = 15, and at scale 50 it gives 60.
    return GetGameObjectCameraDistance(object, *pCamera) / (fScalePercent * 0.01f);
}

// '+' inserts the rest before the base texture name's first '.'.
std::string CustomTextureName(const std::string& strProperty, const Material& material)
{
    // A property without '+' is the whole texture name. With '+', "+_red" on a base texture
    // "wall.dds" becomes "wall_red.dds", because the insert below skips the property's first
    // character.
    if (strProperty[0] != '+') return strProperty;
    const int32_t iBase = material.m_textures[kMapDiffuse];
    const char* szBase = iBase != kNoTexture && g_pTextureManager ? g_pTextureManager->GetTextureName(iBase) : nullptr;
    std::string strName = szBase ? szBase : "";
    const size_t uDot = strName.find('.');
    if (uDot == std::string::npos) return kInvalidTexture;
    return strName.insert(uDot, strProperty, 1);
}

} // namespace

void GameRenderObj::LogMissingBone(const TOK::Entity& entity, int32_t iState, int32_t iSpot)
{
    // The name of the state's first mesh may be null, and passing null to '%s' is undefined, so
    // the log call swaps in an empty string.
    const char* szMesh = entity.GetStateMeshName(iState, 0);
    BAS_LOG(g_catGameRenderObjectDbg, "Spot '%s' for '%s'(state: '%s') can't find bone '%s' in the mesh '%s'!",
            entity.GetSpotName(iSpot).c_str(), entity.m_name.c_str(), TOK::GetStateNameByIndex(iState),
            entity.GetSpotBone(iSpot).c_str(), szMesh ? szMesh : "");
}

// Picks the level straight from the distance, without the tolerance and caps that SwitchLod
// applies. With switch distances 0, 20 and 50 and a distance of 30, two levels qualify, so n is 2
// and level 1 is chosen.
void GameRenderObj::ChooseInitialLod(const StateRenderData& data)
{
    m_iLod = 0;
    if (data.m_nLevels <= 1) return;
    const float d = ScaledCameraDistance(m_object, float(m_object.GetWorldScale()));
    int32_t n = 0;
    while (n < data.m_nLevels && float(data.m_pLevels[n].m_uSwitchDistance) <= d) ++n;
    // When not even the first level's distance is reached, n stays 0 and the result is held at
    // level 0 instead of -1.
    m_iLod = std::max(n - 1, 0);
}

// Moves at most one level per call while object LOD is on, so a large jump in distance takes
// several calls to settle. With object LOD off it goes straight to level 0.
void GameRenderObj::SwitchLod(const StateRenderData& data)
{
    const StateMeshLevel* R = data.m_pLevels.get();
    // The render data may have fewer levels than the one last shown. Clamping keeps the index
    // valid, and since m_iLod then differs from the wanted level, the mesh is still replaced
    // below.
    const int32_t c = std::min(m_iLod, data.m_nLevels - 1);
    int32_t iWanted = c;
    if (g_varUseObjectLOD.Get() == 0) {
        iWanted = 0;
    } else {
        const float d = ScaledCameraDistance(m_object, float(m_object.GetWorldScale()));
        // The caps are compared as unsigned numbers with each level's own m_iLod, not with its
        // index in the array. A negative maximum turns into a huge number and so sets no upper
        // limit.
        const uint32_t uCapMin = uint32_t(g_varObjectLODCapMin.Get());
        const uint32_t uCapMax = uint32_t(g_varObjectLODCapMax.Get());
        const float fTolerance = float(g_varLODToleranceObjects.Get());
        // The tolerance is added only on the way to the farther level, so an object near the
        // border does not flicker between two meshes. With a switch distance of 20 and a tolerance
        // of 2, level 1 appears beyond 22 and is left again only below 20. A level outside the
        // caps is left whatever the distance.
        if (c + 1 < data.m_nLevels && uint32_t(R[c + 1].m_iLod) <= uCapMax &&
            (d > float(R[c + 1].m_uSwitchDistance) + fTolerance || uint32_t(R[c].m_iLod) < uCapMin))
            iWanted = c + 1;
        else if (c > 0 && uint32_t(R[c - 1].m_iLod) >= uCapMin &&
                 (float(R[c].m_uSwitchDistance) > d || uint32_t(R[c].m_iLod) > uCapMax))
            iWanted = c - 1;
    }
    if (iWanted == m_iLod) return;
    // If the old and new meshes are of the same type, the inner object stays and just receives the
    // new mesh. Otherwise the change goes through this object's own SetMesh.
    const BAS::RCPtr<IMesh>& pMesh = R[iWanted].m_pMesh;
    const IMesh* pCurrent = R[c].m_pMesh.Get();
    if (m_pInner && pMesh && pCurrent && pMesh->GetType() == pCurrent->GetType())
        m_pInner->SetMesh(pMesh);
    else
        SetMesh(pMesh);
    // The level has to be stored before SelectMaterial runs, because that method reads the
    // material list of level m_iLod.
    m_iLod = iWanted;
    SelectMaterial();
}

// Picks the material for the object's material id from the current level's list, and for CDT
// objects may replace its diffuse texture with one named by the script instance. It has to run
// again whenever the level changes, as SwitchLod does.
void GameRenderObj::SelectMaterial()
{
    if (!m_pEntity) return;
    m_idMaterial = m_object.GetMaterialId();
    const StateRenderData* pData = GetShownRenderData();
    if (!pData || m_iLod < 0 || m_iLod >= pData->m_nLevels) return;
    const std::vector<StateMaterialEntry>& materials = pData->m_pLevels[m_iLod].m_materials;
    if (materials.empty()) return;
    auto it = std::find_if(materials.begin(), materials.end(),
                           [&](const StateMaterialEntry& entry) { return entry.m_id == m_idMaterial; });
    // A list with one entry is used whatever the id, and an id that is not in the list falls back
    // to the first entry.
    const BAS::RCPtr<Material>& pMaterial = materials.size() == 1 || it == materials.end() ? materials.front().m_pMaterial
                                                                                           : it->m_pMaterial;
    if (!m_pEntity->m_bCDTObject) {
        SetMaterial(pMaterial);
        return;
    }
    TOK::IClassInstance* pInstance = m_object.GetClassInstance();
    const char* szTexture = pInstance ? pInstance->GetStringMember("texture") : nullptr;
    // Without a custom texture the object goes back to the plain material, with zero offsets and a
    // scale of 1, so values from an earlier custom texture do not linger. A null material also
    // ends here, as the other branch dereferences it.
    if (!szTexture || !*szTexture || !pMaterial) {
        m_pCustomMaterial = nullptr;
        SetMaterial(pMaterial);
        m_afTcDiff[0] = m_afTcDiff[1] = 0.0f;
        m_afTcDiff[3] = 1.0f;
    } else {
        const std::string strName = CustomTextureName(szTexture, *pMaterial);
        const TextureKind kind = pMaterial->m_bNoDtm ? TextureKind::Standalone : TextureKind::Dynamic;
        // The texture is changed on a copy, since the level's material entry belongs to the render
        // data and must keep its own diffuse map.
        auto pCustom = BAS::RCPtr<Material>(new Material());
        pCustom->Assign(*pMaterial);
        pCustom->m_textures[kMapDiffuse] = g_pTextureManager ? g_pTextureManager->FindOrAddTexture(strName.c_str(), kind)
                                                             : kNoTexture;
        m_pCustomMaterial = pCustom;
        SetMaterial(pCustom);
        // The script members are whole thousandths: an x_offset of 250 becomes 0.25 and a scale of
        // 1500 becomes 1.5.
        m_afTcDiff[0] = float(pInstance->GetIntMember("x_offset")) * 0.001f;
        m_afTcDiff[1] = float(pInstance->GetIntMember("y_offset")) * 0.001f;
        m_afTcDiff[3] = float(pInstance->GetIntMember("scale")) * 0.001f;
    }
    static const BAS::StringKey s_tcDiff("tcDiff");
    if (m_pInner) {
        m_pInner->AddShaderParamToOps(s_tcDiff, kParamVector, m_afTcDiff, 1);
        m_pInner->RebindOpParamHandles();
    }
}

// Returns false only when an attached object cannot be placed on its parent yet. bChanged is set
// to true on a change but never cleared here, so the caller must initialise it.
bool GameRenderObj::Place(bool& bChanged, bool bMoving, float fScale)
{
    if (!m_pInner) return true;
    if (m_object.GetParent()) return PlaceOnParent(bChanged, fScale);
    PlaceFree(bChanged, bMoving, fScale);
    return true;
}

bool GameRenderObj::PlaceOnParent(bool& bChanged, float fScale)
{
    TOK::GameObject& parent = *m_object.GetParent();
    GameRenderObj* pParentObj = GetGameRenderObj(&parent);
    const TOK::Entity* pParentEntity = parent.GetEntity();
    if (!pParentObj || !pParentEntity) return false;
    const int32_t iSpot = m_object.GetAttachSpot();
    D3DXMATRIX m;
    if (m_object.IsBoneAttached()) {
        // The bone index is looked up once and kept, with -1 meaning not found yet.
        if (m_iAttachBone == -1) {
            m_iAttachBone = pParentObj->FindBone(pParentEntity->GetSpotBone(iSpot));
            if (m_iAttachBone == -1) {
                // Dropping the bone attachment sends later calls through the spot matrix branch,
                // so the failed search and its log line are not repeated each time.
                m_object.SetBoneAttached(false);
                LogMissingBone(*pParentEntity, pParentObj->GetState(), iSpot);
            }
        }
        if (!pParentObj->GetSpotBoneMatrix(*pParentEntity, iSpot, m_iAttachBone, m)) return false;
    } else {
        // Only the orientation comes from the spot and the parent; the translation row is then
        // overwritten with the object's own visual position, where 250 units become 2.5.
        m = Multiply(GetEntitySpotMatrix(*pParentEntity, iSpot), pParentObj->GetWorldMatrix());
        const BAS::Point pos = m_object.GetVisualPosNow();
        m.m[3][0] = float(pos.x) * 0.01f;
        m.m[3][1] = float(pos.y) * 0.01f;
        m.m[3][2] = float(pos.z) * 0.01f;
    }
    // The object keeps its own heading by turning through the difference to its parent: at 90
    // degrees on a parent at 30 it turns by 60.
    if (m_object.m_gofFlags & TOK::gofLockedOrientation) {
        const int32_t t = m_object.GetTime();
        D3DXMATRIX turn;
        D3DXMatrixRotationZ(&turn, Radians(float(m_object.GetVisualAngleDegrees(t) - parent.GetVisualAngleDegrees(t))));
        m = Multiply(turn, m);
    }
    if (m_object.m_nScale != 100) {
        D3DXMATRIX scale;
        D3DXMatrixIdentity(&scale);
        scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = float(m_object.m_nScale) * 0.01f;
        // Scaling from the left leaves the translation row alone, so the object grows about its
        // own origin and does not drift from the spot.
        m = Multiply(scale, m);
    }
    GetTransform() = TransformFromMatrix(m);
    // The transforms are compared bit by bit, so an attached object that has not moved reports no
    // change.
    if (std::memcmp(&GetTransform(), &m_pInner->GetTransform(), sizeof(Transform)) != 0) {
        m_pInner->GetTransform() = GetTransform();
        bChanged = true;
    }
    m_object.m_gofFlags &= ~TOK::gofAllChanged;
    // The matrix above takes its scale from m_nScale; fScale is only recorded here, for PlaceFree
    // to compare against.
    m_fLastScale = fScale;
    return true;
}

// Rewrites only the parts of the transform that changed: position, rotation, mirroring and scale
// each have their own test and set bChanged themselves.
void GameRenderObj::PlaceFree(bool& bChanged, bool bMoving, float fScale)
{
    // A render object made again for an object at rest has no placement of
    // its own yet, whatever the object's change bits say.
    const bool bFirst = m_fLastScale < 0.0f;
    Transform& t = GetTransform();
    if (bFirst || bMoving) {
        const BAS::Point pos = m_object.GetVisualPos(m_iTime);
        t.P = {float(pos.x) * 0.01f, float(pos.y) * 0.01f, float(pos.z) * 0.01f};
        m_object.m_gofFlags &= ~TOK::gofPosChanged;
        bChanged = true;
        // Terrain shading and height fog both depend on where the object stands, so they are
        // refreshed only along with the position.
        if (m_uMaterialFlags & Material::kTerrainShaded) UpdateTerrainShading();
        if (g_varHeightFog.Get()) UpdateHeightFog();
    }
    if (bFirst || m_object.IsOrientationChanging()) {
        const BAS::Point axis = m_object.GetVisualAxis(m_iTime);
        const D3DXVECTOR3 v{float(axis.x), float(axis.y), float(axis.z)};
        D3DXMATRIX rotation;
        // The angle is in sixtieths of a degree: 5400 / 60 gives 90 degrees.
        D3DXMatrixRotationAxis(&rotation, &v, Radians(float(m_object.GetVisualAngle(m_iTime)) / 60.0f));
        MatrixToTransformRows(rotation, t);
        m_object.m_gofFlags &= ~TOK::gofOrientChanged;
        bChanged = true;
    }
    // Mirroring negates the first row, which the rotation step rewrites, so it must come after
    // that step. Its change bit is cleared because negating the row a second time would undo the
    // mirror.
    if ((m_object.m_gofFlags & TOK::gofMirrored) && (bFirst || m_object.IsTransformChanged())) {
        t.R0 = {-t.R0.x, -t.R0.y, -t.R0.z};
        m_object.m_gofFlags &= ~TOK::gofTransformChanged;
        bChanged = true;
    }
    if (fScale != m_fLastScale) {
        m_fLastScale = fScale;
        t.S = fScale * 0.01f;
        bChanged = true;
    }
}

} // namespace GFX
