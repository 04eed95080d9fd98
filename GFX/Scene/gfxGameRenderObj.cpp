/*
 * Keeps what is drawn for a game object in step with that object. Construction picks an inner
 * render object or a code renderable by visual class and registers with the collector and the
 * point lights; destruction undoes both. AdvanceTime sets the clock and runs the animation, then
 * Update compares state, colours, material and placement with cached copies and passes on what
 * differs. Meshes and animations come from render data found by entity and state, meshes also by
 * level of detail. A new mesh means a new inner object, so material, animation, shader bindings
 * and transform have to be given again.
 */
#include "GFX/Scene/gfxGameRenderObj.h"

#include <algorithm>
#include <cstring>
#include <numbers>
#include <random>
#include <utility>

#include "BAS/Core/crDebug.h"
#include "GFX/Scene/gfxPointLights.h"
#include "GFX/Scene/gfxRenderObjGC.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/gfxStateRenderDataBuilder.h"
#include "GFX/Scene/gfxTrailRenderObj.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/App/appRenderLog.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geGameObject.h"

namespace GFX {

ObjectRenderHooks g_objectRenderHooks;

BAS::DebugCategory g_catGameRenderObjectDbg("GameRenderObjectDbg", BAS::dcfConsole);

namespace {

// Changed only under the engine's render-object lock.
int32_t s_nLive = 0;

// Seeded, so runs spread their refreshes alike.
std::minstd_rand s_refreshSpread(62);

uint32_t CurrentFrame() { return g_pSceneEngine ? g_pSceneEngine->GetFrameNumber() : 0; }

// Reads red, green and blue from bits 16, 8 and 0 and leaves af[3] to the caller. With divisor
// 255, 0x00FF8000 gives 1, 0.502 and 0.
void SetRgb(float (&af)[4], uint32_t uWord, float fDivisor)
{
    af[0] = float((uWord >> 16) & 0xFF) / fDivisor;
    af[1] = float((uWord >> 8) & 0xFF) / fDivisor;
    af[2] = float(uWord & 0xFF) / fDivisor;
}

StateRenderData* DataOfRecord(const TOK::EntityState* pRecord)
{
    // The cast is unchecked: it relies on the render data hung on a state record being a
    // StateRenderData.
    return pRecord ? static_cast<StateRenderData*>(pRecord->m_pRenderData.get()) : nullptr;
}

const StateMeshLevel* LevelOf(const StateRenderData* pData, int32_t iLod)
{
    // A level outside the data gives null, so a level chosen for one state may be tried on
    // another.
    if (!pData || iLod < 0 || iLod >= pData->m_nLevels) return nullptr;
    return &pData->m_pLevels[iLod];
}

IMesh* MeshOf(const StateRenderData* pData, int32_t iLod)
{
    const StateMeshLevel* pLevel = LevelOf(pData, iLod);
    return pLevel ? pLevel->m_pMesh.Get() : nullptr;
}

D3DXMATRIX operator*(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    // Row vectors go through a first, then b, so a chain of products reads from local space to
    // world space.
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &a, &b);
    return m;
}

// Truncated toward zero.
BAS::Point TranslationInWorldUnits(const D3DXMATRIX& m)
{
    // Adds no 0.1 and does not saturate, unlike MetresToGameUnits: 1.239 m gives 123, and -0.019 m
    // gives -1.
    return BAS::Point(int32_t(m.m[3][0] * 100.0f), int32_t(m.m[3][1] * 100.0f), int32_t(m.m[3][2] * 100.0f));
}

} // namespace

GameRenderObj* GetGameRenderObj(const TOK::GameObject* pObject)
{
    // Nothing checks the type here: the object's render object has to be a GameRenderObj.
    return pObject ? static_cast<GameRenderObj*>(static_cast<IRenderObj*>(pObject->GetRenderObj())) : nullptr;
}

D3DXMATRIX GetEntitySpotMatrix(const TOK::Entity& entity, int32_t iSpot)
{
    D3DXMATRIX m;
    float af[16];
    entity.GetSpotMatrix(iSpot, af);
    std::copy(af, af + 16, m.Flat());
    return m;
}

bool GameRenderObj::GetSpotBoneMatrix(const TOK::Entity& entity, int32_t iSpot, int32_t iBone, D3DXMATRIX& matrix)
{
    // The caller's matrix stays as it was when there is no bone.
    if (iBone < 0) return false;
    D3DXMATRIX bone;
    // GetBoneTransform writes nothing without an inner object; the identity then leaves the spot
    // relative to this object's own origin.
    D3DXMatrixIdentity(&bone);
    GetBoneTransform(iBone, &bone);
    matrix = GetEntitySpotMatrix(entity, iSpot) * bone * GetWorldMatrix();
    return true;
}

int32_t GameRenderObj::GetLiveCount() { return s_nLive; }

GameRenderObj::GameRenderObj(TOK::GameObject& object, int32_t iTime)
    : m_object(object), m_pEntity(object.GetEntity()), m_iState(object.m_nState), m_iTime(iTime)
{
    switch (object.GetVisualClass()) {
    case kVisualEntityMesh:
        MakeEntityMesh();
        break;
    case kVisualParticles:
        if (g_objectRenderHooks.pfnMakeParticles) m_pInner = g_objectRenderHooks.pfnMakeParticles(object);
        break;
    case kVisualTrail:
        m_pInner = std::make_unique<TrailRenderObj>();
        break;
    case kVisualCodeRenderable:
        // Drawn by the frame's code-renderable list, not through the queues.
        m_pCodeRenderable = CreateCodeRenderable(object);
        break;
    default:
        break;
    }
    // Comes after the switch because the values are bound to the ops of the inner object made
    // there.
    BindShaderParams();
    // An object that already has a collector index is not tracked a second time.
    if (!(object.m_gofFlags & TOK::gofAlwaysRenderable) && m_iCollectorIndex == kNotCollected && g_pSceneEngine)
        g_pSceneEngine->GetRenderObjGC().Track(object, *this);
    // Spreads objects made in one frame over 20 frame numbers: in frame 500 the stamp lies between
    // 500 and 519.
    m_uLastDrawnFrame = CurrentFrame() + std::uniform_int_distribution<uint32_t>(0, 19)(s_refreshSpread);
    std::fill(std::begin(m_afShadowCoef), std::end(m_afShadowCoef), 1.0f);
    std::fill(std::begin(m_afColorMask), std::end(m_afColorMask), 1.0f);
    // The mask follows the colour from the first update after construction.
    m_uMaskWord = 0;
    UpdateHeightFog();
    ++s_nLive;
    if (object.m_gofFlags & TOK::gofPointLight) AddPointLight(*this, object);
}

GameRenderObj::~GameRenderObj()
{
    // Done whatever the point light flag says now, since it may have changed after construction.
    RemovePointLight(*this);
    if (g_pSceneEngine) g_pSceneEngine->GetRenderObjGC().Untrack(*this);
    // The inner object has this one as its op callback. Left to member order it would outlive the
    // fields declared after it; here it goes while they still exist.
    m_pInner.reset();
    // A render object can go between the scene build and the main pass.
    if (m_pCodeRenderable) ForgetCodeRenderable(m_pCodeRenderable.get());
    m_pCodeRenderable.reset();
    --s_nLive;
}

void GameRenderObj::MakeEntityMesh()
{
    if (!m_pEntity) return;
    StateRenderData* pData = GetStateRenderData(*m_pEntity, m_iState);
    const TOK::EntityState* pOwn = m_pEntity->GetState(m_iState, false);
    // Tested before the missing-data case below, because a decal is made by its hook and needs no
    // mesh data.
    if (pOwn && pOwn->m_bTerrainDecal) {
        // Objects of one sort key keep a stable order, each by its handle.
        if (!g_objectRenderHooks.pfnMakeTerrainDecal) return;
        const uint32_t uId = m_object.GetHandle().m_value;
        TOK::IClassInstance* pInstance = m_object.GetClassInstance();
        const uint32_t uSortKey = pInstance ? uint32_t(pInstance->GetIntMember("sort_key")) : 0;
        // The sort key fills the upper 16 bits and the folded handle the lower: key 3 with handle
        // 0x00050012 gives 0x0012 + 5 = 0x0017, so 0x00030017. Key bits above the sixteenth are
        // lost.
        m_pInner = g_objectRenderHooks.pfnMakeTerrainDecal(m_object, uSortKey << 16 | ((uId + (uId >> 16)) & 0xFFFF));
        return;
    }
    if (!pData) {
        BAS_LOG(TOK::g_catGFX, "Failed GetStateRenderData for entity %s, state %s (%d)", m_pEntity->m_name.c_str(),
                TOK::GetStateNameByIndex(m_iState), m_iState);
        return;
    }
    // The level comes first because it selects the mesh, and the mesh comes before the material
    // because SetMesh makes the object that receives it.
    ChooseInitialLod(*pData);
    IMesh* pMesh = MeshOf(pData, m_iLod);
    if (!pMesh) return;
    SetMesh(BAS::RCPtr<IMesh>(pMesh));
    SelectMaterial();
    // The animation is taken from the state's own record, while the mesh comes from whatever
    // GetStateRenderData returned.
    const StateRenderData* pOwnData = DataOfRecord(pOwn);
    if (m_pInner && pOwnData && pOwnData->m_pAnim) {
        m_iAnimStateTime = m_object.GetStateTime();
        // Blend time 0: a new inner object has no earlier pose to blend from.
        m_pInner->SetAnim(pOwnData->m_pAnim, uint32_t(m_iTime), uint32_t(m_iAnimStateTime), 0);
        // Set before the call below, which does nothing while the flag is false.
        m_bHasAnim = true;
        UpdateAnimation();
    }
}

const StateRenderData* GameRenderObj::GetShownRenderData() const
{
    return m_pEntity ? GetStateRenderData(*m_pEntity, m_iState) : nullptr;
}

// -1 tells the game that no inner object exists, which level 0 could not.
int32_t GameRenderObj::GetCurrentLOD() { return m_pInner ? m_iLod : -1; }

bool GameRenderObj::GetBoundingBox(BAS::Point& ptMin, BAS::Point& ptMax)
{
    return m_pInner && m_pInner->GetBoundingBox(ptMin, ptMax);
}

int32_t GameRenderObj::GetNumVertices()
{
    // Counted on the mesh of the state's render data, not on the inner object, so an object
    // without an entity reports 0.
    const IMesh* pMesh = MeshOf(GetShownRenderData(), m_iLod);
    return pMesh ? int32_t(pMesh->GetVertexCount()) : 0;
}

int32_t GameRenderObj::GetNumTris()
{
    const IMesh* pMesh = MeshOf(GetShownRenderData(), m_iLod);
    return pMesh ? int32_t(pMesh->GetTriangleCount()) : 0;
}

bool GameRenderObj::GetWorldBSphere(float (&afCentre)[3], float& fRadius)
{
    // On false the caller's centre and radius are left unwritten.
    if (!m_pInner) return false;
    const Sphere& sphere = GetWorldSphere();
    afCentre[0] = sphere.x;
    afCentre[1] = sphere.y;
    afCentre[2] = sphere.z;
    fRadius = sphere.radius;
    return true;
}

void GameRenderObj::SetMesh(const BAS::RCPtr<IMesh>& pMesh)
{
    // The old inner object goes even when the new mesh is null or makes no render object, so
    // callers must test m_pInner afterwards.
    m_pInner.reset();
    m_bInnerReplaced = true;
    TOK::NoteRenderObjBoxChange();
    if (!pMesh) return;
    m_pInner = pMesh->CreateRenderObj();
    if (!m_pInner) return;
    m_pInner->SetMesh(pMesh);
    // Routes the ops' callbacks to this object, whose OnBeforeDraw sets the device state.
    m_pInner->SetOpCallback(this);
}

void GameRenderObj::AdvanceTime(uint32_t uTime)
{
    if (m_pInner) m_pInner->m_uOwnerFlags = m_object.m_gofFlags;
    m_iTime = int32_t(uTime);
    UpdateAnimation();
}

void GameRenderObj::SetMaterial(const BAS::RCPtr<Material>& pMaterial)
{
    // A null material changes nothing: the inner object and the cached flags keep the previous
    // one.
    if (!pMaterial) return;
    if (m_pInner) m_pInner->SetMaterial(pMaterial);
    m_uMaterialFlags = pMaterial->m_uFlags;
}

void GameRenderObj::Touch()
{
    if (m_pInner) m_pInner->Touch();
}

// Any one of entity state, object flag or material can forbid the shadow, and an object without an
// entity casts none.
bool GameRenderObj::IsNoShadowCast()
{
    if (!m_pEntity) return true;
    const TOK::EntityState* pShown = m_pEntity->GetState(m_iState, false);
    // A state without its own record falls back to the record of state -1.
    if (!pShown) pShown = m_pEntity->GetState(-1, false);
    if (pShown && (pShown->m_flags & 1)) return true;
    if (m_object.m_gofFlags & TOK::gofNoShadowCast) return true;
    // The first op's material speaks for the whole object; without an op or material nothing is
    // forbidden here.
    IRenderOp* pOp = m_pInner && m_pInner->GetOpCount() > 0 ? m_pInner->GetOp(0) : nullptr;
    const Material* pMaterial = pOp ? pOp->GetMaterial() : nullptr;
    return pMaterial && !pMaterial->HasFlag(Material::kCastShadow);
}

const float* GameRenderObj::GetLocalSphere()
{
    // A terrain decal is measured by its inner object instead of by the entity. The entity's
    // sphere is converted from game units to metres: 250 gives 2.5.
    if (m_pEntity && !(m_pInner && m_pInner->GetTypeId() == kTerrainDecalRenderObjId)) {
        BAS::Point ptCentre;
        int32_t iRadius = 0;
        m_pEntity->GetBoundingSphere(m_iState, ptCentre, iRadius);
        m_afLocalSphere[0] = float(ptCentre.x) * 0.01f;
        m_afLocalSphere[1] = float(ptCentre.y) * 0.01f;
        m_afLocalSphere[2] = float(ptCentre.z) * 0.01f;
        m_afLocalSphere[3] = float(iRadius) * 0.01f;
        // Points into this object, so the values last until the next call overwrites them.
        return m_afLocalSphere;
    }
    if (m_pInner) return m_pInner->GetLocalSphere();
    std::fill(std::begin(m_afLocalSphere), std::end(m_afLocalSphere), 0.0f);
    return m_afLocalSphere;
}

const float* GameRenderObj::GetLocalBox()
{
    // Decals are not excepted here as they are for the sphere: with an entity, the entity's box is
    // used.
    if (m_pEntity) {
        BAS::Point ptMin, ptMax;
        m_pEntity->GetBoundingBox(m_iState, ptMin, ptMax);
        const int32_t ai[6] = {ptMin.x, ptMin.y, ptMin.z, ptMax.x, ptMax.y, ptMax.z};
        for (int i = 0; i < 6; ++i) m_afLocalBox[i] = float(ai[i]) * 0.01f;
        return m_afLocalBox;
    }
    if (m_pInner) return m_pInner->GetLocalBox();
    std::fill(std::begin(m_afLocalBox), std::end(m_afLocalBox), 0.0f);
    return m_afLocalBox;
}

int32_t GameRenderObj::FindBone(BAS::StringKey name) { return m_pInner ? m_pInner->FindBone(name) : -1; }

void GameRenderObj::GetBoneTransform(int32_t iBone, D3DXMATRIX* pMatrix)
{
    // Without an inner object the matrix is not written, so callers fill it beforehand.
    if (m_pInner) m_pInner->GetBoneTransform(iBone, pMatrix);
}

void GameRenderObj::SetOpacity(float fOpacity)
{
    if (m_pInner) m_pInner->SetOpacity(fOpacity);
    // Runs even without an inner object. Each child calls SetOpacity in turn, so the value reaches
    // the whole tree of attachments.
    if (m_object.GetNumAttaches() > 0) SetAttachedOpacity(fOpacity);
}

void GameRenderObj::SetAttachedOpacity(float fOpacity)
{
    for (int32_t i = 0, n = m_object.GetNumAttaches(); i < n; ++i)
        if (GameRenderObj* pChild = GetGameRenderObj(m_object.GetAttach(i))) pChild->SetOpacity(fOpacity);
}

float GameRenderObj::GetOpacity() { return m_pInner ? m_pInner->GetOpacity() : 0.0f; }

int32_t GameRenderObj::SetGridLocation(int32_t iLocation)
{
    // Kept here as well: the grid asks this object where it is.
    if (m_pInner) m_pInner->SetGridLocation(iLocation);
    return IRenderObj::SetGridLocation(iLocation);
}

std::unique_ptr<IRenderObj> GameRenderObj::TakeInner() { return std::move(m_pInner); }

void GameRenderObj::RefreshColours()
{
    const uint32_t uModifier = m_object.GetColorModifier();
    // The first pass must ignore the cached words: they start at 0, and a source that is also 0
    // would look unchanged and keep the default 1.0.
    if (!m_bColoursSet || uModifier != m_uModifierWord) {
        m_uModifierWord = uModifier;
        SetRgb(m_afColorModifier, uModifier, 100.0f);
    }
    const uint8_t uSI = m_object.GetSIModulation();
    if (!m_bColoursSet || uSI != m_uSIModulationWord) {
        m_uSIModulationWord = uSI;
        // The modulation and the modifier are percentages: 100 gives 1.0, 50 gives 0.5.
        m_fSIModulation = float(uSI) / 100.0f;
    }
    const uint32_t uColor = m_object.GetColor();
    if (!m_bColoursSet || uColor != m_uColorWord) {
        m_uColorWord = uColor;
        SetRgb(m_afColor, uColor, 255.0f);
    }
    m_bColoursSet = true;
}

void GameRenderObj::RefreshColorMask()
{
    const uint32_t uColor = m_object.GetColor();
    if (uColor == m_uMaskWord) return;
    m_uMaskWord = uColor;
    SetRgb(m_afColorMask, uColor, 255.0f);
    // Unlike m_afColor, the mask also takes the top byte: 0x80 gives 0.502.
    m_afColorMask[3] = float(uColor >> 24) / 255.0f;
}

void GameRenderObj::Update()
{
    if (m_pInner) m_pInner->m_uOwnerFlags = m_object.m_gofFlags;
    // Comes before the rest because a new state may replace the inner object that the following
    // steps work on.
    if (m_object.m_nState != m_iState) SetState(m_object.m_nState);
    RefreshColours();
    if (m_object.GetMaterialId() != m_idMaterial) SelectMaterial();
    CollectLights();
    bool bChanged = false;
    if (m_pInner) {
        const float fScale = float(m_object.GetWorldScale());
        const bool bMoving = m_object.IsMovingOrRotating();
        // An entity object at rest, without animation and at its old scale, skips this. The last
        // scale starts at -1, so a first update with a normal scale passes.
        if (m_bHasAnim || !m_pEntity || bMoving || fScale != m_fLastScale) IRenderObj::Update();
        OnSubmitted();
        const Sphere& sphere = GetWorldSphere();
        if (const CameraParams* pCamera = g_pSceneEngine ? g_pSceneEngine->GetCamera() : nullptr) {
            // The view plane through the eye, facing where the camera looks.
            const D3DXVECTOR3& n = pCamera->transform.R2;
            const D3DXVECTOR3& eye = pCamera->transform.P;
            const D3DXVECTOR3 centre{sphere.x, sphere.y, sphere.z};
            // Depth of the sphere's nearest point before the eye plane: centre 50 m ahead and
            // radius 3 gives 47. It is negative when the sphere crosses the plane or lies behind
            // it.
            m_pInner->SetOpDistance(D3DXVec3Dot(&n, &centre) - D3DXVec3Dot(&n, &eye) - sphere.radius);
        }
        m_pInner->SetOpSize(sphere.radius * sphere.radius);
        if (g_pSceneEngine && g_pSceneEngine->IsHeightFogChanged() && g_varHeightFog.Get()) UpdateHeightFog();
        if (const StateRenderData* pData = GetShownRenderData(); pData && pData->m_nLevels > 1) SwitchLod(*pData);
        // Leaves before m_bInnerReplaced is cleared, so an object that could not be placed still
        // hands over its transform in a later update.
        if (!Place(bChanged, bMoving, fScale)) return;
        // Tested after the level switch and the placement, so a mesh replaced earlier in this
        // update counts as a change too.
        bChanged |= std::exchange(m_bInnerReplaced, false);
        if (bChanged && m_pInner && m_pInner->GetTypeId() == kTerrainDecalRenderObjId &&
            g_objectRenderHooks.pfnRebuildDecal)
            g_objectRenderHooks.pfnRebuildDecal(*m_pInner, m_object, m_iTime);
    }
    RefreshColorMask();
    std::fill(std::begin(m_afShadowCoef), std::end(m_afShadowCoef), m_fDistanceRatio);
    // An unchanged entity object is done. One without an entity goes on every time, because its
    // inner object has its own update to run.
    if (!m_pInner || (!bChanged && m_pEntity)) return;
    m_pInner->GetTransform() = GetTransform();
    if (!m_pEntity) m_pInner->Update();
    m_pInner->UpdateWorldMatrix();
    if (!bChanged) return;
    UpdateWorldMatrix();
    // The sphere of the first update was taken before the object was placed;
    // one that stands still would keep it.
    IRenderObj::Update();
}

void GameRenderObj::SetState(int32_t iState)
{
    if (!m_pEntity) return;
    const int32_t iOld = m_iState;
    // Stored before the test below, so a state the entity lacks is recorded while the previous
    // mesh stays, and Update does not ask again each frame.
    m_iState = iState;
    if (!m_pEntity->HasState(iState) || iState >= TOK::g_entityTables.m_nStates) return;
    const StateRenderData* pOld = iOld >= 0 ? GetStateRenderData(*m_pEntity, iOld) : nullptr;
    StateRenderData* pNew = GetStateRenderData(*m_pEntity, iState);
    // Holds a reference, so the old animation is still there to compare with after SetMesh has
    // dropped its inner object.
    const BAS::RCPtr<IRenderAnim> pOldAnim = pOld ? pOld->m_pAnim : nullptr;
    const int32_t iOldLod = m_iLod;
    // Data without levels keeps level 0 and shows no mesh.
    const int32_t nLevels = pNew ? pNew->m_nLevels : 0;
    // Level 3 on data with two levels becomes 1; on data with none, max(-1, 0) gives 0.
    if (m_iLod > nLevels - 1) m_iLod = std::max(nLevels - 1, 0);
    IMesh* pNewMesh = MeshOf(pNew, m_iLod);
    const bool bOtherMesh = MeshOf(pOld, iOldLod) != pNewMesh;
    // Coming from state -1 the inner object is rebuilt even if both lookups give the same mesh or
    // none.
    const bool bMeshChanged = iOld == -1 || bOtherMesh;
    if (bMeshChanged) SetMesh(BAS::RCPtr<IMesh>(pNewMesh));
    if (bOtherMesh) SelectMaterial();
    const BAS::RCPtr<IRenderAnim> pNewAnim = pNew ? pNew->m_pAnim : nullptr;
    // A state sharing mesh and animation with the last one is not restarted here. A new mesh needs
    // the animation set even if it is the same, since its inner object has none yet.
    if (bMeshChanged || pNewAnim != pOldAnim) {
        m_iAnimStateTime = m_object.GetStateTime();
        if (m_pInner)
            m_pInner->SetAnim(pNewAnim, uint32_t(m_iTime), uint32_t(m_iAnimStateTime), uint32_t(m_object.GetBlendTime()));
        m_bHasAnim = pNewAnim != nullptr;
    }
    UpdateAnimation();
    // Bone numbers belong to the inner object, so attached children look theirs up again by name.
    ResolveAttachedBones();
    // The ops of a new inner object carry no bindings yet.
    if (bMeshChanged) BindShaderParams();
}

void GameRenderObj::ResolveAttachedBones()
{
    for (int32_t i = 0, n = m_object.GetNumAttaches(); i < n; ++i) {
        TOK::GameObject* pChild = m_object.GetAttach(i);
        GameRenderObj* pChildObj = GetGameRenderObj(pChild);
        if (!pChildObj || !pChild->IsBoneAttached()) continue;
        const int32_t iSpot = pChild->GetAttachSpot();
        // m_pEntity is used untested: SetState has already returned for an object without one.
        pChildObj->m_iAttachBone = FindBone(m_pEntity->GetSpotBone(iSpot));
        if (pChildObj->m_iAttachBone != -1) continue;
        // With the flag cleared, the child is skipped by the test above at later state changes.
        pChild->SetBoneAttached(false);
        LogMissingBone(*m_pEntity, m_iState, iSpot);
    }
}

void GameRenderObj::RunAnimation()
{
    const TOK::EntityState* pOwn = m_pEntity ? m_pEntity->GetState(m_iState, false) : nullptr;
    // Both modifiers are percentages: 150 and 50 give 150 * 50 / 100 = 75, and a reversed object
    // runs at -75. m_pInner is used untested because UpdateAnimation checks it.
    int32_t iSpeed = (pOwn ? pOwn->m_nAnimSpeedModifier : 100) * int32_t(m_object.GetAnimSpeedModifier()) / 100;
    if (m_object.m_gofFlags & TOK::gofReverseAnim) iSpeed = -iSpeed;
    m_pInner->SetAnimSpeed(iSpeed);
    // A new state time means the state was started again, so its animation restarts even though
    // the state number is the same.
    if (m_object.GetStateTime() != m_iAnimStateTime) {
        const StateRenderData* pData = m_pEntity ? GetStateRenderData(*m_pEntity, m_iState) : nullptr;
        m_iAnimStateTime = m_object.GetStateTime();
        m_pInner->SetAnim(pData ? pData->m_pAnim : nullptr, uint32_t(m_iTime), uint32_t(m_iAnimStateTime),
                          uint32_t(m_object.GetBlendTime()));
    }
    // Last, so that the time is applied to the speed and animation just set.
    m_pInner->AdvanceTime(uint32_t(m_iTime));
}

void GameRenderObj::GetSpotPos(int32_t iSpot, BAS::Point& pt, int32_t t)
{
    // -1 takes the object as it stands. Another time poses it for that moment first, and its clock
    // and animation stay there afterwards.
    if (t != -1) {
        AdvanceTime(uint32_t(t));
        Update();
        PrepareRender();
    }
    // The object's origin is the answer that remains without an entity or when the spot's bone is
    // not found.
    pt = TranslationInWorldUnits(GetWorldMatrix());
    if (!m_pEntity) return;
    const BAS::StringKey bone = m_pEntity->GetSpotBone(iSpot);
    // A spot bound to no bone does not follow the animation, so the game object works it out.
    if (bone.IsEmpty()) {
        pt = m_object.GetSpotPos(iSpot);
        return;
    }
    D3DXMATRIX m;
    if (GetSpotBoneMatrix(*m_pEntity, iSpot, FindBone(bone), m)) pt = TranslationInWorldUnits(m);
}

void GetGameObjectWorldMatrix(TOK::GameObject& object, D3DXMATRIX& matrix)
{
    TOK::GameObject* pParent = object.GetParent();
    GameRenderObj* pParentObj = GetGameRenderObj(pParent);
    if (pParentObj && object.IsBoneAttached() && pParent->GetEntity()) {
        const int32_t iSpot = object.GetAttachSpot();
        const int32_t iBone = pParentObj->FindBone(pParent->GetEntity()->GetSpotBone(iSpot));
        // When the bone is missing this returns false with the matrix unwritten, and the object's
        // own position and heading below are used.
        if (pParentObj->GetSpotBoneMatrix(*pParent->GetEntity(), iSpot, iBone, matrix)) return;
    }
    const BAS::Point axis = object.GetAxis();
    // The axis is stored as integers with 4096 for 1.0.
    const D3DXVECTOR3 v{float(axis.x) / 4096.0f, float(axis.y) / 4096.0f, float(axis.z) / 4096.0f};
    // Integer division drops the part below a degree: 5430 and 5459 both give 90, or 1.571
    // radians.
    D3DXMatrixRotationAxis(&matrix, &v, float(object.GetAngle() / 60) * std::numbers::pi_v<float> / 180.0f);
    const BAS::Point pos = object.GetVisualPos(object.GetTime());
    // The rotation call writes the whole matrix, so the position has to be put in after it.
    matrix.m[3][0] = float(pos.x) * 0.01f;
    matrix.m[3][1] = float(pos.y) * 0.01f;
    matrix.m[3][2] = float(pos.z) * 0.01f;
}

} // namespace GFX
