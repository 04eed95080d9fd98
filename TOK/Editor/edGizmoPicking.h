#pragma once
// The mouse ray from the camera's eye through the cursor, and its hit tests
// against gizmo handles: spheres, and the triangles of strips and fans,
// optionally enlarged by 1.4 about their centroids so that a ray through
// the gaps between thin triangles still picks the handle.
#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/Editor/edGizmoShapes.h"

namespace GFX {
struct CameraParams;
}

namespace EDIT {

// A missed test leaves this in every coordinate, so that a missed handle
// never wins a nearest-hit comparison.
inline constexpr float kGizmoMissed = 3.4e38f;
inline constexpr float kGizmoEnlarged = 1.4f;

struct GizmoSphere {
    D3DXVECTOR3 offset;
    float fRadius;
};

// The ray for cursor offsets from the view centre in half sizes (x to the
// right, y downwards); the plane holds the ray, its normal the part of the
// plane vector perpendicular to it.
void GizmoRayThrough(const GFX::CameraParams& camera, float fCursorX, float fCursorY, D3DXVECTOR3& eye,
                     D3DXVECTOR3& direction, D3DXPLANE* pPlane, const D3DXVECTOR3& planeVector);
// The same through the engine's camera and the window's cursor; false
// without a camera.
bool GizmoMouseRay(D3DXVECTOR3& eye, D3DXVECTOR3& direction, D3DXPLANE* pPlane, const D3DXVECTOR3& planeVector);

bool GizmoHitSphere(const GizmoSphere& sphere, const D3DXVECTOR3& centre, const D3DXVECTOR3& eye,
                    const D3DXVECTOR3& direction);
bool GizmoHitTriangle(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c, const D3DXVECTOR3& eye,
                      const D3DXVECTOR3& direction, float fFactor, D3DXVECTOR3& hit);
bool GizmoHitStrip(const D3DXVECTOR3& eye, const D3DXVECTOR3& direction, const D3DXVECTOR3& centre, bool bEnlarge,
                   D3DXVECTOR3& hit, const GizmoStrip& strip);
bool GizmoHitFan(const D3DXVECTOR3& eye, const D3DXVECTOR3& direction, const D3DXVECTOR3& centre, bool bEnlarge,
                 D3DXVECTOR3& hit, const GizmoStrip& fan);

} // namespace EDIT
