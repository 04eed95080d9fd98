#pragma once
// What the frame tells the object update and submission about the view
// being filled in the device build step. The frame sets it before it walks
// the visible objects; tests set it directly.
#include <cstdint>

#include "GFX/Device/gfxCameraParams.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

struct RenderView;

// Bits of the pass mode.
inline constexpr uint32_t kPassMain = 0x1;
inline constexpr uint32_t kPassShadowCasters = 0x2;

struct ObjectPass {
    // Null outside the device build step.
    RenderView* pView = nullptr;
    uint32_t uMode = 0;
    bool bReflection = false;
    Frustum frustum;
    // The main camera's eye, metres.
    D3DXVECTOR3 eye{0.0f, 0.0f, 0.0f};
    float fLodFactor = 1.0f;
    // Where the light comes from, for the moved shadow spheres.
    D3DXVECTOR3 lightDirection{0.0f, 0.0f, -1.0f};
    // The planes the main cull tests; set every pre-render.
    uint32_t uObjectPlaneMask = kFrustumAllPlanes;
    uint32_t uBuild = 0;
    uint32_t uDeviceFrame = 0;
    // The frame's game time, ms.
    int32_t iGameTime = 0;
    bool bShadowsOn = false;
    // Metres.
    float fShadowRange = 0.0f;
    // The shadow map draws identifiers: objects that cast no shadow skip the range flags.
    bool bProjectedIdShadows = false;
    // Texture priorities are passed on only while dynamic texture memory runs this frame.
    bool bTexturePriorities = false;
    float fTexturePriorityThreshold = 0.0f;
    float fScreenWidth = 0.0f;
};

} // namespace GFX
