#include "GFX/Terrain/trMapFrame.h"

#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxRenderObjGC.h"
#include "GFX/Terrain/trCollectVisible.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trTerrainQuadTree.h"

namespace GFX {

namespace {

void CullTerrain(MapRenderData& data, RenderView& view) { data.pQuadTree->Cull(view); }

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
    subsystems.pfnCollectVisible = CollectVisible;
    g_objectRenderHooks.pfnMoveToObjectGrid = MoveToQuadTree;
    RenderObjGC::SetTerrainRemoval(RemoveFromQuadTree);
}

void UninstallMapRenderData()
{
    FrameSubsystems& subsystems = GetFrameSubsystems();
    subsystems.pMapData = nullptr;
    subsystems.pfnCullTerrain = nullptr;
    subsystems.pfnCollectVisible = nullptr;
    g_objectRenderHooks.pfnMoveToObjectGrid = nullptr;
    RenderObjGC::SetTerrainRemoval(nullptr);
}

} // namespace GFX
