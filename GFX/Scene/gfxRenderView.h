#pragma once
// A render view: what one camera pass of a frame needs. Its camera, a
// private copy of the render-state context, the terrain patches found
// visible for it, and four queues the scene build fills and the render pass
// flushes: main (opaque and transparent), blend (fading objects), z pass and
// shadow map. The engine keeps two pairs, a main and a reflection view each,
// so one pair can be drawn while the other is built.
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "GFX/Device/gfxCameraParams.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Scene/trVisiblePatch.h"

namespace GFX {

inline constexpr size_t kViewPassFlagCount = 8;

// The frame flags of a view, as indices into its flag array.
enum ViewFlag : size_t {
    kViewIsReflection,
    kViewEnabled,
    kViewCulled,
    kViewBuilding,
    kViewBuilt,
    kViewRendering,
    kViewRendered,
    // Main views only: the reflection view of the pair is drawn this frame.
    kViewHasReflection,
};

// View modes: objects only, or with the shadow map as well.
inline constexpr int32_t kViewModeObjects = 1;
inline constexpr int32_t kViewModeWithShadows = 3;

struct RenderView {
    // Default camera with its matrices, a context of its own, the pass
    // flags set; the queues wait for CreateViewQueues.
    RenderView();
    // Shadow-map, z-pass, blend and main queue, in that order.
    ~RenderView();
    RenderView(const RenderView&) = delete;
    RenderView& operator=(const RenderView&) = delete;

    CameraParams camera;
    // Built from the camera each frame; the terrain cull and object
    // submission test against it.
    Frustum frustum;
    // The operations' slot the main and blend queues draw with.
    int32_t iShaderSlot = kNoShaderSlot;
    // Bit 0x2 admits objects to the shadow-map queue.
    uint32_t uPassMask = 0;
    std::unique_ptr<RenderContext> pContext;
    // The main camera's eye in metres; a reflection view culls its terrain by it.
    D3DXVECTOR3 vMainEye{0.0f, 0.0f, 0.0f};
    std::vector<VisiblePatch> visiblePatches;
    std::unique_ptr<RenderQueue> pMainQueue;
    std::unique_ptr<RenderQueue> pBlendQueue;
    std::unique_ptr<RenderQueue> pZPassQueue;
    std::unique_ptr<RenderQueue> pShadowQueue;
    // By ViewFlag. Atomic: with the two-thread frame the build side hands a
    // view over by its built flag (release), which the render side reads
    // (acquire).
    std::array<std::atomic<bool>, kViewPassFlagCount> passFlags{false, true, false, false, false, false, false, false};
    int32_t iViewMode = kViewModeObjects;
    // The camera's eye when the view was built; x NaN while no camera is placed.
    D3DXVECTOR3 eye{0.0f, 0.0f, 0.0f};
    // Reflection views: the mirror plane in clip space, points above it kept.
    D3DXPLANE clipPlane{0.0f, 0.0f, 0.0f, 0.0f};
    // The frame's device-thread content step has run for this build.
    bool bDeviceStepDone = false;

    // False until a camera controller places the eye.
    bool HasEye() const { return !std::isnan(eye.x); }
    bool Is(ViewFlag flag) const { return passFlags[flag].load(std::memory_order_acquire); }
    void Set(ViewFlag flag, bool bOn) { passFlags[flag].store(bOn, std::memory_order_release); }
};

// A main view and its reflection view.
using RenderViewPair = std::array<std::unique_ptr<RenderView>, 2>;

void CreateRenderViews(RenderViewPair& pair);
// Main, blend, z-pass (slot 3) and shadow-map (slot 2) queues.
void CreateViewQueues(RenderView& view);
// Empties the patch list and every queue.
void EndViewFrame(RenderView& view);
void DestroyRenderViews(RenderViewPair& pair);

} // namespace GFX
