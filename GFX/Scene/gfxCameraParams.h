#pragma once
// The camera block every view carries and the engine holds as its camera,
// the frustum built from it and the two plane-mask tests. A test's mask
// names the planes still to test: a child passes on the mask its parent
// answered, so planes the parent lies wholly inside are never tested again.
#include <cstdint>

#include "GFX/Scene/gfxTransform.h"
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

// The crossed planes of the mask, 0 inside them all, or kFrustumOutside.
uint32_t FrustumTestSphere(const Frustum& frustum, const Sphere& sphere, uint32_t uMask);
uint32_t FrustumTestBox(const Frustum& frustum, const Box& box, uint32_t uMask);

} // namespace GFX
