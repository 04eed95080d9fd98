#pragma once
// Tiles of the grid pathfinding: one passability cell each, 50 world units
// square, addressed by column and row. The invalid tile (-1, -1) stands for
// no tile, as the invalid point does for no point.
#include <cstdint>

#include "BAS/Core/crPoint.h"
#include "TOK/World/geTerrain.h"

namespace TOK {

struct Tile {
    int32_t x;
    int32_t y;
    constexpr bool operator==(const Tile&) const = default;
    constexpr bool operator<(const Tile& o) const { return x != o.x ? x < o.x : y < o.y; }
};

inline constexpr Tile kInvalidTile{-1, -1};

Tile WorldToTile(const BAS::Point& point);
BAS::Point TileToWorld(const Tile& tile);

inline bool IsTileInGrid(const Terrain& terrain, const Tile& tile)
{
    return tile.x >= 0 && tile.y >= 0 && tile.x < terrain.m_nCellsX && tile.y < terrain.m_nCellsY;
}

// The passability at the tile's centre shares a bit with the mask; a tile off
// the grid answers for the nearest border tile.
inline bool IsTileBlocked(const Terrain& terrain, uint8_t uBlockMask, const Tile& tile)
{
    if (IsTileInGrid(terrain, tile)) return (terrain.PassBits(tile.x, tile.y) & uBlockMask) != 0;
    return (GetPassability(terrain, TileToWorld(tile)) & uBlockMask) != 0;
}

// Chebyshev distance, the number of steps of a grid line between the tiles.
inline int64_t TileDistance(const Tile& a, const Tile& b)
{
    int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    return dx > dy ? dx : dy;
}

} // namespace TOK
