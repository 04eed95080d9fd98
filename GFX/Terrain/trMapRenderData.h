#pragma once
// What the renderer keeps for the loaded map: the patch quadtree, the
// terrain and grass renderers, the minimap target, the per-tile normal
// texture, the per-patch water levels, the water's bump frames and the
// request marks the frame and the update scheduler read. It lives
// from the map's set-up to its release; the objects filed in the quadtree
// are taken out of it by whoever deletes them.
#include <cstdint>
#include <memory>
#include <vector>

#include "GFX/Terrain/trWater.h"
#include "GFX/Terrain/trWaterLevels.h"
#include "Platform/D3D9/D3D9.h"
#include "TOK/World/geMap.h"

namespace TOK {
class Terrain;
}

namespace GFX {

class GrassRenderer;
class IRenderObj;
class RenderDevice;
class TerrainQuadTree;
class TerrainRenderer;
struct RenderView;

inline constexpr int32_t kMinimapSize = 256;

struct MapRenderData {
    MapRenderData();
    ~MapRenderData();
    MapRenderData(const MapRenderData&) = delete;
    MapRenderData& operator=(const MapRenderData&) = delete;

    TOK::Terrain* pTerrain = nullptr;
    std::unique_ptr<TerrainQuadTree> pQuadTree;
    std::unique_ptr<TerrainRenderer> pTerrainRenderer;
    // Its objects live in the quadtree's lists.
    std::unique_ptr<GrassRenderer> pGrassRenderer;
    RenderDevice* pDevice = nullptr;
    // -1 when it could not be made.
    int32_t iMinimapTarget = -1;
    // The minimap target holds a picture; a device reset loses it.
    bool bMinimapDrawn = false;
    uint8_t uMinimapRequest = 0;
    uint8_t uBakeRequest = 0;
    // One texel a tile.
    IDirect3DTexture9* pTerrainNormals = nullptr;
    // The layer texture sets must be reloaded before the next frame.
    uint8_t uPendingJobs = 0;
    PatchWaterLevels waterLevels;
    float fReflectionWaterHeight = 0.0f;
    WaterBumpFrames waterBumpFrames;

    // The realm's object maps whose objects the views collect.
    TOK::IMap* pMainMap = nullptr;
    TOK::IMap* pSmallMap = nullptr;
    // The view being collected, and the objects of the patch in hand.
    RenderView* pView = nullptr;
    TOK::MapObjectList objects;
};

// Builds everything for the terrain; a terrain too large for the quadtree
// throws TOK::ExTerrain with nothing left on the device.
void CreateMapRenderData(MapRenderData& data, TOK::Terrain& terrain, RenderDevice& device);
// Releases what the data holds; the caller frees the record.
void ReleaseMapRenderData(MapRenderData& data);

// The world sphere from the local one and the world matrix, then the object
// is filed under the patch of its centre.
void PlaceRenderObject(IRenderObj& object, MapRenderData& data);
// Submits the render objects filed under one patch into the device-step view.
void SubmitPatchObjects(int32_t px, int32_t py, MapRenderData& data);

} // namespace GFX
