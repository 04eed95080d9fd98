/*
 * Reads heights and wetness from the terrain grid with clamped coordinates and turns them into the
 * bytes that vertex streams store.
 */
#include "GFX/Terrain/trPatchSamples.h"

#include <algorithm>
#include <cmath>

#include "BAS/Core/crMath.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

// Both sides are clamped, so -1 reads column 0. The grid needs at least one vertex on each axis,
// or the clamp's bounds would cross.
size_t ClampedIndex(const TOK::Terrain& terrain, int32_t x, int32_t y)
{
    x = std::clamp(x, 0, terrain.m_nVertsX - 1);
    y = std::clamp(y, 0, terrain.m_nVertsY - 1);
    return size_t(y) * size_t(terrain.m_nVertsX) + size_t(x);
}

} // namespace

uint8_t SaturateByte(float fValue)
{
    // NaN would pass through the clamp, and converting it to an integer is undefined.
    if (std::isnan(fValue)) return 0;
    return uint8_t(std::clamp(std::nearbyint(fValue), 0.0f, 255.0f));
}

uint16_t VisibleHeightAt(const TOK::Terrain& terrain, int32_t x, int32_t y)
{
    return terrain.m_pVisibleHeight[ClampedIndex(terrain, x, y)];
}

uint16_t WaterHeightAt(const TOK::Terrain& terrain, int32_t x, int32_t y)
{
    return terrain.m_pWater[ClampedIndex(terrain, x, y)];
}

bool IsWetVertex(const TOK::Terrain& terrain, int32_t x, int32_t y)
{
    const size_t i = ClampedIndex(terrain, x, y);
    // Water level with the ground counts as dry.
    return terrain.m_pWater[i] > terrain.m_pVisibleHeight[i];
}

NormalBytes VertexNormalBytes(const TOK::Terrain& terrain, int32_t x, int32_t y)
{
    // Clamping before the neighbours are taken keeps the slope at the edge: x = 64 on a 64-wide
    // grid compares columns 62 and 63, not 63 with itself.
    x = std::clamp(x, 0, terrain.m_nVertsX - 1);
    y = std::clamp(y, 0, terrain.m_nVertsY - 1);
    const float fLeft = VisibleHeightAt(terrain, x - 1, y), fRight = VisibleHeightAt(terrain, x + 1, y);
    const float fUp = VisibleHeightAt(terrain, x, y - 1), fDown = VisibleHeightAt(terrain, x, y + 1);
    const float dx = (fLeft - fRight) * 0.01f, dy = (fUp - fDown) * 0.01f;
    // The 4 is the square of the normal's fixed z of 2. On flat ground k is about 0.5, which gives
    // bytes 128, 128 and 255.
    const float k = BAS::FastInvSqrt(dx * dx + dy * dy + 4.0f);
    return {SaturateByte((k * dx + 1.0f) * 127.5f), SaturateByte((k * dy + 1.0f) * 127.5f),
            SaturateByte((2.0f * k + 1.0f) * 127.5f)};
}

// For 5 it steps 1, 2, 4, 8. Comparing in 64 bits lets the loop end at 2^31 for the largest
// inputs.
uint32_t PowerOfTwoAtLeast(int32_t v)
{
    uint32_t p = 1;
    while (int64_t(p) < v) p <<= 1;
    return p;
}

} // namespace GFX
