#pragma once
// A realm's heights for the terrain benchmarks: rolling ground with a little
// noise and lakes in a regular pattern.
#include <random>

#include "TOK/World/geTerrain.h"

inline void FillRollingGround(TOK::Terrain& terrain, int32_t iVerts, std::mt19937& rng)
{
    terrain.Resize(iVerts, iVerts);
    for (int32_t y = 0; y < iVerts; ++y)
        for (int32_t x = 0; x < iVerts; ++x) {
            const size_t i = size_t(y) * size_t(iVerts) + size_t(x);
            terrain.m_pVisibleHeight[i] = uint16_t(3000 + (x * 7 + y * 13) % 900 + rng() % 50);
            terrain.m_pWater[i] = (x / 40 + y / 40) % 5 == 0 ? uint16_t(3400) : 0;
        }
}
