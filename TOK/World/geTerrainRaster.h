#pragma once
// The triangle rasteriser behind surface stamping: one process-wide table
// of column spans per cell row, filled edge by edge and then walked row by
// row. Rows and columns are in cells of the grid being stamped (200 units
// for vertices and tiles, 50 for passability cells). Cells left of or above
// the origin and rows past the table are never touched. The table is shared,
// so rasterisations run one at a time (the game lock).
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace TOK {

inline constexpr int32_t kRasterRows = 8192;
inline constexpr int32_t kRasterNoMinCol = 8192;
inline constexpr int32_t kRasterNoMaxCol = -1;

struct RasterRowSpan {
    int32_t minCol = kRasterNoMinCol;
    int32_t maxCol = kRasterNoMaxCol;
};

// A row of the table; the row must lie in 0..kRasterRows - 1.
const RasterRowSpan& GetRasterRowSpan(int32_t iRow);
// Empties every row, for tests.
void ResetRasterRowSpans();
// Empties the rows r0..r1 that lie in the table.
void ResetRasterRows(int64_t r0, int64_t r1);
// Widens the row's span by the column; rows outside the table are ignored.
void AddRowSpanX(int64_t iRow, int64_t iCol);
// Adds the columns of every cell row that the segment a-b passes through.
void RasterizeEdge(const BAS::Point& a, const BAS::Point& b, int32_t iCell);
// The same for points that may lie past 32 bits (moved corners).
void RasterizeEdge(int64_t ax, int64_t ay, int64_t bx, int64_t by, int32_t iCell);

// Calls fn(row, firstCol, lastCol) for every filled row of r0..r1, the span
// clipped to the grid's nCols x nRows cells.
template <class Fn>
void ForEachRasterSpan(int64_t r0, int64_t r1, int32_t nCols, int32_t nRows, Fn fn)
{
    int64_t iFirst = r0 < 0 ? 0 : r0;
    int64_t iLast = r1;
    if (iLast > nRows - 1) iLast = nRows - 1;
    if (iLast > kRasterRows - 1) iLast = kRasterRows - 1;
    for (int64_t r = iFirst; r <= iLast; ++r) {
        const RasterRowSpan& span = GetRasterRowSpan(static_cast<int32_t>(r));
        if (span.minCol == kRasterNoMinCol) continue;
        int32_t c1 = span.maxCol == kRasterNoMaxCol ? span.minCol : span.maxCol;
        int32_t c0 = span.minCol < 0 ? 0 : span.minCol;
        if (c1 > nCols - 1) c1 = nCols - 1;
        if (c0 <= c1) fn(static_cast<int32_t>(r), c0, c1);
    }
}

// Floor division, so that coordinates left of the origin fall in negative
// cells instead of cell 0.
constexpr int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace TOK
