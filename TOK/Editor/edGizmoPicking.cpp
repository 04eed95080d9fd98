/*
 * Turns the cursor into a ray through the scene and tests that ray against handle geometry. The
 * eye and direction filled in by GizmoMouseRay or GizmoRayThrough go on to the sphere, strip and
 * fan tests, which add the gizmo's centre themselves because handles are stored relative to it.
 * Strips and fans are walked triangle by triangle, and the first one hit in list order wins, not
 * the nearest.
 */
#include "TOK/Editor/edGizmoPicking.h"

#include <cmath>

#include "BAS/Core/crMath.h"
#include "BAS/Core/crTerminal.h"
#include "GFX/Device/gfxCameraParams.h"
#include "GFX/Scene/gfxSceneEngine.h"

namespace EDIT {

namespace {

D3DXVECTOR3 Add(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

D3DXVECTOR3 ScaledAbout(const D3DXVECTOR3& p, const D3DXVECTOR3& centroid, float fFactor)
{
    return {centroid.x + (p.x - centroid.x) * fFactor, centroid.y + (p.y - centroid.y) * fFactor,
            centroid.z + (p.z - centroid.z) * fFactor};
}

BAS::Vector3f ToVector(const D3DXVECTOR3& v) { return {v.x, v.y, v.z}; }

void Miss(D3DXVECTOR3& hit) { hit = {kGizmoMissed, kGizmoMissed, kGizmoMissed}; }

} // namespace

void GizmoRayThrough(const GFX::CameraParams& camera, float fCursorX, float fCursorY, D3DXVECTOR3& eye,
                     D3DXVECTOR3& direction, D3DXPLANE* pPlane, const D3DXVECTOR3& planeVector)
{
    const GFX::Transform& t = camera.transform;
    // The offset is 1 at the edge of the view, so at a 90 degree field of view the edge gives
    // tan(45 degrees) * 1 = 1 and halfway out gives 0.5.
    const float fRight = std::tan(camera.fFovX / 2.0f) * fCursorX;
    const float fUp = std::tan(camera.fFovY / 2.0f) * fCursorY;
    const D3DXVECTOR3 through{t.R2.x + t.R0.x * fRight - t.R1.x * fUp, t.R2.y + t.R0.y * fRight - t.R1.y * fUp,
                              t.R2.z + t.R0.z * fRight - t.R1.z * fUp};
    D3DXVec3Normalize(&direction, &through);
    eye = t.P;
    if (!pPlane)
        return;
    // The cross product is at right angles to both vectors, so eye, ahead and aside span the
    // plane: direction (0, 0, 1) and plane vector (0, 1, 1) give across (1, 0, 0) and the normal
    // (0, 1, 0). A plane vector parallel to the ray gives a zero across and no usable plane.
    D3DXVECTOR3 across;
    D3DXVec3Cross(&across, &planeVector, &direction);
    const D3DXVECTOR3 ahead = Add(eye, direction), aside = Add(eye, across);
    D3DXPlaneFromPoints(pPlane, &eye, &ahead, &aside);
}

bool GizmoMouseRay(D3DXVECTOR3& eye, D3DXVECTOR3& direction, D3DXPLANE* pPlane, const D3DXVECTOR3& planeVector)
{
    // On false the eye, direction and plane are left unwritten, so callers must test the answer
    // before using them.
    const GFX::CameraParams* pCamera = GFX::g_pSceneEngine ? GFX::g_pSceneEngine->GetCamera() : nullptr;
    if (!pCamera)
        return false;
    float fX = 0.0f, fY = 0.0f;
    BAS::Terminal::GetCursorPosRel(fX, fY);
    GizmoRayThrough(*pCamera, fX, fY, eye, direction, pPlane, planeVector);
    return true;
}

bool GizmoHitSphere(const GizmoSphere& sphere, const D3DXVECTOR3& centre, const D3DXVECTOR3& eye,
                    const D3DXVECTOR3& direction)
{
    return BAS::RaySphereTest(ToVector(Add(centre, sphere.offset)), sphere.fRadius, ToVector(direction),
                              ToVector(eye)) != -1;
}

bool GizmoHitTriangle(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c, const D3DXVECTOR3& eye,
                      const D3DXVECTOR3& direction, float fFactor, D3DXVECTOR3& hit)
{
    const D3DXVECTOR3 centroid{(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f, (a.z + b.z + c.z) / 3.0f};
    return RayTriangleIntersect(ScaledAbout(a, centroid, fFactor), ScaledAbout(b, centroid, fFactor),
                                ScaledAbout(c, centroid, fFactor), eye, direction, &hit);
}

bool GizmoHitStrip(const D3DXVECTOR3& eye, const D3DXVECTOR3& direction, const D3DXVECTOR3& centre, bool bEnlarge,
                   D3DXVECTOR3& hit, const GizmoStrip& strip)
{
    const float fFactor = bEnlarge ? kGizmoEnlarged : 1.0f;
    // Written as i + 2 < size because size() - 2 would wrap round for an empty strip; fewer than
    // three points simply miss.
    for (size_t i = 0; i + 2 < strip.size(); ++i)
        if (GizmoHitTriangle(Add(strip[i], centre), Add(strip[i + 1], centre), Add(strip[i + 2], centre), eye,
                             direction, fFactor, hit))
            return true;
    Miss(hit);
    return false;
}

bool GizmoHitFan(const D3DXVECTOR3& eye, const D3DXVECTOR3& direction, const D3DXVECTOR3& centre, bool bEnlarge,
                 D3DXVECTOR3& hit, const GizmoStrip& fan)
{
    const float fFactor = bEnlarge ? kGizmoEnlarged : 1.0f;
    // Five points make the triangles 0-1-2, 0-2-3 and 0-3-4, all sharing the first point.
    for (size_t i = 1; i + 1 < fan.size(); ++i)
        if (GizmoHitTriangle(Add(fan[0], centre), Add(fan[i], centre), Add(fan[i + 1], centre), eye, direction,
                             fFactor, hit))
            return true;
    Miss(hit);
    return false;
}

} // namespace EDIT
