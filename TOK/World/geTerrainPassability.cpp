// The derived passability bits: the outer ring of cells is always blocked;
// an inner cell is blocked by deep water or by a steep tile, and is marked
// not-deep-water otherwise. Object surfaces are stamped over this afterwards.
#include <algorithm>
#include <cstdlib>

#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainPassLimits.h"

namespace TOK {

namespace {

// Starts one cell early as a margin: 120 gives (120 - 50) / 50 = 1, though 120 lies in cell 2. The
// 64-bit arithmetic keeps coordinates near the 32-bit limits from overflowing.
int32_t CellBelow(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>((v - kPassCellSize) / kPassCellSize, INT32_MIN, INT32_MAX));
}

// An exclusive end: 120 gives 170 / 50 = 3, so cell 2 is the last one updated.
int32_t CellAbove(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>((v + kPassCellSize) / kPassCellSize, INT32_MIN, INT32_MAX));
}

} // namespace

void Terrain::UpdateSlopePassability(const BAS::Box& box)
{
    const PassabilityLimits& limits = GetPassabilityLimits();
    int32_t x0 = CellBelow(box.min.x), x1 = CellAbove(box.max.x);
    int32_t y0 = CellBelow(box.min.y), y1 = CellAbove(box.max.y);
    if (x0 > x1 || y0 > y1)
        return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_nCellsX);
    y1 = std::min(y1, m_nCellsY);

    auto blockColumn = [&](int32_t i) {
        for (int32_t j = y0; j < y1; ++j)
            SetPassBits(i, j, PassBits(i, j) | kPassBlocked);
    };
    auto blockRow = [&](int32_t j) {
        for (int32_t i = x0; i < x1; ++i)
            SetPassBits(i, j, PassBits(i, j) | kPassBlocked);
    };
    // The columns go first, while y0 and y1 may still include the outer rows, so the corners are
    // blocked here; the row passes then run over the trimmed x range.
    if (x0 < 1) {
        blockColumn(0);
        x0 = 1;
    }
    if (x1 > m_nCellsX - 1) {
        x1 = m_nCellsX - 1;
        blockColumn(m_nCellsX - 1);
    }
    if (y0 < 1) {
        blockRow(0);
        y0 = 1;
    }
    if (y1 > m_nCellsY - 1) {
        y1 = m_nCellsY - 1;
        blockRow(m_nCellsY - 1);
    }

    size_t uStride = static_cast<size_t>(m_nVertsX);
    for (int32_t j = y0; j < y1; ++j)
        for (int32_t i = x0; i < x1; ++i) {
            // Four cells span a tile, so cell (5, 9) uses vertex (1, 2). Trimming the outer ring
            // keeps the right and lower neighbours inside the grid.
            size_t v = static_cast<size_t>(j / 4) * uStride + static_cast<size_t>(i / 4);
            int32_t h = m_pHeight[v];
            // Heights 500, 560 to the right and 390 below give max(60, 110) = 110, which blocks at
            // a limit of 100.
            int32_t d = std::max(std::abs(m_pHeight[v + 1] - h), std::abs(m_pHeight[v + uStride] - h));
            BAS::Point p(i * kPassCellSize, j * kPassCellSize);
            int32_t iDepth = int32_t(SampleHeightGrid(p, *this, m_pWater)) - int32_t(SampleHeightGrid(p, *this, m_pHeight));
            uint8_t uBits = iDepth > limits.iWaterDepth ? kPassBlocked : kPassNotDeepWater;
            if (d > limits.iSlopeLimit)
                uBits |= kPassBlocked;
            SetPassBits(i, j, uBits);
        }
}

} // namespace TOK
