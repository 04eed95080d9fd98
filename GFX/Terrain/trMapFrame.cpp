/*
 * Ties one map's render data to the frame by filling the frame's hook tables and emptying them
 * again. The adapters are handed the map's data and pass the call on to its quadtree, terrain
 * renderer or grass renderer; the two object hooks get only the object and look the data up
 * through pMapData. The table refers to the data without owning it, so the record and what it
 * holds must last until the hooks are taken out. A hook added on the installing side needs its
 * matching null on the other.
 */
#include "GFX/Terrain/trMapFrame.h"

#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxFrameVars.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxRenderObjGC.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "GFX/Terrain/trBakedRequests.h"
#include "GFX/Terrain/trCollectVisible.h"
#include "GFX/Terrain/trGrassRenderer.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trTerrainDecals.h"
#include "GFX/Terrain/trTerrainQuadTree.h"
#include "GFX/Terrain/trTerrainRenderer.h"
#include "GFX/Terrain/trWater.h"
#include "GFX/Textures/reTextureManager.h"

namespace GFX {

namespace {

void CullTerrain(MapRenderData& data, RenderView& view) { data.pQuadTree->Cull(view); }

void CollectPatchLights(MapRenderData& data, RenderView& view) { data.pTerrainRenderer->CollectPatchLights(view); }

// The pending jobs run before the baked requests and the scheduling, so both of those follow the
// reload within the same call. The mark is a flag, not a count: whatever non-zero value it holds,
// the jobs are processed once and it drops to 0.
void TerrainPreRender(MapRenderData& data)
{
    if (data.uPendingJobs) {
        data.pTerrainRenderer->ProcessPendingJobs();
        data.uPendingJobs = 0;
    }
    ServeBakedFileRequests(data);
    data.pTerrainRenderer->ScheduleUpdates(data);
}

// Fields whose source is absent keep the defaults of GrassFrame: frame number and sun direction
// without a scene engine, the texture budget without a texture manager or while its DTM is
// disabled.
void GrassBeginFrame(MapRenderData& data)
{
    GrassFrame frame;
    if (g_pSceneEngine) {
        frame.uFrame = g_pSceneEngine->GetFrameNumber();
        frame.sunDirWorld = g_pSceneEngine->GetRenderContext().GetSunDirWorld();
    }
    frame.fViewportWidth = float(BAS::Terminal::GetWidth());
    if (g_pTextureManager && g_pTextureManager->IsDtmEnabled())
        frame.fTextureBudget = float(g_pTextureManager->GetTextureBudget());
    data.pGrassRenderer->BeginFrame(frame);
}

void GrassMaintain(MapRenderData& data) { data.pGrassRenderer->Maintain(); }

void PrepareVisiblePatches(MapRenderData& data, RenderView& view)
{
    data.pTerrainRenderer->PrepareVisiblePatches(view);
}

void BeginView(MapRenderData& data, RenderView& view) { data.pTerrainRenderer->BeginView(view); }

// The view goes unused because the passes work on the one given to BeginView, which therefore has
// to run first.
void RenderPatchPasses(MapRenderData& data, RenderView&) { data.pTerrainRenderer->RenderPatchPasses(false, false); }

// The reflection view's cull mirrors about the height picked for this frame.
float PickReflection(MapRenderData& data, RenderView& mainView)
{
    const float fHeight = PickReflectionWaterLevel(data, mainView);
    // This must precede the reflection view's cull, or the tree would mirror about the height of
    // an earlier frame. Returning the same value keeps the caller and the tree in agreement.
    data.pQuadTree->SetWaterLevel(fHeight);
    return fHeight;
}

void RenderWater(MapRenderData& data, RenderView&) { data.pTerrainRenderer->RenderWater(false); }

void EndView(MapRenderData& data, RenderView&) { data.pTerrainRenderer->EndView(); }

// The minimap brackets its own BeginView and EndView here, while for other views the frame calls
// those steps as separate hooks. A zero g_varRenderTerrain drops the water but not the patch
// passes.
void RenderMinimapPasses(MapRenderData& data, RenderView& view)
{
    data.pTerrainRenderer->BeginView(view);
    data.pTerrainRenderer->RenderPatchPasses(true, true);
    if (g_varRenderTerrain.Get()) data.pTerrainRenderer->RenderWater(true);
    data.pTerrainRenderer->EndView();
}

// The pointer leads into the map's record, so it is good only as long as that record lives.
const PatchWaterLevels* GetPatchWaterLevels(MapRenderData& data) { return &data.waterLevels; }

void TerrainShadowPass(MapRenderData& data, RenderView& view, int32_t iCullMode)
{
    data.pTerrainRenderer->RenderShadowPass(view, uint32_t(iCullMode));
}

void MoveToQuadTree(IRenderObj& object)
{
    // With no map installed the object is simply not filed. While one is installed its quadtree
    // must exist, since it is used without a test; uninstall therefore comes before
    // ReleaseMapRenderData, which destroys the tree.
    if (MapRenderData* pData = GetFrameSubsystems().pMapData) PlaceRenderObject(object, *pData);
}

void RemoveFromQuadTree(IRenderObj& object)
{
    if (MapRenderData* pData = GetFrameSubsystems().pMapData) pData->pQuadTree->RemoveObject(object);
}

} // namespace

// The data must have been through CreateMapRenderData first, because the hooks use its quadtree
// and renderers without testing them. Installing another map just replaces pMapData, the functions
// being the same for each map.
void InstallMapRenderData(MapRenderData& data)
{
    FrameSubsystems& subsystems = GetFrameSubsystems();
    subsystems.pMapData = &data;
    subsystems.pfnCullTerrain = CullTerrain;
    subsystems.pfnCollectPatchLights = CollectPatchLights;
    subsystems.pfnGrassBeginFrame = GrassBeginFrame;
    subsystems.pfnGrassMaintain = GrassMaintain;
    subsystems.pfnTerrainPreRender = TerrainPreRender;
    subsystems.pfnPickReflectionWaterLevel = PickReflection;
    subsystems.pfnCollectVisible = CollectVisible;
    subsystems.pfnPrepareVisiblePatches = PrepareVisiblePatches;
    subsystems.pfnTerrainBeginView = BeginView;
    subsystems.pfnRenderPatchPasses = RenderPatchPasses;
    subsystems.pfnRenderWater = RenderWater;
    subsystems.pfnTerrainEndView = EndView;
    subsystems.pfnRenderMinimapPasses = RenderMinimapPasses;
    subsystems.pfnGetPatchWaterLevels = GetPatchWaterLevels;
    subsystems.pfnTerrainShadowPass = TerrainShadowPass;
    g_objectRenderHooks.pfnMoveToObjectGrid = MoveToQuadTree;
    g_objectRenderHooks.pfnSetWaterMaps = SetObjectWaterMaps;
    InstallTerrainDecalHooks();
    RenderObjGC::SetTerrainRemoval(RemoveFromQuadTree);
}

// Only the links are cut here; the map's resources stay until ReleaseMapRenderData.
void UninstallMapRenderData()
{
    FrameSubsystems& subsystems = GetFrameSubsystems();
    subsystems.pMapData = nullptr;
    subsystems.pfnCullTerrain = nullptr;
    subsystems.pfnCollectPatchLights = nullptr;
    subsystems.pfnGrassBeginFrame = nullptr;
    subsystems.pfnGrassMaintain = nullptr;
    subsystems.pfnTerrainPreRender = nullptr;
    subsystems.pfnPickReflectionWaterLevel = nullptr;
    subsystems.pfnCollectVisible = nullptr;
    subsystems.pfnPrepareVisiblePatches = nullptr;
    subsystems.pfnTerrainBeginView = nullptr;
    subsystems.pfnRenderPatchPasses = nullptr;
    subsystems.pfnRenderWater = nullptr;
    subsystems.pfnTerrainEndView = nullptr;
    subsystems.pfnRenderMinimapPasses = nullptr;
    subsystems.pfnGetPatchWaterLevels = nullptr;
    subsystems.pfnTerrainShadowPass = nullptr;
    g_objectRenderHooks.pfnMoveToObjectGrid = nullptr;
    g_objectRenderHooks.pfnSetWaterMaps = nullptr;
    UninstallTerrainDecalHooks();
    RenderObjGC::SetTerrainRemoval(nullptr);
}

} // namespace GFX
