#pragma once
// The camera block every view carries and the engine holds as its camera,
// the frustum built from it and the two plane-mask tests. A test's mask
// names the planes still to test: a child passes on the mask its parent
// answered, so planes the parent lies wholly inside are never tested again.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "GFX/Device/gfxTransform.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

inline constexpr uint32_t kFrustumOutside = 0x40000000u;
inline constexpr uint32_t kFrustumAllPlanes = 0x0FFFFFFFu;

struct FrustumPlane {
    float a, b, c, d;
};

// A point is inside a plane where a x + b y + c z + d is positive.
struct Frustum {
    FrustumPlane planes[28];
    uint32_t uPlaneCount = 0;
    bool bValid = false;
};

struct Sphere {
    float x, y, z, radius;
};

struct CameraParams {
    CameraParams();

    void UpdateMatrices();
    // Grows as the view tilts down: f for a level view, 11 f straight down.
    void UpdateLodFactor(float fFactor);
    // Near, far, left, right, bottom, top, in world space.
    void BuildFrustum(Frustum& frustum) const;

    float fFovY = 1.287f;
    float fFovX = 1.5707964f;
    float fAspect = 1.0f;
    float fNear = 1.0f;
    float fFar = 2047.0f;
    float fLodFactor = 0.0f;
    float fJitterX = 0.0f;
    float fJitterY = 0.0f;
    Transform transform;
    D3DXMATRIX view;
    D3DXMATRIX viewRotation;
    D3DXMATRIX projection;
};

namespace FrustumDetail {

inline constexpr float kPlaneTolerance = 0.001f;

// How a shape stands to one plane: wholly outside it, or crossing it.
struct PlaneSide {
    bool bOutside;
    bool bCrossed;
};

inline uint32_t PlaneBits(const Frustum& frustum)
{
    return static_cast<uint32_t>((uint64_t{1} << std::min(frustum.uPlaneCount, 32u)) - 1);
}

// Each plane of the mask is tested without a branch: a shape outside one
// plane is outside whatever the others say, so the answer is settled once
// all are seen, and unpredictable shapes cost no misprediction per plane.
// The first six planes, all asked for as a camera's frustum has them, take
// a fixed loop; a mask of one or two planes, what a child mostly gets down
// a hierarchy, names them by its lowest and highest bit with no loop over
// the bits; any other mask visits its own bits. Inline, as culls call it
// per object. (The one- and two-plane case comes last: placed before the
// loop over the bits it cost the box test's six-plane loop a tenth.)
template <typename PlaneTest>
inline uint32_t TestPlanes(const Frustum& frustum, uint32_t uMask, PlaneTest test)
{
    const uint32_t uPlanes = uMask & PlaneBits(frustum);
    uint32_t uOutside = 0, uCrossed = 0;
    const auto visit = [&](uint32_t i) {
        const PlaneSide side = test(frustum.planes[i]);
        uOutside |= static_cast<uint32_t>(side.bOutside);
        uCrossed |= static_cast<uint32_t>(side.bCrossed) << i;
    };
    const uint32_t uAboveLowest = uPlanes & (uPlanes - 1);
    if (uPlanes == 0x3F) {
        for (uint32_t i = 0; i < 6; ++i) visit(i);
    } else if (uPlanes == 0 || (uAboveLowest & (uAboveLowest - 1)) != 0) {
        for (uint32_t u = uPlanes; u; u &= u - 1) visit(static_cast<uint32_t>(std::countr_zero(u)));
    } else {
        // With one bit set both ends name the same plane, and the highest
        // adds no bit of its own.
        const PlaneSide lowest = test(frustum.planes[std::countr_zero(uPlanes)]);
        const PlaneSide highest = test(frustum.planes[std::bit_width(uPlanes) - 1]);
        uOutside = static_cast<uint32_t>(lowest.bOutside) | static_cast<uint32_t>(highest.bOutside);
        uCrossed = (lowest.bCrossed ? uPlanes ^ uAboveLowest : 0) | (highest.bCrossed ? uAboveLowest : 0);
    }
    return uOutside ? kFrustumOutside : uCrossed;
}

} // namespace FrustumDetail

// The crossed planes of the mask, 0 inside them all, or kFrustumOutside.
inline uint32_t FrustumTestSphere(const Frustum& frustum, const Sphere& sphere, uint32_t uMask)
{
    using namespace FrustumDetail;
    const float fInside = sphere.radius + kPlaneTolerance;
    return TestPlanes(frustum, uMask, [&](const FrustumPlane& p) {
        // A NaN distance compares false both ways: neither outside nor crossed.
        const float d = p.a * sphere.x + p.b * sphere.y + p.c * sphere.z + p.d;
        return PlaneSide{d < -fInside, d <= fInside};
    });
}

inline uint32_t FrustumTestBox(const Frustum& frustum, const Box& box, uint32_t uMask)
{
    using namespace FrustumDetail;
    return TestPlanes(frustum, uMask, [&](const FrustumPlane& p) {
        // The corners nearest to and farthest along the normal.
        const float fNear = p.a * (p.a >= 0 ? box.vMin.x : box.vMax.x) + p.b * (p.b >= 0 ? box.vMin.y : box.vMax.y) +
                            p.c * (p.c >= 0 ? box.vMin.z : box.vMax.z) + p.d;
        const float fFar = p.a * (p.a >= 0 ? box.vMax.x : box.vMin.x) + p.b * (p.b >= 0 ? box.vMax.y : box.vMin.y) +
                           p.c * (p.c >= 0 ? box.vMax.z : box.vMin.z) + p.d;
        // Inside a plane is decided first: a box thinner than the tolerance
        // lying just inside stays inside. Both sides are combined as bits,
        // not as a choice, so the far corner is always computed and no
        // branch on this box's place is taken.
        const bool bCrossed = !(fNear > -kPlaneTolerance);
        return PlaneSide{static_cast<bool>(bCrossed & (fFar < kPlaneTolerance)), bCrossed};
    });
}

} // namespace GFX
