// Small terrains for the grid tests: heights and water given row by row.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "TOK/World/geTerrain.h"

// Values fill a grid from its first cell and the rest keeps what Resize left there, so a list may
// be shorter than its grid but must not be longer.
inline void FillGrid(std::vector<uint16_t>& grid, std::initializer_list<uint16_t> values)
{
    size_t k = 0;
    for (uint16_t v : values)
        grid[k++] = v;
}

inline TOK::Terrain MakeTerrain(int32_t nVertsX, int32_t nVertsY, std::initializer_list<uint16_t> heights = {},
                                std::initializer_list<uint16_t> water = {})
{
    TOK::Terrain terrain;
    terrain.Resize(nVertsX, nVertsY);
    FillGrid(terrain.m_pHeight, heights);
    FillGrid(terrain.m_pWater, water);
    // Copied after the fill, so the visible heights start equal to the ground just given.
    terrain.m_pVisibleHeight = terrain.m_pHeight;
    return terrain;
}
