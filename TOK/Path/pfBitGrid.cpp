/*
 * Keeps a rectangle of tiles as packed bits and floods it with the tiles reachable from a point.
 * Reads and writes both go through Locate, which alone turns a tile into a byte and a bit mask, so
 * setting a tile outside the rectangle fails while testing one gives the grid's fixed answer.
 * MarkReachable adds marks to a grid that InitPathBitGrid has sized, and PullBackToReachable looks
 * for marked tiles along a line.
 */
#include "TOK/Path/pfBitGrid.h"

#include "BAS/Core/crIntWrap.h"
#include "TOK/World/geTerrain.h"
#include "TOK/Path/pfTile.h"

namespace TOK {

namespace {

// The byte and bit of a tile, or false outside the rectangle.
bool Locate(const PathBitGrid& grid, int32_t x, int32_t y, size_t& uByte, uint8_t& uBit)
{
    // Subtracting in 64 bits keeps coordinates that lie far apart from overflowing.
    const int64_t lx = int64_t(x) - grid.m_origin.x, ly = int64_t(y) - grid.m_origin.y;
    if (lx < 0 || ly < 0 || lx >= grid.m_size.x || ly >= grid.m_size.y) return false;
    // With the origin at 0 and rows of 3 bytes, tile (10, 2) is byte 2 * 3 + 1 = 7 with mask 1 <<
    // 2 = 4.
    uByte = static_cast<size_t>(ly) * static_cast<size_t>(grid.m_iRowBytes) + static_cast<size_t>(lx / 8);
    uBit = uint8_t(1u << (lx % 8));
    return true;
}

bool IsImpassable(const Terrain& terrain, const Tile& tile)
{
    return !IsTileInGrid(terrain, tile) || (terrain.PassBits(tile.x, tile.y) & kPassBlocked) != 0;
}

} // namespace

void InitPathBitGrid(PathBitGrid& grid, const BAS::Point& origin, const BAS::Point& size, bool bOutside)
{
    grid.m_origin = origin;
    grid.m_size = size;
    // One byte is spare when the width is a multiple of 8: a width of 15 gives 2 bytes, 16 gives
    // 3.
    grid.m_iRowBytes = size.x / 8 + 1;
    grid.m_iHeight = size.y;
    grid.m_iDepth = size.z;
    grid.m_bOutside = bOutside;
    const bool bHasTiles = size.x > 0 && size.y > 0;
    grid.m_bits.assign(bHasTiles ? static_cast<size_t>(grid.m_iRowBytes) * static_cast<size_t>(size.y) : 0, 0);
}

bool SetPathBitGridCell(PathBitGrid& grid, int32_t x, int32_t y)
{
    size_t uByte;
    uint8_t uBit;
    if (!Locate(grid, x, y, uByte, uBit)) return false;
    grid.m_bits[uByte] |= uBit;
    return true;
}

bool TestPathBitGridCell(const PathBitGrid& grid, int32_t x, int32_t y)
{
    size_t uByte;
    uint8_t uBit;
    if (!Locate(grid, x, y, uByte, uBit)) return grid.m_bOutside;
    return (grid.m_bits[uByte] & uBit) != 0;
}

void MarkReachable(const Terrain& terrain, const BAS::Point& start, PathBitGrid& grid)
{
    PathBitGrid visited;
    // Tiles outside the rectangle test as visited, so the flood cannot step out of it.
    InitPathBitGrid(visited, grid.m_origin, grid.m_size, true);
    const Tile first{start.x / kPassCellSize, start.y / kPassCellSize};
    if (IsImpassable(terrain, first)) return;
    // Each tile enters the queue at most once, so a plain array with a read
    // position serves as the queue.
    std::vector<Tile> queue{first};
    SetPathBitGridCell(visited, first.x, first.y);
    static constexpr int32_t kDx[4] = {0, 1, 0, -1};
    static constexpr int32_t kDy[4] = {-1, 0, 1, 0};
    for (size_t uHead = 0; uHead < queue.size(); ++uHead) {
        const Tile tile = queue[uHead];
        SetPathBitGridCell(grid, tile.x, tile.y);
        for (int32_t d = 0; d < 4; ++d) {
            const Tile next{tile.x + kDx[d], tile.y + kDy[d]};
            if (TestPathBitGridCell(visited, next.x, next.y)) continue;
            if (!IsImpassable(terrain, next)) queue.push_back(next);
            // Impassable tiles are marked too, so that the terrain is asked about each of them
            // only once.
            SetPathBitGridCell(visited, next.x, next.y);
        }
    }
}

BAS::Point PullBackToReachable(const BAS::Point& from, const BAS::Point& to, const PathBitGrid& grid)
{
    const BAS::Point d = to - from;
    for (int32_t iLength = d.Len();; iLength = BAS::Sub32(iLength, kPassCellSize)) {
        BAS::Point step = d;
        step.SetLen(iLength);
        const BAS::Point candidate = from + step;
        if (TestPathBitGridCell(grid, candidate.x / kPassCellSize, candidate.y / kPassCellSize)) return candidate;
        // A distance of 120 tries 120, 70 and 20, then gives up; from is returned without a test
        // of its own.
        if (iLength - kPassCellSize <= 0) return from;
    }
}

} // namespace TOK
