#include "GFX/Device/gfxCameraParams.h"

#include <bit>
#include <cmath>

namespace GFX {

namespace {

// A plane through the point with the normal, normalised, then taken from
// camera space to world space by the transpose of the view matrix.
FrustumPlane WorldPlane(const D3DXMATRIX& view, D3DXVECTOR3 normal, float fDistance)
{
    const float fLength = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    const D3DXVECTOR4 p{normal.x / fLength, normal.y / fLength, normal.z / fLength, -fDistance / fLength};
    const float(&m)[4][4] = view.m;
    return {p.x * m[0][0] + p.y * m[0][1] + p.z * m[0][2] + p.w * m[0][3],
            p.x * m[1][0] + p.y * m[1][1] + p.z * m[1][2] + p.w * m[1][3],
            p.x * m[2][0] + p.y * m[2][1] + p.z * m[2][2] + p.w * m[2][3],
            p.x * m[3][0] + p.y * m[3][1] + p.z * m[3][2] + p.w * m[3][3]};
}

} // namespace

CameraParams::CameraParams()
{
    transform.R0 = {1, 0, 0};
    transform.R1 = {0, 1, 0};
    transform.R2 = {0, 0, 1};
    transform.P = {std::bit_cast<float>(kUnsetPosition), 0, 0};
    UpdateMatrices();
}

void CameraParams::UpdateMatrices()
{
    view = TransformToViewMatrix(transform, false);
    viewRotation = view;
    viewRotation.m[3][0] = viewRotation.m[3][1] = viewRotation.m[3][2] = 0.0f;
    viewRotation.m[3][3] = 1.0f;
    D3DXMATRIX jitter;
    D3DXMatrixPerspectiveFovLH(&projection, fFovY, fAspect, fNear, fFar);
    D3DXMatrixTranslation(&jitter, fJitterX, fJitterY, 0.0f);
    D3DXMatrixMultiply(&projection, &projection, &jitter);
}

void CameraParams::UpdateLodFactor(float fFactor)
{
    const D3DXVECTOR3& r = transform.R2;
    const float h = std::sqrt(1.0f - r.z * r.z / (r.x * r.x + r.y * r.y + r.z * r.z));
    fLodFactor = fFactor * 1.1f / (h + 0.1f);
}

void CameraParams::BuildFrustum(Frustum& frustum) const
{
    const float cx = std::cos(fFovX / 2), sx = std::sin(fFovX / 2);
    const float cy = std::cos(fFovY / 2), sy = std::sin(fFovY / 2);
    // In camera space the camera looks along +z; a plane through (0, 0, z)
    // with normal n has n.z z as its distance term.
    frustum.planes[0] = WorldPlane(view, {0, 0, 1}, fNear);
    frustum.planes[1] = WorldPlane(view, {0, 0, -1}, -fFar);
    frustum.planes[2] = WorldPlane(view, {cx, 0, sx}, 0.0f);
    frustum.planes[3] = WorldPlane(view, {-cx, 0, sx}, 0.0f);
    frustum.planes[4] = WorldPlane(view, {0, cy, sy}, 0.0f);
    frustum.planes[5] = WorldPlane(view, {0, -cy, sy}, 0.0f);
    frustum.uPlaneCount = 6;
    frustum.bValid = true;
}

} // namespace GFX
