// Span table and edge walk. The crossing of an edge with a row boundary is
// computed from the edge's start for every boundary, so only the rows inside
// the table are visited however long the edge is; the products may pass 64
// bits for corners far off the map, hence the 128-bit arithmetic.
#include "TOK/World/geTerrainRaster.h"

#include <algorithm>
#include <array>

namespace TOK {

namespace {

std::array<RasterRowSpan, kRasterRows>& Table()
{
    static std::array<RasterRowSpan, kRasterRows> s_rows;
    return s_rows;
}

__extension__ typedef __int128 Int128;

int64_t ColumnOf(int64_t x, int32_t iCell)
{
    return FloorDiv(x, iCell);
}

// x where the edge crosses the row boundary y, truncating as C does.
int64_t CrossingX(int64_t ax, int64_t ay, int64_t dx, int64_t dy, int64_t y)
{
    Int128 x = Int128(dx) * Int128(y - ay) / Int128(dy) + Int128(ax);
    return static_cast<int64_t>(std::clamp<Int128>(x, INT64_MIN / 2, INT64_MAX / 2));
}

} // namespace

const RasterRowSpan& GetRasterRowSpan(int32_t iRow)
{
    return Table()[static_cast<size_t>(iRow)];
}

void ResetRasterRowSpans()
{
    Table().fill(RasterRowSpan{});
}

void ResetRasterRows(int64_t r0, int64_t r1)
{
    r0 = std::max<int64_t>(r0, 0);
    r1 = std::min<int64_t>(r1, kRasterRows - 1);
    for (int64_t r = r0; r <= r1; ++r)
        Table()[static_cast<size_t>(r)] = RasterRowSpan{};
}

void AddRowSpanX(int64_t iRow, int64_t iCol)
{
    if (iRow < 0 || iRow >= kRasterRows) return;
    // Columns past either end of the table clip the same as its end columns.
    const int32_t c = static_cast<int32_t>(std::clamp<int64_t>(iCol, -1, kRasterNoMinCol - 1));
    RasterRowSpan& span = Table()[static_cast<size_t>(iRow)];
    if (c <= span.minCol) {
        if (span.maxCol == kRasterNoMaxCol && span.minCol != kRasterNoMinCol) span.maxCol = span.minCol;
        span.minCol = c;
    } else if (c > span.maxCol) {
        span.maxCol = c;
    }
}

void RasterizeEdge(const BAS::Point& a, const BAS::Point& b, int32_t iCell)
{
    RasterizeEdge(a.x, a.y, b.x, b.y, iCell);
}

void RasterizeEdge(int64_t ax, int64_t ay, int64_t bx, int64_t by, int32_t iCell)
{
    const int64_t rowA = FloorDiv(ay, iCell), rowB = FloorDiv(by, iCell);
    auto add = [&](int64_t r, int64_t x0, int64_t x1) {
        AddRowSpanX(r, ColumnOf(x0, iCell));
        AddRowSpanX(r, ColumnOf(x1, iCell));
    };
    if (rowA == rowB) {
        add(rowA, ax, bx);
        return;
    }
    const int64_t dir = ay < by ? 1 : -1;
    const int64_t dx = bx - ax, dy = by - ay;
    // The boundary through which the edge leaves row r.
    auto leaving = [&](int64_t r) { return dir > 0 ? (r + 1) * iCell : r * iCell; };
    auto crossing = [&](int64_t y) { return CrossingX(ax, ay, dx, dy, y); };
    add(rowA, ax, crossing(leaving(rowA)));
    add(rowB, crossing(leaving(rowB - dir)), bx);
    // Middle rows, only those inside the table.
    int64_t lo = std::min(rowA, rowB) + 1, hi = std::max(rowA, rowB) - 1;
    lo = std::max<int64_t>(lo, 0);
    hi = std::min<int64_t>(hi, kRasterRows - 1);
    for (int64_t r = lo; r <= hi; ++r)
        add(r, crossing(leaving(r - dir)), crossing(leaving(r)));
}

} // namespace TOK
