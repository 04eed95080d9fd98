#pragma once
// The frame's calls into the subsystems that draw or fill what the frame
// orders: terrain, grass and water, the shadow map, particles, the UI layer
// with its cursor, labels and billboards, and code renderables. Each
// subsystem sets its entries when it starts and clears them when it goes;
// an empty entry is a step skipped. The terrain entries run only while map
// render data exists.
#include <cstdint>

namespace GFX {

struct MapRenderData;
struct PatchWaterLevels;
struct RenderView;

struct FrameSubsystems {
    // The renderer's data of the loaded map; null between maps.
    MapRenderData* pMapData = nullptr;

    // Terrain quadtree and renderer, grass and water.
    void (*pfnCullTerrain)(MapRenderData& map, RenderView& view) = nullptr;
    void (*pfnCollectPatchLights)(MapRenderData& map, RenderView& view) = nullptr;
    void (*pfnGrassBeginFrame)(MapRenderData& map) = nullptr;
    // Pending terrain jobs, the update scheduler and the decals.
    void (*pfnTerrainPreRender)(MapRenderData& map) = nullptr;
    void (*pfnGrassMaintain)(MapRenderData& map) = nullptr;
    // The water height to mirror in metres, 0 when no water is visible.
    float (*pfnPickReflectionWaterLevel)(MapRenderData& map, RenderView& mainView) = nullptr;
    // Grass and objects of the visible patches into the view's queues.
    void (*pfnCollectVisible)(MapRenderData& map, RenderView& view) = nullptr;
    void (*pfnPrepareVisiblePatches)(MapRenderData& map, RenderView& view) = nullptr;
    void (*pfnTerrainBeginView)(MapRenderData& map, RenderView& view) = nullptr;
    void (*pfnRenderPatchPasses)(MapRenderData& map, RenderView& view) = nullptr;
    void (*pfnRenderWater)(MapRenderData& map, RenderView& view) = nullptr;
    void (*pfnTerrainEndView)(MapRenderData& map, RenderView& view) = nullptr;
    // The minimap's draw from straight above: every patch of the view whole,
    // as the bake draws them, with its water.
    void (*pfnRenderMinimapPasses)(MapRenderData& map, RenderView& view) = nullptr;
    // Objects' height fog reads the patches' water levels.
    const PatchWaterLevels* (*pfnGetPatchWaterLevels)(MapRenderData& map) = nullptr;
    // The terrain into the shadow map, with the terrain bias set's cull mode.
    void (*pfnTerrainShadowPass)(MapRenderData& map, RenderView& view, int32_t iCullMode) = nullptr;

    // The shadow map, while shadows are on.
    void (*pfnShadowInit)() = nullptr;
    void (*pfnShadowPrepare)(RenderView& mainView) = nullptr;
    void (*pfnShadowBuildProjection)(RenderView& mainView) = nullptr;
    void (*pfnShadowRender)(RenderView& mainView) = nullptr;

    // Under the particle lock, which the entry takes.
    void (*pfnParticlesFrameStep)(RenderView& mainView) = nullptr;
    void (*pfnFrameHooksBuildBegin)() = nullptr;
    void (*pfnFrameHooksBuildEnd)() = nullptr;

    // The UI layer.
    void (*pfnUiUpdate)() = nullptr;
    void (*pfnUiRender)() = nullptr;
    void (*pfnCourierBeginFrame)(RenderView& mainView) = nullptr;
    void (*pfnDrawCursor)() = nullptr;
    void (*pfnUpdateBillboards)() = nullptr;
    void (*pfnDrawBillboards)(RenderView& view) = nullptr;
    void (*pfnDrawCourierLabels)() = nullptr;

    void (*pfnDrawCodeRenderables)() = nullptr;
};

// The process's one table, read by the frame on the device thread and by
// the build side.
FrameSubsystems& GetFrameSubsystems();

} // namespace GFX
