/*
 * Fits the sun's light view and projection to one view per frame. Ground hits and clipped caster
 * tops gather in m_points; when ground is found, its first four entries are the edge columns' near
 * and far hits, which FitShadowQuad reads by position. m_pCurrentView marks the time between
 * Prepare and BuildProjection, during which the view must stay alive. Rays work in world units,
 * 100 to the metre, while stored points are in metres.
 */
#include "GFX/Scene/gfxShadowmap.h"

#include <cmath>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/gfxShadowmapVars.h"

namespace GFX {

namespace {

constexpr float kLightDistance = 140.0f;
constexpr size_t kReservedPoints = 500;
// Side, side, near: the far plane and the top and bottom are left to the range.
constexpr uint32_t kCasterClipPlanes[] = {2, 3, 0};

D3DXVECTOR3 Add(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3DXVECTOR3 Scaled(const D3DXVECTOR3& a, float f) { return {a.x * f, a.y * f, a.z * f}; }

// Its horizontal direction, (0, 1, 0) where it has almost none.
D3DXVECTOR3 HorizontalOr(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 h{v.x, v.y, 0.0f};
    if (h.x * h.x + h.y * h.y < 0.01f) return {0.0f, 1.0f, 0.0f};
    D3DXVec3Normalize(&h, &h);
    return h;
}

BAS::Vector3f Direction(const D3DXVECTOR3& f, const D3DXVECTOR3& r, float t, const D3DXVECTOR3& u, float fUp)
{
    return {f.x + t * r.x + fUp * u.x, f.y + t * r.y + fUp * u.y, f.z + t * r.z + fUp * u.z};
}

} // namespace

void Shadowmap::Prepare(RenderView& view, const TOK::Terrain* pTerrain)
{
    // Comes first because it writes the range scalar that is read back for the ground points.
    SetupLightView(view);
    m_points.clear();
    if (!pTerrain || !CollectGroundPoints(*pTerrain, view, view.pContext->GetScalar(kScShadowmapRange)))
        m_points.clear();
    view.camera.BuildFrustum(m_frustum);
    m_pCurrentView = &view;
}

void Shadowmap::SetupLightView(RenderView& view)
{
    RenderContext& context = *view.pContext;
    const float fRange = g_varShadowRange.Get();
    context.SetScalar(kScShadowmapRange, fRange);
    const D3DXVECTOR3 L = context.GetSunDirWorld();
    const Transform& camera = view.camera.transform;
    const D3DXVECTOR3 eye{camera.P.x, camera.P.y, camera.P.z};
    const D3DXVECTOR3 forward{camera.R2.x, camera.R2.y, camera.R2.z};
    // The light looks at a point ahead of the camera on the level: a range of 100 puts it 30
    // metres ahead.
    const D3DXVECTOR3 centre = Add(eye, Scaled(HorizontalOr(forward), fRange * 0.3f));
    const D3DXVECTOR3 lightEye = Add(centre, Scaled(L, -kLightDistance));
    // Scaling before the length test makes the fallback rarer: only a sun within about 0.0007 of
    // vertical takes (0, 1, 0).
    const D3DXVECTOR3 up = HorizontalOr(Scaled(L, kLightDistance));
    D3DXMATRIX lightView;
    D3DXMatrixLookAtLH(&lightView, &lightEye, &centre, &up);
    context.SetMatrix(kMatLightView, lightView);
}

bool Shadowmap::CollectGroundPoints(const TOK::Terrain& terrain, RenderView& view, float fRange)
{
    const CameraParams& camera = view.camera;
    const Transform& t = camera.transform;
    // Half-angle tangents scale the side and up axes so that -1 and 1 reach the edges of the view.
    const float fTanX = std::tan(camera.fFovX / 2), fTanY = std::tan(camera.fFovY / 2);
    const D3DXVECTOR3 R{t.R0.x * fTanX, t.R0.y * fTanX, t.R0.z * fTanX};
    const D3DXVECTOR3 U{t.R1.x * fTanY, t.R1.y * fTanY, t.R1.z * fTanY};
    const D3DXVECTOR3 F{t.R2.x, t.R2.y, t.R2.z};
    m_extraPoints.clear();
    m_points.clear();
    m_points.reserve(kReservedPoints);
    if (!g_varNewTerrainShadow.Get()) {
        const bool bExtra = g_varNoAdditionalShadowPrecision.Get() == 0;
        const float fRangeUnits = fRange * 100.0f;
        ShadowRayContext rays;
        rays.pTerrain = &terrain;
        rays.origin = {t.P.x * 100.0f, t.P.y * 100.0f, t.P.z * 100.0f};
        rays.fRangeSquared = fRangeUnits * fRangeUnits;
        rays.pExtraPoints = &m_extraPoints;
        for (int i = 0; i < 5; ++i) {
            const bool bEdge = i == 0 || i == 4;
            if (!bEdge && !bExtra) continue;
            // Columns 0 to 4 give -1, -0.5, 0, 0.5 and 1.
            const float s = static_cast<float>(i) * 0.5f - 1.0f;
            D3DXVECTOR3 nearHit, farHit;
            if (!FindShadowFootprintOnTerrain(rays, nearHit, Direction(F, R, s, U, -1.0f), Direction(F, R, s, U, 1.0f),
                                              farHit, bExtra && bEdge))
                return false;
            // Inner columns go to the extra points, so the two edge columns alone fill entries 0
            // to 3 as near, far, near, far.
            std::vector<D3DXVECTOR3>& to = bEdge ? m_points : m_extraPoints;
            to.push_back(nearHit);
            to.push_back(farHit);
        }
        for (const float s : {-1.0f, 1.0f}) {
            BAS::Vector3f hit;
            if (TOK::Terrain::IntersectRayWithSurface(terrain, rays.origin, Direction(F, R, s, U, -1.0f), hit))
                m_extraPoints.push_back({hit.x * 0.01f, hit.y * 0.01f, hit.z * 0.01f});
        }
        // The two surface rays bypass the counter in the ray context and are added by hand.
        m_iRayTests += rays.iRayCount + 2;
    }
    m_points.insert(m_points.end(), m_extraPoints.begin(), m_extraPoints.end());
    return true;
}

void Shadowmap::AddCasterBox(IRenderObj& object)
{
    if (!m_pCurrentView) return;
    const float* b = object.GetLocalBox();
    const D3DXMATRIX& world = object.GetWorldMatrix();
    const D3DXVECTOR3 local[3] = {{b[0], b[1], b[5]}, {b[0], b[4], b[5]}, {b[3], b[4], b[5]}};
    D3DXVECTOR3 top[4];
    for (int i = 0; i < 3; ++i)
        D3DXVec3TransformCoord(&top[i], &local[i], &world);
    // The fourth corner completes the parallelogram: (0, 0), (0, 2) and (3, 2) give (3, 0). This
    // saves a transform and holds while the world matrix is affine.
    top[3] = {top[2].x + top[0].x - top[1].x, top[2].y + top[0].y - top[1].y, top[2].z + top[0].z - top[1].z};
    m_clipA.assign(top, top + 4);
    for (const uint32_t uPlane : kCasterClipPlanes) {
        // A top face wholly outside one plane adds no points. The swap keeps the input and output
        // vectors distinct, since clipping clears its output first.
        if (!ClipPolygonByPlane(m_clipA, m_frustum.planes[uPlane], m_clipB)) return;
        m_clipA.swap(m_clipB);
    }
    m_points.insert(m_points.end(), m_clipA.begin(), m_clipA.end());
}

void Shadowmap::BuildProjection()
{
    if (!m_pCurrentView) return;
    RenderContext& context = *m_pCurrentView->pContext;
    const D3DXMATRIX lightView = context.GetMatrix(kMatLightView);
    m_iVisiblePoints = static_cast<int32_t>(m_points.size());
    const Transform& camera = m_pCurrentView->camera.transform;
    m_quad = FitShadowQuad(lightView, m_points, {camera.P.x, camera.P.y, camera.P.z});
    const D3DXMATRIX A = AlignShadowQuad(m_quad, g_varShadowSnx.Get(), g_varShadowSny.Get());
    D3DXMATRIX H, P;
    // The product is formed only when H exists, and is tested again because multiplying can
    // overflow.
    if (!QuadToSquare(m_quad, H) || !IsFiniteMatrix(*D3DXMatrixMultiply(&P, &A, &H))) {
        m_quad = FixedShadowSquare();
        // The square is used where it stands, without the alignment matrix, and its map always
        // exists.
        QuadToSquare(m_quad, P);
    }
    context.GetMatrix(kMatLightWorldView);
    // Slot 9 sets the casters' cull mode from P's determinant.
    context.SetMatrix(kMatLightProjection, P);
    m_uCullMode = context.GetShadowCullMode();
    // Further caster boxes and a second build are ignored until the next Prepare.
    m_pCurrentView = nullptr;
}

} // namespace GFX
