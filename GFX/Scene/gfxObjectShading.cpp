/*
 * Computes two shading inputs for an object from the values passed in, keeping no state between
 * calls. The fog function compares the object's lowest point with nearby water levels and, on a
 * hit, fills four floats with a linear fade and a density. The other function rates the light on a
 * slope against flat ground.
 */
#include "GFX/Scene/gfxObjectShading.h"

#include <algorithm>
#include <cmath>

#include "GFX/Scene/gfxPatchWaterLevels.h"

namespace GFX {

namespace {

constexpr int32_t kPatchUnits = 3200;
constexpr int32_t kNoBottom = 0x7FFFFFFF;

// Off the map an object takes the nearest patch's water.
int32_t PatchIndex(int32_t iUnits, int32_t nPatches) { return std::clamp(iUnits / kPatchUnits, 0, nPatches - 1); }

uint16_t LevelValue(const PatchWaterLevels& water, int32_t iColumn, int32_t iRow)
{
    return water.levels[size_t(iRow) * size_t(water.nPatchesX) + size_t(iColumn)];
}

int32_t LevelUnits(uint16_t uValue) { return int32_t(float(uValue) * 0.01f * 100.0f); }

} // namespace

bool ComputeObjectHeightFog(const PatchWaterLevels& water, const BAS::Point& p, int32_t iRadius, float fRadiusMetres,
                            float fThreshold, const HeightFogRange& range, float (&afFog)[4])
{
    // LevelValue indexes unchecked, so a table smaller than its grid is refused here.
    if (water.nPatchesX <= 0 || water.nPatchesY <= 0 ||
        water.levels.size() < size_t(water.nPatchesX) * size_t(water.nPatchesY))
        return false;
    // An unknown height or radius puts the bottom above any 16-bit level, so it never counts as in
    // fog.
    const int64_t iBottom = !p.HasZ() || iRadius == kNoBottom ? kNoBottom : int64_t(p.z) - iRadius;
    const int32_t iColumn = PatchIndex(p.x, water.nPatchesX), iRow = PatchIndex(p.y, water.nPatchesY);
    bool bInFog = false;
    if (fThreshold > fRadiusMetres) {
        bInFog = iBottom < LevelUnits(LevelValue(water, iColumn, iRow));
    } else {
        const int64_t r = iRadius;
        const auto clampUnits = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, INT32_MAX)); };
        // With x 5000 and radius 2000 the span is 3000 to 7000, so columns 0 to 2 are tested.
        const int32_t x0 = PatchIndex(clampUnits(p.x - r), water.nPatchesX);
        const int32_t x1 = PatchIndex(clampUnits(p.x + r), water.nPatchesX);
        const int32_t y0 = PatchIndex(clampUnits(p.y - r), water.nPatchesY);
        const int32_t y1 = PatchIndex(clampUnits(p.y + r), water.nPatchesY);
        for (int32_t y = y0; y <= y1 && !bInFog; ++y)
            for (int32_t x = x0; x <= x1 && !bInFog; ++x) bInFog = iBottom < LevelUnits(LevelValue(water, x, y));
    }
    if (!bInFog) return false;
    const float h = float(LevelValue(water, iColumn, iRow)) * 0.01f;
    const float A = range.fEnd + h - 30.0f, B = range.fStart + h - 30.0f;
    // A fog that starts where it ends has no depth to fade over.
    if (A == B) return false;
    // Slope and offset of a line worth 0.625 at A and 0.5 at B: A = 10 and B = 30 give -0.00625
    // and 0.6875.
    afFog[0] = -0.125f / (B - A);
    afFog[1] = 0.625f - (A * 0.125f) / (A - B);
    afFog[2] = 0.0f;
    afFog[3] = range.fDensity;
    return true;
}

float ComputeTerrainShading(const D3DXVECTOR3& normal, const D3DXVECTOR3& sunDirection)
{
    D3DXVECTOR3 n = normal, l{-sunDirection.x, -sunDirection.y, -sunDirection.z};
    D3DXVec3Normalize(&n, &n);
    D3DXVec3Normalize(&l, &l);
    if (!(l.z > 0.0f)) return 0.0f;
    // Flat ground gives 1, and a slope facing the sun more gives above 1: 2 when it faces it
    // squarely at l.z = 0.5.
    return std::max(0.0f, D3DXVec3Dot(&n, &l)) / l.z;
}

} // namespace GFX
