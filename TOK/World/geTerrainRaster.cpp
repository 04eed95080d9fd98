// Span table and edge walk. The crossing of an edge with a row boundary is
// computed from the edge's start for every boundary, so only the rows inside
// the table are visited however long the edge is; the products may pass 64
// bits for corners far off the map, hence the 128-bit arithmetic.
#include "TOK/World/geTerrainRaster.h"

#include <algorithm>
#include <array>

namespace TOK {

namespace {

// Constant-initialised: no guard on the hot path.
std::array<RasterRowSpan, kRasterRows> s_rows;

std::array<RasterRowSpan, kRasterRows>& Table()
{
    return s_rows;
}

__extension__ typedef __int128 Int128;

bool FitsInt32(int64_t v)
{
    return v >= INT32_MIN && v <= INT32_MAX;
}

[[gnu::noinline]] int64_t WideCrossingX(int64_t ax, int64_t dx, int64_t dy, int64_t iRise)
{
    Int128 x = Int128(dx) * Int128(iRise) / Int128(dy) + Int128(ax);
    return static_cast<int64_t>(std::clamp<Int128>(x, INT64_MIN / 2, INT64_MAX / 2));
}

// Where one edge crosses row boundaries: x = ax + dx (y - ay) / dy, the
// quotient truncated as C does. A division per row costs more than the rest
// of the row's work, so map-sized products take the quotient from the
// reciprocal and correct it by one; larger ones divide in 64 bits, and in
// 128 only when the product could overflow.
class EdgeCrossing {
public:
    EdgeCrossing(int64_t ax, int64_t ay, int64_t dx, int64_t dy)
        : m_ax(ax), m_ay(ay), m_dx(dx), m_dy(dy), m_uDivisor(uint64_t(dy < 0 ? -dy : dy)),
          m_fReciprocal(1.0 / static_cast<double>(m_uDivisor))
    {
    }

    int64_t At(int64_t y) const
    {
        const int64_t iRise = y - m_ay;
        if (!FitsInt32(m_dx) || !FitsInt32(iRise)) [[unlikely]]
            return WideCrossingX(m_ax, m_dx, m_dy, iRise);
        const int64_t iProduct = m_dx * iRise;
        const uint64_t uProduct = uint64_t(iProduct < 0 ? -iProduct : iProduct);
        if (uProduct >= kReciprocalLimit) [[unlikely]]
            return iProduct / m_dy + m_ax;
        uint64_t q = static_cast<uint64_t>(static_cast<double>(uProduct) * m_fReciprocal);
        const int64_t iRest = int64_t(uProduct) - int64_t(q * m_uDivisor);
        if (iRest < 0)
            --q;
        else if (iRest >= int64_t(m_uDivisor))
            ++q;
        return ((iProduct < 0) != (m_dy < 0) ? -int64_t(q) : int64_t(q)) + m_ax;
    }

private:
    // Below it the reciprocal's quotient is off by at most one.
    static constexpr uint64_t kReciprocalLimit = uint64_t(1) << 40;

    int64_t m_ax, m_ay, m_dx, m_dy;
    uint64_t m_uDivisor;
    double m_fReciprocal;
};

[[gnu::always_inline]] inline void AddSpanColumn(int64_t iRow, int64_t iCol)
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
    AddSpanColumn(iRow, iCol);
}

void RasterizeEdge(const BAS::Point& a, const BAS::Point& b, int32_t iCell)
{
    RasterizeEdge(a.x, a.y, b.x, b.y, iCell);
}

namespace {

// The cell size as a constant for the grids' own cells, so that the many
// divisions by it compile to multiplications.
template <int32_t kSize>
struct FixedCell {
    static constexpr int64_t Size() { return kSize; }
    static constexpr int64_t Of(int64_t v) { return FloorDiv(v, kSize); }
};

struct AnyCell {
    int64_t iSize;
    int64_t Size() const { return iSize; }
    int64_t Of(int64_t v) const { return FloorDiv(v, iSize); }
};

template <class Cell>
void WalkEdge(int64_t ax, int64_t ay, int64_t bx, int64_t by, Cell cell)
{
    const int64_t rowA = cell.Of(ay), rowB = cell.Of(by);
    auto add = [&](int64_t r, int64_t x0, int64_t x1) {
        AddSpanColumn(r, cell.Of(x0));
        AddSpanColumn(r, cell.Of(x1));
    };
    if (rowA == rowB) {
        add(rowA, ax, bx);
        return;
    }
    const int64_t dir = ay < by ? 1 : -1;
    const int64_t dx = bx - ax, dy = by - ay;
    // The boundary through which the edge leaves row r.
    auto leaving = [&](int64_t r) { return dir > 0 ? (r + 1) * cell.Size() : r * cell.Size(); };
    const EdgeCrossing edge(ax, ay, dx, dy);
    auto crossing = [&](int64_t y) { return edge.At(y); };
    add(rowA, ax, crossing(leaving(rowA)));
    add(rowB, crossing(leaving(rowB - dir)), bx);
    // The middle rows inside the table, in the edge's direction, so that
    // each boundary's crossing is computed once.
    int64_t first = rowA + dir, last = rowB - dir;
    if (dir > 0) {
        first = std::max<int64_t>(first, 0);
        last = std::min<int64_t>(last, kRasterRows - 1);
        if (first > last) return;
    } else {
        first = std::min<int64_t>(first, kRasterRows - 1);
        last = std::max<int64_t>(last, 0);
        if (first < last) return;
    }
    int64_t xEnter = crossing(leaving(first - dir));
    for (int64_t r = first;; r += dir) {
        const int64_t xLeave = crossing(leaving(r));
        add(r, xEnter, xLeave);
        if (r == last) break;
        xEnter = xLeave;
    }
}

} // namespace

void RasterizeEdge(int64_t ax, int64_t ay, int64_t bx, int64_t by, int32_t iCell)
{
    if (iCell == 200) return WalkEdge(ax, ay, bx, by, FixedCell<200>());
    if (iCell == 50) return WalkEdge(ax, ay, bx, by, FixedCell<50>());
    WalkEdge(ax, ay, bx, by, AnyCell{iCell});
}

} // namespace TOK
