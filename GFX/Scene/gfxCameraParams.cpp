#include "GFX/Scene/gfxCameraParams.h"

#include <bit>
#include <cmath>

namespace GFX {

namespace {

constexpr float kPlaneTolerance = 0.001f;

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

uint32_t PlaneBits(const Frustum& frustum)
{
    return frustum.uPlaneCount >= 32 ? ~0u : (1u << frustum.uPlaneCount) - 1;
}

// Each plane of the mask is tested without a branch: a shape outside one
// plane is outside whatever the others say, so the answer is settled once
// all are seen, and unpredictable shapes cost no misprediction per plane.
// The six planes of a camera's frustum, all asked for, take a fixed loop;
// a child's mask visits only its own bits.
template <typename PlaneTest>
uint32_t TestPlanes(const Frustum& frustum, uint32_t uMask, PlaneTest test)
{
    uint32_t uOutside = 0, uCrossed = 0;
    if (frustum.uPlaneCount == 6 && (uMask & 0x3F) == 0x3F) {
        for (uint32_t i = 0; i < 6; ++i)
            test(frustum.planes[i], uOutside, uCrossed, i);
    } else {
        for (uint32_t uPlanes = uMask & PlaneBits(frustum); uPlanes; uPlanes &= uPlanes - 1) {
            const uint32_t i = static_cast<uint32_t>(std::countr_zero(uPlanes));
            test(frustum.planes[i], uOutside, uCrossed, i);
        }
    }
    return uOutside ? kFrustumOutside : uCrossed;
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

uint32_t FrustumTestSphere(const Frustum& frustum, const Sphere& sphere, uint32_t uMask)
{
    const float fInside = sphere.radius + kPlaneTolerance;
    return TestPlanes(frustum, uMask, [&](const FrustumPlane& p, uint32_t& uOutside, uint32_t& uCrossed, uint32_t i) {
        const float d = p.a * sphere.x + p.b * sphere.y + p.c * sphere.z + p.d;
        uOutside |= static_cast<uint32_t>(d < -fInside);
        uCrossed |= static_cast<uint32_t>(d <= fInside) << i;
    });
}

uint32_t FrustumTestBox(const Frustum& frustum, const Box& box, uint32_t uMask)
{
    return TestPlanes(frustum, uMask, [&](const FrustumPlane& p, uint32_t& uOutside, uint32_t& uCrossed, uint32_t i) {
        // The corners nearest to and farthest along the normal.
        const float fNear = p.a * (p.a >= 0 ? box.vMin.x : box.vMax.x) + p.b * (p.b >= 0 ? box.vMin.y : box.vMax.y) +
                            p.c * (p.c >= 0 ? box.vMin.z : box.vMax.z) + p.d;
        const float fFar = p.a * (p.a >= 0 ? box.vMax.x : box.vMin.x) + p.b * (p.b >= 0 ? box.vMax.y : box.vMin.y) +
                           p.c * (p.c >= 0 ? box.vMax.z : box.vMin.z) + p.d;
        uOutside |= static_cast<uint32_t>(fFar < kPlaneTolerance);
        uCrossed |= static_cast<uint32_t>(fNear <= -kPlaneTolerance) << i;
    });
}

} // namespace GFX
