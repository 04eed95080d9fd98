#pragma once
// One bit per tile over a rectangle of tiles, with a fixed answer for tiles
// outside it, and the breadth-first flood that marks the tiles a walker can
// reach from a point when only impassable cells stop it.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"

namespace TOK {

class Terrain;

struct PathBitGrid {
    std::vector<uint8_t> m_bits;
    BAS::Point m_origin;
    BAS::Point m_size;
    int32_t m_iRowBytes = 0;
    int32_t m_iHeight = 0;
    int32_t m_iDepth = 0;
    bool m_bOutside = false;
};

// A rectangle without extent holds no tile.
void InitPathBitGrid(PathBitGrid& grid, const BAS::Point& origin, const BAS::Point& size, bool bOutside);
bool SetPathBitGridCell(PathBitGrid& grid, int32_t x, int32_t y);
bool TestPathBitGridCell(const PathBitGrid& grid, int32_t x, int32_t y);

void MarkReachable(const Terrain& terrain, const BAS::Point& start, PathBitGrid& grid);
// The point nearest to `to`, stepping back toward `from` 50 units at a time,
// whose tile is marked; `from` when none is.
BAS::Point PullBackToReachable(const BAS::Point& from, const BAS::Point& to, const PathBitGrid& grid);

} // namespace TOK
