/*
 * Reduces the terrain's per-vertex water heights to one level per patch, kept row by row in a
 * shared array. Initialisation sizes the array and runs the update over the whole map; later
 * updates vote again only the patches a box meets. Block queries read the stored levels and never
 * the terrain, so they see a water change only after an update.
 */
#include "GFX/Terrain/trWaterLevels.h"

#include <algorithm>

#include "GFX/Terrain/trSharedGeometry.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

constexpr int32_t kPatchUnits = 3200;

// A running majority over the non-zero heights of the patch's 16 x 16 vertices.
uint16_t VotePatch(const TOK::Terrain& terrain, int32_t px, int32_t py)
{
    // A height held by more than half the wet vertices wins. Otherwise the scan order decides: 5,
    // 5, 7, 7 ends as 7, since the third value takes the count back to 0 and the fourth replaces
    // the candidate. A dry patch gives 0.
    uint16_t uCandidate = 0;
    int32_t nCount = 0;
    for (int32_t y = py * kPatchTiles; y < py * kPatchTiles + kPatchTiles; ++y)
        for (int32_t x = px * kPatchTiles; x < px * kPatchTiles + kPatchTiles; ++x) {
            const uint16_t v = terrain.m_pWater[size_t(y) * size_t(terrain.m_nVertsX) + size_t(x)];
            if (v == 0) continue;
            if (v == uCandidate)
                ++nCount;
            else if (nCount > 0)
                --nCount;
            else
                uCandidate = v;
        }
    return uCandidate;
}

// The patches whose square meets [lo, hi), held to the map.
void PatchSpan(int32_t iLo, int32_t iHi, int32_t nPatches, int32_t& first, int32_t& last)
{
    first = std::max(iLo, 0) / kPatchUnits;
    // The upper end is exclusive: 3200 ends at patch 0, 3201 at patch 1. The subtraction is 64-bit
    // so that the lowest int32_t cannot overflow.
    last = std::min((int64_t(iHi) - 1) / kPatchUnits, int64_t(nPatches) - 1);
    // Division truncates toward zero, so an end of 0 would otherwise still select patch 0.
    if (iHi <= 0) last = -1;
}

} // namespace

void InitPatchWaterLevels(PatchWaterLevels& water, const TOK::Terrain& terrain)
{
    water.nPatchesX = terrain.m_nVertsX / kPatchTiles;
    water.nPatchesY = terrain.m_nVertsY / kPatchTiles;
    water.levels.assign(size_t(water.nPatchesX) * size_t(water.nPatchesY), 0);
    UpdatePatchWaterLevels(water, terrain, terrain.MapBox());
}

void UpdatePatchWaterLevels(PatchWaterLevels& water, const TOK::Terrain& terrain, const BAS::Box& box)
{
    int32_t x0, x1, y0, y1;
    PatchSpan(box.min.x, box.max.x, water.nPatchesX, x0, x1);
    PatchSpan(box.min.y, box.max.y, water.nPatchesY, y0, y1);
    for (int32_t py = y0; py <= y1; ++py)
        for (int32_t px = x0; px <= x1; ++px)
            water.levels[size_t(py) * size_t(water.nPatchesX) + size_t(px)] = VotePatch(terrain, px, py);
}

float GetBlockWaterLevel(const PatchWaterLevels& water, int32_t k, int32_t x, int32_t y)
{
    // The limit of 15 keeps n * n at 2^30, within int32_t.
    const int32_t n = 1 << std::clamp(k, 0, 15);
    int64_t iSum = 0;
    for (int32_t py = std::max(y, 0); py < std::min(int64_t(y) + n, int64_t(water.nPatchesY)); ++py)
        for (int32_t px = std::max(x, 0); px < std::min(int64_t(x) + n, int64_t(water.nPatchesX)); ++px)
            iSum += water.levels[size_t(py) * size_t(water.nPatchesX) + size_t(px)];
    if (n == 1) return float(iSum) * 0.01f;
    // The divisor is the full block even where the loops were cut at the map's edge, so patches
    // off the map count as dry.
    return float(iSum) * 0.01f / float(n * n);
}

} // namespace GFX
