/*
 * Keeps a pyramid of water flags over the terrain and answers whether a box touches water. An
 * update clears a rectangle of the finest level, marks it again from the vertices and then carries
 * the change up through the coarser levels, in that order, as each step reads what the one before
 * it wrote. Queries read only the pyramid, so after construction they report no water until an
 * update has run.
 */
#include "GFX/Terrain/trWaterMask.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

constexpr int32_t kTile = TOK::kTileSize;

int32_t CellsFor(int32_t nWorldSize)
{
    if (nWorldSize <= 0) return 0;
    // Rounded up to whole cells, then to a power of two so that halving per level stays exact
    // until one cell is left: a size of 4001 needs 6 cells and gets 8.
    const uint32_t uCells = static_cast<uint32_t>((int64_t{nWorldSize} + TerrainWaterMask::kCellSize - 1) /
                                                  TerrainWaterMask::kCellSize);
    return static_cast<int32_t>(std::bit_ceil(uCells));
}

// Plain division truncates toward zero and would put -1 in cell 0; this gives -1, and CeilDiv(1,
// 800) gives 1. The divisor must be positive.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// The largest power of two that x is a multiple of and that fits before end.
int32_t AlignedBlock(int32_t x, int32_t end)
{
    // x & -x is the lowest set bit, the largest power of two dividing x. Zero has none and starts
    // from 2^30. The range 3 to 8 is cut into a block of 1 at 3 and one of 4 at 4. Callers keep x
    // below end, so the result is at least 1.
    int32_t s = x == 0 ? int32_t{1} << 30 : (x & -x);
    while (x + s > end) s >>= 1;
    return s;
}

} // namespace

TerrainWaterMask::TerrainWaterMask(const TOK::Terrain& terrain)
    : m_nWidth(CellsFor(terrain.m_nSizeX)), m_nHeight(CellsFor(terrain.m_nSizeY))
{
    for (int32_t k = 0; k < kLevels; ++k) {
        Level& level = m_levels[k];
        // An oblong mask runs out of rows before the last level: one row stays.
        level.nWidth = m_nWidth ? std::max(m_nWidth >> k, 1) : 0;
        level.nHeight = m_nHeight ? std::max(m_nHeight >> k, 1) : 0;
        level.cells.assign(static_cast<size_t>(level.nWidth) * static_cast<size_t>(level.nHeight), 0);
    }
}

bool TerrainWaterMask::Cell(int32_t iLevel, int32_t x, int32_t y) const
{
    // The coordinates are not checked: they must lie within this level's own size, not the finest
    // level's.
    const Level& level = m_levels[iLevel];
    return level.cells[static_cast<size_t>(y) * static_cast<size_t>(level.nWidth) + static_cast<size_t>(x)] != 0;
}

void TerrainWaterMask::Update(const TOK::Terrain& terrain, const BAS::Box& box)
{
    if (!m_nWidth || !m_nHeight) return;
    const int64_t minX = std::clamp<int64_t>(box.min.x, 0, terrain.m_nSizeX);
    const int64_t minY = std::clamp<int64_t>(box.min.y, 0, terrain.m_nSizeY);
    // Using the clamped minimum as the lower bound turns an inverted box into an empty span.
    const int64_t maxX = std::clamp<int64_t>(box.max.x, minX, terrain.m_nSizeX);
    const int64_t maxY = std::clamp<int64_t>(box.max.y, minY, terrain.m_nSizeY);
    // The vertices under the box, ends included, mark the cells up to a
    // tile beyond them.
    const int64_t vx0 = minX / kTile, vy0 = minY / kTile;
    const int64_t vx1 = (maxX + kTile - 1) / kTile, vy1 = (maxY + kTile - 1) / kTile;
    // With 200-unit tiles, a box from x = 1000 to 1400 covers vertices 5 to 7. One tile further
    // each way is 800 to 1600, so cells 1 and 2 are redone and cx1 is 3.
    const auto cx0 = static_cast<int32_t>(std::max<int64_t>(vx0 - 1, 0) * kTile / kCellSize);
    const auto cy0 = static_cast<int32_t>(std::max<int64_t>(vy0 - 1, 0) * kTile / kCellSize);
    const auto cx1 = static_cast<int32_t>(std::min<int64_t>((vx1 + 1) * kTile / kCellSize + 1, m_nWidth));
    const auto cy1 = static_cast<int32_t>(std::min<int64_t>((vy1 + 1) * kTile / kCellSize + 1, m_nHeight));
    if (cx0 >= cx1 || cy0 >= cy1) return;
    Level& base = m_levels[0];
    // Marking only ever sets cells, so water that has gone disappears only through this clearing.
    for (int32_t y = cy0; y < cy1; ++y)
        std::fill_n(base.cells.begin() + static_cast<std::ptrdiff_t>(y) * base.nWidth + cx0, cx1 - cx0, uint8_t{0});
    MarkWetVertices(terrain, cx0, cy0, cx1, cy1);
    RebuildLevels(cx0, cy0, cx1, cy1);
}

// Every wet vertex that can reach the cells, not only those under the box:
// the cells were cleared whole, and a vertex beside the box marks them too.
void TerrainWaterMask::MarkWetVertices(const TOK::Terrain& terrain, int32_t cx0, int32_t cy0, int32_t cx1,
                                       int32_t cy1)
{
    // The map's vertex range as a build over the whole map takes it.
    const int32_t nLastX = (terrain.m_nSizeX + kTile - 1) / kTile - 1;
    const int32_t nLastY = (terrain.m_nSizeY + kTile - 1) / kTile - 1;
    constexpr int32_t kVertsPerCell = kCellSize / kTile;
    // One vertex more on each side, because a vertex marks points a tile away: cells 1 and 2 take
    // vertices 3 to 12.
    const int32_t vx0 = std::max(cx0 * kVertsPerCell - 1, 0), vx1 = std::min(cx1 * kVertsPerCell + 1, nLastX + 1);
    const int32_t vy0 = std::max(cy0 * kVertsPerCell - 1, 0), vy1 = std::min(cy1 * kVertsPerCell + 1, nLastY + 1);
    Level& base = m_levels[0];
    for (int32_t vy = vy0; vy < vy1; ++vy) {
        const size_t uRow = static_cast<size_t>(vy) * static_cast<size_t>(terrain.m_nVertsX);
        for (int32_t vx = vx0; vx < vx1; ++vx) {
            // Water level with the ground counts as dry. The row stride is the stored vertex
            // count, which is separate from the range derived from the map's size.
            if (terrain.m_pWater[uRow + vx] <= terrain.m_pVisibleHeight[uRow + vx]) continue;
            for (int32_t dy : {-1, 1}) {
                if ((dy < 0 && vy == 0) || (dy > 0 && vy >= nLastY)) continue;
                // The neighbouring point picks the cell: vertex 4, at 800 units on a cell
                // boundary, marks cells 0 and 1, while vertex 5 marks only cell 1.
                const int32_t y = (vy + dy) * kTile / kCellSize;
                if (y < cy0 || y >= cy1) continue;
                for (int32_t dx : {-1, 1}) {
                    if ((dx < 0 && vx == 0) || (dx > 0 && vx >= nLastX)) continue;
                    const int32_t x = (vx + dx) * kTile / kCellSize;
                    // Cells outside the rectangle were not cleared and keep their value.
                    if (x >= cx0 && x < cx1) base.cells[static_cast<size_t>(y) * base.nWidth + x] = 1;
                }
            }
        }
    }
}

// A coarse cell is rebuilt from all four cells below it, so cells beside an
// odd-aligned range keep counting.
void TerrainWaterMask::RebuildLevels(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    for (int32_t k = 0; k + 1 < kLevels; ++k) {
        const Level& src = m_levels[k];
        Level& dst = m_levels[k + 1];
        // The range widens outward as it halves: cells 1 and 2 of one level, held as 1 to 3,
        // become 0 to 2 on the next.
        x0 /= 2, y0 /= 2;
        x1 = std::min((x1 + 1) / 2, dst.nWidth), y1 = std::min((y1 + 1) / 2, dst.nHeight);
        for (int32_t y = y0; y < y1; ++y) {
            // Where the level below is down to one row there is no second row to read; the columns
            // are held the same way.
            const int32_t sy1 = std::min(2 * y + 2, src.nHeight);
            for (int32_t x = x0; x < x1; ++x) {
                const int32_t sx1 = std::min(2 * x + 2, src.nWidth);
                uint8_t uAny = 0;
                for (int32_t sy = 2 * y; sy < sy1; ++sy)
                    for (int32_t sx = 2 * x; sx < sx1; ++sx) uAny |= src.cells[static_cast<size_t>(sy) * src.nWidth + sx];
                dst.cells[static_cast<size_t>(y) * dst.nWidth + x] = uAny;
            }
        }
    }
}

bool TerrainWaterMask::AnySet(int32_t iLevel, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const
{
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            if (Cell(iLevel, x, y)) return true;
    return false;
}

bool TerrainWaterMask::HasWater(const BAS::Box& box) const
{
    // A box wholly off the map leaves an empty range after the clamping, so the loops do not run
    // and the answer is false.
    const auto x0 = static_cast<int32_t>(std::max<int64_t>(FloorDiv(box.min.x, kCellSize), 0));
    const auto y0 = static_cast<int32_t>(std::max<int64_t>(FloorDiv(box.min.y, kCellSize), 0));
    const auto x1 = static_cast<int32_t>(std::min<int64_t>(CeilDiv(box.max.x, kCellSize), m_nWidth));
    const auto y1 = static_cast<int32_t>(std::min<int64_t>(CeilDiv(box.max.y, kCellSize), m_nHeight));
    for (int32_t y = y0; y < y1;) {
        const int32_t sy = AlignedBlock(y, y1);
        for (int32_t x = x0; x < x1;) {
            const int32_t sx = AlignedBlock(x, x1);
            // The level follows the block's shorter side, so both shifts are exact: 4 x 8 cells
            // are read at level 2 as 1 x 2. The cap is the coarsest level, where a block of 256 x
            // 256 still takes up to 16 reads.
            const int32_t k = std::min(std::countr_zero(static_cast<uint32_t>(std::min(sx, sy))), kLevels - 1);
            if (AnySet(k, x >> k, y >> k, (x + sx) >> k, (y + sy) >> k)) return true;
            x += sx;
        }
        y += sy;
    }
    return false;
}

} // namespace GFX
