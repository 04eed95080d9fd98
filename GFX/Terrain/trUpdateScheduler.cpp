/*
 * Gathers the terrain's dirty boxes and the whole-map requests of a frame into boxes for the
 * minimap, the bake and the normals, and hands them to a table of step functions. Requests and
 * lost targets are looked at first, then the height, type and passability edits widen the boxes,
 * and the three gathered boxes are drawn last. The table and the times of the last whole-map
 * refreshes belong to the process, not to a map. The region steps clip their own copy of the box
 * and walk the patches it meets.
 */
#include "GFX/Terrain/trUpdateScheduler.h"

#include <algorithm>
#include <cmath>

#include "GFX/Device/reDXError.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trMinimap.h"
#include "GFX/Terrain/trPatchBuffers.h"
#include "GFX/Terrain/trSplatBuild.h"
#include "GFX/Terrain/trTerrainBaked.h"
#include "GFX/Terrain/trTerrainDecals.h"
#include "GFX/Terrain/trTerrainQuadTree.h"
#include "GFX/Terrain/trTerrainRenderer.h"
#include "GFX/Terrain/trTerrainRendererVars.h"
#include "GFX/Terrain/trWaterLevels.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

constexpr uint32_t kWholeMapInterval = 1000;
constexpr uint32_t kOtherRefreshGap = 500;
// World units along one side of a patch; dividing a coordinate by it gives the patch column or
// row.
constexpr int32_t kPatchUnits = 3200;

// Ticks of the last whole-map refresh of each kind, including those forced by a lost target; edits
// of a part of the map leave them alone.
struct RefreshTimes {
    uint32_t uMinimap = 0;
    uint32_t uBake = 0;
};

RefreshTimes& Times()
{
    static RefreshTimes s_times;
    return s_times;
}

// The entries go by position and share one signature, so two swapped steps would still compile;
// keep the member order of the struct.
constexpr TerrainUpdateSteps kDefaultSteps{UpdateTerrainRegion,       UpdateTerrainSplats, UpdatePassabilityRegion,
                                           UpdateTerrainNormalTexture, DrawMinimap,         BakeMapTerrain,
                                           UpdateTerrainDecals};

// Without a session the tick reads 0, so with both times at 0 no request counts as due.
uint32_t RealNow() { return TOK::g_pGameSession ? TOK::g_pGameSession->GetRealTime() : 0; }

BAS::Box WholeMap(const TOK::Terrain& terrain)
{
    return BAS::Box(BAS::Point(0, 0), BAS::Point(terrain.m_nSizeX, terrain.m_nSizeY));
}

// The box on the map; false when nothing of it is left.
bool ClipToMap(const TOK::Terrain& terrain, BAS::Box& box)
{
    return TOK::ClipBoxToMap(terrain, box) && box.min.x < box.max.x && box.min.y < box.max.y;
}

// Patches [first, last] whose squares meet the clipped box, inside the grid.
struct PatchWalk {
    int32_t x0, y0, x1, y1;
};

// The box must be clipped already. Its far edge is exclusive, hence the - 1: a box from 0 to 3200
// meets patch 0 alone. Ground beyond the last patch of the grid is given to that last patch.
PatchWalk PatchesOf(const BAS::Box& clipped, const TerrainRenderer& renderer)
{
    return {std::min(clipped.min.x / kPatchUnits, renderer.PatchesX() - 1),
            std::min(clipped.min.y / kPatchUnits, renderer.PatchesY() - 1),
            std::min((clipped.max.x - 1) / kPatchUnits, renderer.PatchesX() - 1),
            std::min((clipped.max.y - 1) / kPatchUnits, renderer.PatchesY() - 1)};
}

template <class Step>
void ForEachPatch(const PatchWalk& walk, Step step)
{
    for (int32_t py = walk.y0; py <= walk.y1; ++py)
        for (int32_t px = walk.x0; px <= walk.x1; ++px) step(px, py);
}

// The unsigned difference stays right when the tick wraps: from 0xFFFFFF00 to 0x200 is 0x300, or
// 768 ms, which passes the 500 ms gap but not the 1000 ms one.
bool Elapsed(uint32_t uNow, uint32_t uThen, uint32_t uMs) { return uNow - uThen > uMs; }

// Drops the fraction. The normals pass values from 1 to 255, so the byte cannot wrap.
uint8_t TexelByte(float f) { return uint8_t(int32_t(f)); }

} // namespace

// The table can be changed through the reference; the scheduler skips a null entry.
TerrainUpdateSteps& GetTerrainUpdateSteps()
{
    static TerrainUpdateSteps s_steps = kDefaultSteps;
    return s_steps;
}

void ResetTerrainUpdateScheduler()
{
    GetTerrainUpdateSteps() = kDefaultSteps;
    Times() = {};
}

void TerrainRenderer::ScheduleUpdates(MapRenderData& data)
{
    if (!data.pTerrain || !data.pDevice) return;
    TOK::Terrain& terrain = *data.pTerrain;
    RenderDevice& device = *data.pDevice;
    const TerrainUpdateSteps& steps = GetTerrainUpdateSteps();
    RefreshTimes& times = Times();
    const uint32_t uNow = RealNow();
    BAS::Box minimap, bake, normals;

    // A request that comes too early keeps its flag and is tried again on the next call; a target
    // that lost its picture waits for neither gap.
    if ((data.uMinimapRequest && Elapsed(uNow, times.uMinimap, kWholeMapInterval) &&
         Elapsed(uNow, times.uBake, kOtherRefreshGap)) ||
        !device.IsRenderTargetKept(data.iMinimapTarget)) {
        minimap = normals = WholeMap(terrain);
        data.uMinimapRequest = 0;
        times.uMinimap = uNow;
        device.SetRenderTargetKept(data.iMinimapTarget);
    }
    const int32_t iBakeTarget = GetBakedRenderTarget();
    // The minimap has gone first and may just have set its time. If both are requested and due at
    // tick 5000, the minimap is drawn then and the bake waits until the tick is past 5500.
    if ((data.uBakeRequest && Elapsed(uNow, times.uBake, kWholeMapInterval) &&
         Elapsed(uNow, times.uMinimap, kOtherRefreshGap)) ||
        !device.IsRenderTargetKept(iBakeTarget)) {
        bake = WholeMap(terrain);
        data.uBakeRequest = 0;
        times.uBake = uNow;
        device.SetRenderTargetKept(iBakeTarget);
    }
    if (const BAS::Box heights = terrain.TakeHeightsDirtyBox(); !heights.IsEmpty()) {
        // Heights feed the normals, types feed the minimap and the bake; each joins what a
        // whole-map refresh may have put in the box already.
        normals.AddBox(heights);
        if (steps.pfnUpdateRegion) steps.pfnUpdateRegion(data, heights);
        if (steps.pfnUpdateDecals) steps.pfnUpdateDecals(data, heights);
    }
    if (const BAS::Box types = terrain.TakeTypesDirtyBox(); !types.IsEmpty()) {
        minimap.AddBox(types);
        bake.AddBox(types);
        if (steps.pfnUpdateSplats) steps.pfnUpdateSplats(data, types);
    }
    if (const BAS::Box pass = terrain.TakePassabilityDirtyBox(); !pass.IsEmpty())
        if (steps.pfnUpdatePassability) steps.pfnUpdatePassability(data, pass);
    // Off the map there is nothing to draw; the minimap's and the normals' walks would leave it.
    if (!minimap.IsEmpty() && ClipToMap(terrain, minimap) && steps.pfnDrawMinimap) steps.pfnDrawMinimap(data, minimap);
    // A pending save is written by the next bake, even while the far terrain does not use it.
    if (!bake.IsEmpty() && (g_varUseBakedTerrain.Get() != 0 || IsBakedSavePending()) && steps.pfnBake)
        steps.pfnBake(data, bake);
    // Clipping changes the box in place, so the step gets the clipped one; the bake above gets its
    // box unclipped.
    if (!normals.IsEmpty() && ClipToMap(terrain, normals) && steps.pfnUpdateNormals) steps.pfnUpdateNormals(data, normals);
}

void UpdateTerrainRegion(MapRenderData& data, const BAS::Box& box)
{
    if (!data.pTerrain || !data.pQuadTree || !data.pTerrainRenderer) return;
    const TOK::Terrain& terrain = *data.pTerrain;
    BAS::Box clipped = box;
    if (!ClipToMap(terrain, clipped)) return;
    // The tree's bounds and water mask and the patch water levels are brought up to date before
    // the vertices and water indices are rebuilt.
    data.pQuadTree->UpdateNodeBounds(clipped);
    data.pQuadTree->UpdateWaterMask(clipped);
    UpdatePatchWaterLevels(data.waterLevels, terrain, clipped);
    TerrainRenderer& renderer = *data.pTerrainRenderer;
    const PatchWalk walk = PatchesOf(clipped, renderer);
    ForEachPatch(walk, [&](int32_t px, int32_t py) { FillUniqueVertices(px, py, terrain); });
    ForEachPatch(walk, [&](int32_t px, int32_t py) { FillWaterVertices(px, py, terrain); });
    std::vector<IndexRange>& ranges = renderer.WaterRanges();
    ForEachPatch(walk, [&](int32_t px, int32_t py) {
        // The ranges lie row by row: with 8 patches in a row, patch (3, 2) has entry 2 * 8 + 3 =
        // 19.
        BuildWaterIndices(px, py, terrain, ranges[size_t(py) * size_t(renderer.PatchesX()) + size_t(px)]);
    });
}

void UpdateTerrainSplats(MapRenderData& data, const BAS::Box& box)
{
    if (!data.pTerrain || !data.pTerrainRenderer) return;
    BAS::Box clipped = box;
    if (!ClipToMap(*data.pTerrain, clipped)) return;
    TerrainRenderer& renderer = *data.pTerrainRenderer;
    ForEachPatch(PatchesOf(clipped, renderer), [&](int32_t px, int32_t py) {
        BuildPatchSplat(*data.pTerrain, renderer.LayerRanges(), px, py, true, false);
    });
}

void UpdatePassabilityRegion(MapRenderData& data, const BAS::Box& box)
{
    if (!data.pTerrain || !data.pTerrainRenderer) return;
    BAS::Box clipped = box;
    if (ClipToMap(*data.pTerrain, clipped)) data.pTerrainRenderer->UpdatePassabilityTexture(clipped);
}

void UpdateTerrainNormalTexture(MapRenderData& data, const BAS::Box& box)
{
    if (!data.pTerrain || !data.pTerrainNormals) return;
    const TOK::Terrain& terrain = *data.pTerrain;
    // The near edge rounds down and the far edge up, so a tile touched by a single unit is redone
    // whole. The last tile also reads the vertices at tx + 1 and ty + 1, so the vertex grid must
    // be at least one wider and higher than the tile grid.
    const int32_t tx0 = std::max(box.min.x / TOK::kTileSize, 0);
    const int32_t ty0 = std::max(box.min.y / TOK::kTileSize, 0);
    const int32_t tx1 = std::min((box.max.x + TOK::kTileSize - 1) / TOK::kTileSize, terrain.m_nTilesX);
    const int32_t ty1 = std::min((box.max.y + TOK::kTileSize - 1) / TOK::kTileSize, terrain.m_nTilesY);
    if (tx1 <= tx0 || ty1 <= ty0) return;
    const RECT rc{tx0, ty0, tx1, ty1};
    D3DLOCKED_RECT locked{};
    const HRESULT hr = data.pTerrainNormals->LockRect(0, &locked, &rc, 0);
    if (FAILED(hr)) {
        ReportDXError(hr, "Terrain normal texture lock failed");
        return;
    }
    const auto h = [&](int32_t x, int32_t y) {
        return int32_t(terrain.m_pVisibleHeight[size_t(y) * size_t(terrain.m_nVertsX) + size_t(x)]);
    };
    const auto wt = [&](int32_t x, int32_t y) {
        return int32_t(terrain.m_pWater[size_t(y) * size_t(terrain.m_nVertsX) + size_t(x)]);
    };
    for (int32_t ty = ty0; ty < ty1; ++ty) {
        // The lock returns the address of the rectangle's own first texel, so rows count from ty0
        // and not from the top of the texture.
        uint8_t* pTexel = static_cast<uint8_t*>(locked.pBits) + size_t(ty - ty0) * size_t(locked.Pitch);
        for (int32_t tx = tx0; tx < tx1; ++tx, pTexel += 4) {
            // Water level with or above the ground at the tile's first corner gives the same texel
            // as flat ground, a normal pointing straight up.
            if (wt(tx, ty) >= h(tx, ty)) {
                pTexel[0] = 255, pTexel[1] = 128, pTexel[2] = 128;
                continue;
            }
            // Two one-tile differences over 400 centimetres.
            const float dx = float(h(tx + 1, ty + 1) - h(tx, ty + 1) - h(tx, ty) + h(tx + 1, ty)) * 0.0025f;
            const float dy = float(h(tx + 1, ty + 1) - h(tx + 1, ty) - h(tx, ty) + h(tx, ty + 1)) * 0.0025f;
            // Scales the normal to length 1. If both edges rise by 200 along x and not along y, dx
            // is 400 * 0.0025 = 1 and r is 0.7071, so the texel's bytes are 217, 128 and 38. The
            // fourth byte is left as it was.
            const float r = 1.0f / std::sqrt(dx * dx + dy * dy + 1.0f);
            pTexel[0] = TexelByte(128.0f + r * 127.0f);
            pTexel[1] = TexelByte(128.0f - r * dy * 127.0f);
            pTexel[2] = TexelByte(128.0f - r * dx * 127.0f);
        }
    }
    data.pTerrainNormals->UnlockRect(0);
}

void BakeMapTerrain(MapRenderData& data, const BAS::Box& box)
{
    if (data.pTerrain && data.pTerrainRenderer) BakeTerrain(box, *data.pTerrain, *data.pTerrainRenderer);
}

} // namespace GFX
