#include "GFX/Terrain/trMapFrame.h"

#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxRenderObjGC.h"
#include "GFX/Terrain/trBakedRequests.h"
#include "GFX/Terrain/trCollectVisible.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trTerrainQuadTree.h"
#include "GFX/Terrain/trTerrainRenderer.h"

namespace GFX {

namespace {

void CullTerrain(MapRenderData& data, RenderView& view) { data.pQuadTree->Cull(view); }

void CollectPatchLights(MapRenderData& data, RenderView& view) { data.pTerrainRenderer->CollectPatchLights(view); }

void TerrainPreRender(MapRenderData& data)
{
    if (data.uPendingJobs) {
        data.pTerrainRenderer->ProcessPendingJobs();
        data.uPendingJobs = 0;
    }
    ServeBakedFileRequests(data);
    data.pTerrainRenderer->ScheduleUpdates(data);
}

void PrepareVisiblePatches(MapRenderData& data, RenderView& view)
{
    data.pTerrainRenderer->PrepareVisiblePatches(view);
}

void BeginView(MapRenderData& data, RenderView& view) { data.pTerrainRenderer->BeginView(view); }

void RenderPatchPasses(MapRenderData& data, RenderView&) { data.pTerrainRenderer->RenderPatchPasses(false, false); }

void EndView(MapRenderData& data, RenderView&) { data.pTerrainRenderer->EndView(); }

// The water pass joins it once the renderer draws water.
void RenderMinimapPasses(MapRenderData& data, RenderView& view)
{
    data.pTerrainRenderer->BeginView(view);
    data.pTerrainRenderer->RenderPatchPasses(true, true);
    data.pTerrainRenderer->EndView();
}

void MoveToQuadTree(IRenderObj& object)
{
    if (MapRenderData* pData = GetFrameSubsystems().pMapData) PlaceRenderObject(object, *pData);
}

void RemoveFromQuadTree(IRenderObj& object)
{
    if (MapRenderData* pData = GetFrameSubsystems().pMapData) pData->pQuadTree->RemoveObject(object);
}

} // namespace

void InstallMapRenderData(MapRenderData& data)
{
    FrameSubsystems& subsystems = GetFrameSubsystems();
    subsystems.pMapData = &data;
    subsystems.pfnCullTerrain = CullTerrain;
    subsystems.pfnCollectPatchLights = CollectPatchLights;
    subsystems.pfnTerrainPreRender = TerrainPreRender;
    subsystems.pfnCollectVisible = CollectVisible;
    subsystems.pfnPrepareVisiblePatches = PrepareVisiblePatches;
    subsystems.pfnTerrainBeginView = BeginView;
    subsystems.pfnRenderPatchPasses = RenderPatchPasses;
    subsystems.pfnTerrainEndView = EndView;
    subsystems.pfnRenderMinimapPasses = RenderMinimapPasses;
    g_objectRenderHooks.pfnMoveToObjectGrid = MoveToQuadTree;
    RenderObjGC::SetTerrainRemoval(RemoveFromQuadTree);
}

void UninstallMapRenderData()
{
    FrameSubsystems& subsystems = GetFrameSubsystems();
    subsystems.pMapData = nullptr;
    subsystems.pfnCullTerrain = nullptr;
    subsystems.pfnCollectPatchLights = nullptr;
    subsystems.pfnTerrainPreRender = nullptr;
    subsystems.pfnCollectVisible = nullptr;
    subsystems.pfnPrepareVisiblePatches = nullptr;
    subsystems.pfnTerrainBeginView = nullptr;
    subsystems.pfnRenderPatchPasses = nullptr;
    subsystems.pfnTerrainEndView = nullptr;
    subsystems.pfnRenderMinimapPasses = nullptr;
    g_objectRenderHooks.pfnMoveToObjectGrid = nullptr;
    RenderObjGC::SetTerrainRemoval(nullptr);
}

} // namespace GFX
