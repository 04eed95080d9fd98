/*
 * Draws diagnostic shapes over render objects through immediate-mode batches and the debug box and
 * sphere helpers. Surfaces, bounding spheres and bounding boxes are drawn at once, while collision
 * volumes are queued as bare object pointers until DrawDebugRequests draws them and empties the
 * list. An object destroyed in between must first be taken out with ForgetDebugRequests. Entity
 * geometry is in game units and is scaled by 0.01 to metres before the object's world matrix
 * places it.
 */
#include "GFX/Scene/gfxObjectDebugDisplays.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/Scene/gfxDebugRenderables.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxGr.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geSurfaceKind.h"

namespace GFX {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr int32_t kRequestCollisionVolumes = 1;

struct DebugRequest {
    int32_t iKind;
    IRenderObj* pObject;
};

// A function static is built on the first call, whatever order the program's globals are built in.
std::vector<DebugRequest>& Requests()
{
    static std::vector<DebugRequest> s_requests;
    return s_requests;
}

D3DXVECTOR3 ToWorld(const BAS::Point& pt, const D3DXMATRIX& world)
{
    const D3DXVECTOR3 local{float(pt.x) * 0.01f, float(pt.y) * 0.01f, float(pt.z) * 0.01f};
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &local, &world);
    return out;
}

void Vertex(const D3DXVECTOR3& v)
{
    GrVertex(v.x, v.y, v.z);
}

// The vertices come placed already; a box drawn before may have left its matrix.
void BeginPlaced(int32_t iPrimitive, uint32_t uColour)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    GrSetWorldMatrix(identity.Flat());
    GrBegin(kGrDiffuse, iPrimitive, true);
    // Has to follow GrBegin, which resets the current attributes; the colour then holds for every
    // vertex of the batch.
    GrColor(uColour);
}

// The game render object's entity with its game object, else null.
GameRenderObj* WithEntity(IRenderObj& object)
{
    // The cast below is valid only because the type id has been matched first.
    if (object.GetTypeId() != kGameRenderObjId)
        return nullptr;
    auto& holder = static_cast<GameRenderObj&>(object);
    return holder.GetEntity() ? &holder : nullptr;
}

void SetDepthBias(float fBias, float fSlope)
{
    if (!g_pD3DDevice)
        return;
    // The device takes float states as their bit pattern; a numeric conversion would turn 3e-6
    // into 0.
    g_pD3DDevice->SetRenderState(D3DRS_DEPTHBIAS, std::bit_cast<uint32_t>(fBias));
    g_pD3DDevice->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, std::bit_cast<uint32_t>(fSlope));
}

void DrawSurfaceEdges(const TOK::Entity& entity, int32_t iState, int32_t iKind, const D3DXMATRIX& world,
                      uint32_t uColour)
{
    const int32_t n = entity.GetSurfaceCount(iState, iKind);
    if (n <= 0)
        return;
    BeginPlaced(kGrLineList, uColour);
    TOK::SurfaceTriangle triangle;
    for (int32_t i = 0; i < n; ++i) {
        // Skipped before any of its vertices is added, so the line list stays paired.
        if (!entity.GetSurface(iState, iKind, i, triangle))
            continue;
        for (int k = 0; k < 3; ++k) {
            Vertex(ToWorld(triangle.m_corners[k], world));
            // The remainder closes the triangle: for k = 2 the line runs from corner 2 back to
            // corner 0.
            Vertex(ToWorld(triangle.m_corners[(k + 1) % 3], world));
        }
    }
    GrEnd();
}

void DrawBlockPass(GameRenderObj& holder)
{
    const TOK::Entity& entity = *holder.GetEntity();
    const int32_t iState = holder.GetState();
    const int32_t n = entity.GetSurfaceCount(iState, TOK::skBlockPass);
    if (n <= 0)
        return;
    const D3DXMATRIX& world = holder.GetWorldMatrix();
    GrResetState();
    SetDepthBias(3e-6f, 1.0f);
    BeginPlaced(kGrTriangleList, GetObjectHashColour(holder));
    TOK::SurfaceTriangle triangle;
    for (int32_t i = 0; i < n; ++i)
        if (entity.GetSurface(iState, TOK::skBlockPass, i, triangle))
            for (const BAS::Point& corner : triangle.m_corners)
                Vertex(ToWorld(corner, world));
    GrEnd();
    // The bias was set before GrBegin, so the state GrEnd puts back still contains it and it has
    // to be cleared by hand.
    SetDepthBias(0.0f, 0.0f);
    // Comes after the fill: GrResetState turned the depth test off, so whatever is drawn later
    // covers what is there.
    DrawSurfaceEdges(entity, iState, TOK::skBlockPass, world, kWhite);
}

void DrawObjectBox(GameRenderObj& holder)
{
    BAS::Point ptMin, ptMax;
    // The object's own box is preferred. Only without one does the entity's box for the current
    // state serve, widened to take in that state's surfaces.
    if (!holder.GetBoundingBox(ptMin, ptMax)) {
        const TOK::Entity* pEntity = holder.GetEntity();
        if (!pEntity)
            return;
        pEntity->GetBoundingBox(holder.GetState(), ptMin, ptMax);
        BAS::Box surfaces;
        pEntity->GetStateSurfaceBox(holder.GetState(), surfaces);
        // An empty box has no extents to merge, so the entity's box then stands alone.
        if (!surfaces.IsEmpty()) {
            ptMin = {std::min(ptMin.x, surfaces.min.x), std::min(ptMin.y, surfaces.min.y),
                     std::min(ptMin.z, surfaces.min.z)};
            ptMax = {std::max(ptMax.x, surfaces.max.x), std::max(ptMax.y, surfaces.max.y),
                     std::max(ptMax.z, surfaces.max.z)};
        }
    }
    const D3DXVECTOR3 a{float(ptMin.x) * 0.01f, float(ptMin.y) * 0.01f, float(ptMin.z) * 0.01f};
    const D3DXVECTOR3 b{float(ptMax.x) * 0.01f, float(ptMax.y) * 0.01f, float(ptMax.z) * 0.01f};
    // The corners stay in the object's own space and the matrix places them, so the box turns with
    // the object.
    DrawDebugOrientedBox(a, b, kWhite, holder.GetWorldMatrix());
}

} // namespace

// The top byte of each wrapped 32-bit product becomes a channel, so consecutive numbers get unlike
// colours. The 3/4 caps a channel at 191, which keeps the fill darker than its white outline.
// Number 1 gives 55, 91 and 31, scaled to 41, 68 and 23, so 0xFF294417.
uint32_t GetObjectHashColour(const IRenderObj& object)
{
    const uint32_t id = object.m_uCreationNumber;
    const uint32_t r = ((id * 0x3705BDB3u) >> 24) * 3 / 4;
    const uint32_t g = ((id * 0x5B76FC6Au) >> 24) * 3 / 4;
    const uint32_t b = ((id * 0x1F16268Cu) >> 24) * 3 / 4;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

void DrawBlockPassOverlay(IRenderObj& object)
{
    if (GameRenderObj* pHolder = WithEntity(object))
        DrawBlockPass(*pHolder);
}

void DrawSubmittedObjectOverlays(IRenderObj& object, uint32_t uObjectFlags)
{
    const bool bSelected = (uObjectFlags & TOK::gofEditorSelection) != 0;
    // Needs both the switch and the selection; the volumes are only queued here.
    if (g_varShowCollisionVolumes.Get() && bSelected) {
        GrResetState();
        AddCollisionVolumeRequest(object);
    }
    if (g_varRenderBSpheres.Get()) {
        const Sphere& s = object.GetWorldSphere();
        DrawDebugSphere({s.x, s.y, s.z, s.radius}, kWhite);
    }
    // A selected object shows its box even with the switch off. No entity is required, as
    // DrawObjectBox looks for one only when the object has no box itself.
    if ((g_varRenderOBBs.Get() || bSelected) && object.GetTypeId() == kGameRenderObjId)
        DrawObjectBox(static_cast<GameRenderObj&>(object));
}

void AddCollisionVolumeRequest(IRenderObj& object)
{
    // Duplicates are not looked for: an object added twice is drawn twice.
    Requests().push_back({kRequestCollisionVolumes, &object});
}

void DrawCollisionVolumes(IRenderObj& object)
{
    GameRenderObj* pHolder = WithEntity(object);
    if (!pHolder)
        return;
    const TOK::Entity& entity = *pHolder->GetEntity();
    const TOK::EntityState* pState = entity.GetState(pHolder->GetState(), true);
    if (!pState)
        return;
    const D3DXMATRIX& world = object.GetWorldMatrix();
    // The matrix scales the sphere centres, but a radius is a plain length and needs the scale
    // applied separately: 150 units at scale 2 give 3 m.
    const float fScale = object.GetTransform().S;
    for (const TOK::EntityCollisionSphere& sphere : pState->m_collisionSpheres) {
        const D3DXVECTOR3 c = ToWorld(sphere.m_ptCentre, world);
        DrawDebugSphere({c.x, c.y, c.z, float(sphere.m_nRadius) * 0.01f * fScale}, kRed);
    }
    for (const TOK::EntityCollisionBox& box : pState->m_collisionBoxes) {
        D3DXMATRIX m;
        // Point 0 is the box's centre and becomes the translation row; points 1 to 3 are its full
        // edge vectors and become the axis rows. With the unit cube drawn below, an edge of (200,
        // 0, 0) reaches 1 m to each side of the centre.
        const BAS::Point* p = box.m_points;
        for (int row = 0; row < 3; ++row) {
            m.m[row][0] = float(p[row + 1].x) * 0.01f;
            m.m[row][1] = float(p[row + 1].y) * 0.01f;
            m.m[row][2] = float(p[row + 1].z) * 0.01f;
            m.m[row][3] = 0.0f;
        }
        m.m[3][0] = float(p[0].x) * 0.01f;
        m.m[3][1] = float(p[0].y) * 0.01f;
        m.m[3][2] = float(p[0].z) * 0.01f;
        m.m[3][3] = 1.0f;
        D3DXMATRIX placed;
        // Vectors are rows here, so the box's own matrix comes first and the object's second.
        D3DXMatrixMultiply(&placed, &m, &world);
        DrawDebugOrientedBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kRed, placed);
    }
    DrawSurfaceEdges(entity, pHolder->GetState(), TOK::skCollision, world, kRed);
}

void DrawDebugRequests()
{
    // Nothing called in this loop may add a request, as growing the vector would invalidate the
    // iteration.
    for (const DebugRequest& request : Requests())
        if (request.iKind == kRequestCollisionVolumes)
            DrawCollisionVolumes(*request.pObject);
    Requests().clear();
}

size_t GetDebugRequestCount()
{
    return Requests().size();
}

void ForgetDebugRequests(const IRenderObj& object)
{
    // Removes every request for the object, duplicates included; one left behind would be a
    // dangling pointer when the list is drawn.
    std::erase_if(Requests(), [&](const DebugRequest& r) { return r.pObject == &object; });
}

} // namespace GFX
