/*
 * Decides whether a game object deserves a render object, makes it, and later takes it apart.
 * UpdateObjectRenderObj checks the visual class and the camera's view and returns a new holder or
 * null, which the counting and detaching methods store through SetRenderObj. Entity meshes are
 * culled by the sphere of their whole attach tree, other culled classes by a fixed radius.
 * Detaching hands the inner render object to the collector, so it can outlive its game object.
 */
#include "GFX/Engine/gfxObjectRenderObjs.h"

#include <cmath>
#include <vector>

#include "GFX/Device/reLogCategories.h"
#include "GFX/Engine/reEngine.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxStateRenderDataBuilder.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"

namespace GFX {

namespace {

// In metres. Used for an object without an entity or bounding radius, and as the cull radius of
// particles, trails and code renderables.
constexpr float kDefaultRadius = 30.0f;
constexpr int32_t kVisualNoInner = 4;

// Game positions are in hundredths of a metre, so x = 250 becomes 2.5.
D3DXVECTOR3 PositionInMetres(TOK::GameObject& object)
{
    const BAS::Point pos = object.GetVisualPos(object.GetTime());
    return {float(pos.x) * 0.01f, float(pos.y) * 0.01f, float(pos.z) * 0.01f};
}

// The object's own entity wins; the one of its class instance is the fallback.
TOK::Entity* EntityOf(const TOK::GameObject& object)
{
    if (TOK::Entity* pEntity = object.GetEntity()) return pEntity;
    return object.GetClassInstance() ? object.GetClassInstance()->GetEntity() : nullptr;
}

// The sphere's centre is dropped, so the radius counts from the object's position. A radius of 150
// gives 1.5 m, and 0 or less gives the default.
float RadiusInMetres(const TOK::GameObject& object)
{
    const TOK::Entity* pEntity = EntityOf(object);
    if (!pEntity) return kDefaultRadius;
    BAS::Point ptCentre;
    int32_t iRadius = 0;
    pEntity->GetBoundingSphere(object.m_nState, ptCentre, iRadius);
    return iRadius > 0 ? float(iRadius) * 0.01f : kDefaultRadius;
}

// A sphere that crosses a frustum plane still counts as in view.
bool IsOutside(const CameraParams& camera, const Sphere& sphere)
{
    Frustum frustum;
    camera.BuildFrustum(frustum);
    return FrustumTestSphere(frustum, sphere, kFrustumAllPlanes) == kFrustumOutside;
}

// The count of the mesh the object's state shows at its first level, for an
// object that got no render object.
uint32_t StateMeshCount(const TOK::GameObject& object, bool bTriangles)
{
    const TOK::Entity* pEntity = EntityOf(object);
    const TOK::EntityState* pRecord = pEntity ? pEntity->GetState(object.m_nState, true) : nullptr;
    const auto* pData = pRecord ? static_cast<const StateRenderData*>(pRecord->m_pRenderData.get()) : nullptr;
    if (!pData || pData->m_nLevels == 0 || !pData->m_pLevels[0].m_pMesh) return 0;
    const IMesh& mesh = *pData->m_pLevels[0].m_pMesh;
    return bTriangles ? mesh.GetTriangleCount() : mesh.GetVertexCount();
}

} // namespace

void ComputeObjectSphere(TOK::GameObject& object, Sphere& sphere)
{
    // Kept between calls, so the walk allocates only when it grows.
    static std::vector<TOK::GameObject*> s_objects = [] {
        std::vector<TOK::GameObject*> objects;
        objects.reserve(32);
        return objects;
    }();
    s_objects.assign(1, &object);
    // The list grows while it is walked, which brings in attachments of attachments level by
    // level. Indices are used because push_back may move the storage and leave iterators dangling.
    for (size_t i = 0; i < s_objects.size(); ++i)
        for (int32_t j = 0, n = s_objects[i]->GetNumAttaches(); j < n; ++j)
            if (TOK::GameObject* pChild = s_objects[i]->GetAttach(j)) s_objects.push_back(pChild);
    const D3DXVECTOR3 centre = PositionInMetres(object);
    float fRadius = RadiusInMetres(object);
    for (size_t i = 1; i < s_objects.size(); ++i) {
        const D3DXVECTOR3 pos = PositionInMetres(*s_objects[i]);
        const float dx = pos.x - centre.x, dy = pos.y - centre.y, dz = pos.z - centre.z;
        // An attachment 10 m away with a radius of 3 m needs 13 m, so a root of 5 m grows to 13
        // and one of 20 m stays as it is.
        fRadius = std::max(fRadius, std::sqrt(dx * dx + dy * dy + dz * dz) + RadiusInMetres(*s_objects[i]));
    }
    sphere = {centre.x, centre.y, centre.z, fRadius};
}

// Null means no render object for now; the callers try again as long as the object has none. The
// caller takes over the returned holder.
IRenderObj* Engine::UpdateObjectRenderObj(TOK::GameObject& object)
{
    if (GetFrameNumber() == 0 || !m_pCamera) return nullptr;
    const D3DXVECTOR3 pos = PositionInMetres(object);
    const Sphere near{pos.x, pos.y, pos.z, kDefaultRadius};
    const bool bNoCull = (object.m_gofFlags & TOK::gofNoCulling) != 0;
    switch (object.GetVisualClass()) {
    case kVisualEntityMesh: {
        TOK::Entity* pEntity = object.GetEntity();
        if (!pEntity || !GetStateRenderData(*pEntity, object.m_nState)) return nullptr;
        // gofAlwaysRenderable lifts the cull for entity meshes alone; the other culled classes
        // heed just gofNoCulling.
        if (!(object.m_gofFlags & (TOK::gofNoCulling | TOK::gofAlwaysRenderable))) {
            Sphere sphere;
            ComputeObjectSphere(object, sphere);
            if (IsOutside(*m_pCamera, sphere)) return nullptr;
        }
        break;
    }
    case kVisualParticles: {
        if (!bNoCull && IsOutside(*m_pCamera, near)) return nullptr;
        const BAS::StringKey name = object.GetParticlesId();
        if (name.IsEmpty() || !g_objectRenderHooks.pfnHasParticleSystem) return nullptr;
        if (!g_objectRenderHooks.pfnHasParticleSystem(name)) {
            BAS_LOG(g_catRender, "Game object with unknown particle effect name (%s) - particle effect removed!",
                    name.c_str());
            // Later updates no longer try.
            object.EnsureExtension();
            object.m_pEx->m_idParFile = BAS::StringKey();
            return nullptr;
        }
        break;
    }
    case kVisualTrail:
    case kVisualCodeRenderable:
        if (!bNoCull && IsOutside(*m_pCamera, near)) return nullptr;
        break;
    // Gets its holder without a check. Attachments depend on it, since UpdateObjectRender turns
    // away a child whose parent has no render object.
    case kVisualNoInner:
        break;
    default:
        return nullptr;
    }
    return new GameRenderObj(object, object.GetTime());
}

// May create the render object as a side effect. If that is refused, for example out of view, the
// count comes from the state's mesh. An object without an entity counts 0 in either case.
uint32_t Engine::GetObjectTriangleCount(TOK::GameObject& object)
{
    if (!object.GetRenderObj()) object.SetRenderObj(UpdateObjectRenderObj(object));
    if (!EntityOf(object)) return 0;
    if (TOK::IRenderObj* pRenderObj = object.GetRenderObj()) return uint32_t(pRenderObj->GetNumTris());
    return StateMeshCount(object, true);
}

uint32_t Engine::GetObjectVertexCount(TOK::GameObject& object)
{
    if (!object.GetRenderObj()) object.SetRenderObj(UpdateObjectRenderObj(object));
    if (!EntityOf(object)) return 0;
    if (TOK::IRenderObj* pRenderObj = object.GetRenderObj()) return uint32_t(pRenderObj->GetNumVertices());
    return StateMeshCount(object, false);
}

void Engine::DetachObjectRenderObj(TOK::GameObject& object, bool bStopParticles)
{
    if (!object.GetRenderObj()) object.SetRenderObj(UpdateObjectRenderObj(object));
    GameRenderObj* pHolder = GetGameRenderObj(&object);
    if (!pHolder) return;
    if (std::unique_ptr<IRenderObj> pInner = pHolder->TakeInner()) {
        // UpdateObjectRender and SubmitInView stamp the holder, so its frame is copied over before
        // the holder is dropped.
        pInner->m_uLastDrawnFrame = pHolder->m_uLastDrawnFrame;
        if (g_objectRenderHooks.pfnMoveToObjectGrid) g_objectRenderHooks.pfnMoveToObjectGrid(*pInner);
        if (bStopParticles && pInner->GetTypeId() == kParRenderObjId) {
            if (g_objectRenderHooks.pfnStopParticles) g_objectRenderHooks.pfnStopParticles(*pInner);
        } else if (bStopParticles) {
            // Anything but a particle system is frozen in its current pose.
            pInner->SetAnimSpeed(0);
        }
        GetRenderObjGC().Add(std::move(pInner));
    }
    // Done even when the holder had no inner object.
    object.SetRenderObj(nullptr);
}

} // namespace GFX
