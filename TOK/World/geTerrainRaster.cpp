// Span table and edge walk. Only the rows inside the table are visited
// however long the edge is: the walk starts at the first of them with one
// exact division (in 128 bits where corners far off the map need it) and
// then steps from boundary to boundary by adding a quotient and a
// remainder, so a row costs no division.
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

__extension__ typedef unsigned __int128 UInt128;

uint64_t Magnitude(int64_t v)
{
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// Where an edge crosses successive row boundaries: x = ax + dx (y - ay) / dy
// truncated as C does. Between its ends (y - ay) has the sign of dy, so the
// quotient is the sign of dx times |dx| |y - ay| div |dy|, which grows by a
// fixed quotient and remainder per boundary.
class BoundaryCrossings {
public:
    // Starts at the boundary y; iStep is the distance between boundaries.
    BoundaryCrossings(int64_t ax, int64_t ay, int64_t dx, int64_t dy, int64_t y, int64_t iStep)
        : m_ax(ax), m_bNegative(dx < 0), m_uDivisor(Magnitude(dy))
    {
        const uint64_t uRun = Magnitude(dx);
        DivideProduct(uRun, Magnitude(y - ay), m_uQuotient, m_uRest);
        DivideProduct(uRun, Magnitude(iStep), m_uStepQuotient, m_uStepRest);
    }

    int64_t Current() const
    {
        const int64_t q = static_cast<int64_t>(m_uQuotient);
        return m_ax + (m_bNegative ? -q : q);
    }

    void Advance()
    {
        m_uQuotient += m_uStepQuotient;
        m_uRest += m_uStepRest;
        if (m_uRest >= m_uDivisor) {
            m_uRest -= m_uDivisor;
            ++m_uQuotient;
        }
    }

private:
    // a b div and mod the divisor, in 128 bits only where a b may not fit.
    void DivideProduct(uint64_t a, uint64_t b, uint64_t& uQuotient, uint64_t& uRest) const
    {
        if (a >> 32 == 0 && b >> 32 == 0) {
            uQuotient = a * b / m_uDivisor;
            uRest = a * b % m_uDivisor;
        } else {
            const UInt128 uProduct = UInt128(a) * b;
            uQuotient = static_cast<uint64_t>(uProduct / m_uDivisor);
            uRest = static_cast<uint64_t>(uProduct % m_uDivisor);
        }
    }

    int64_t m_ax;
    bool m_bNegative;
    uint64_t m_uDivisor;
    uint64_t m_uQuotient = 0, m_uRest = 0;
    uint64_t m_uStepQuotient = 0, m_uStepRest = 0;
};

RasterRowSpan& RowInTable(int64_t iRow)
{
    return Table()[static_cast<size_t>(iRow)];
}

// Columns past either end of the table clip the same as its end columns.
int32_t ClipColumn(int64_t iCol)
{
    return static_cast<int32_t>(std::clamp<int64_t>(iCol, -1, kRasterNoMinCol - 1));
}

void AddSpanColumn(int64_t iRow, int64_t iCol)
{
    if (iRow < 0 || iRow >= kRasterRows) return;
    const int32_t c = ClipColumn(iCol);
    RasterRowSpan& span = RowInTable(iRow);
    if (c <= span.minCol) {
        if (span.maxCol == kRasterNoMaxCol && span.minCol != kRasterNoMinCol) span.maxCol = span.minCol;
        span.minCol = c;
    } else if (c > span.maxCol) {
        span.maxCol = c;
    }
}

// The same as adding both clipped columns one after the other: from two
// columns on, a row holds the least and the greatest column added.
[[gnu::always_inline]] inline void AddSpanPair(RasterRowSpan& span, int32_t c0, int32_t c1)
{
    const int32_t iMax = span.maxCol == kRasterNoMaxCol && span.minCol != kRasterNoMinCol ? span.minCol : span.maxCol;
    span.minCol = std::min(span.minCol, std::min(c0, c1));
    span.maxCol = std::max(iMax, std::max(c0, c1));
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
    // ClipColumn(Of(v)), dividing only what lies on the table.
    static int32_t Column(int64_t v)
    {
        if (v < 0) return -1;
        if (v >= int64_t{kRasterNoMinCol} * kSize) return kRasterNoMinCol - 1;
        return static_cast<int32_t>(static_cast<uint32_t>(v) / uint32_t{kSize});
    }
};

struct AnyCell {
    int64_t iSize;
    int64_t Size() const { return iSize; }
    int64_t Of(int64_t v) const { return FloorDiv(v, iSize); }
    int32_t Column(int64_t v) const { return ClipColumn(Of(v)); }
};

template <class Cell>
void WalkEdge(int64_t ax, int64_t ay, int64_t bx, int64_t by, Cell cell)
{
    const int64_t rowA = cell.Of(ay), rowB = cell.Of(by);
    if (rowA == rowB) {
        if (rowA >= 0 && rowA < kRasterRows) AddSpanPair(RowInTable(rowA), cell.Column(ax), cell.Column(bx));
        return;
    }
    const int64_t dir = ay < by ? 1 : -1;
    // The rows inside the table, in the edge's direction.
    int64_t first = rowA, last = rowB;
    if (dir > 0) {
        first = std::max<int64_t>(first, 0);
        last = std::min<int64_t>(last, kRasterRows - 1);
        if (first > last) return;
    } else {
        first = std::min<int64_t>(first, kRasterRows - 1);
        last = std::max<int64_t>(last, 0);
        if (first < last) return;
    }
    // The boundary through which the edge leaves row r.
    auto leaving = [&](int64_t r) { return dir > 0 ? (r + 1) * cell.Size() : r * cell.Size(); };
    // A row's span runs from where the edge enters it (its start in rowA) to
    // where it leaves (its end in rowB).
    BoundaryCrossings crossings(ax, ay, bx - ax, by - ay, leaving(first == rowA ? first : first - dir),
                                cell.Size());
    int32_t cEnter;
    if (first == rowA) {
        cEnter = cell.Column(ax);
    } else {
        cEnter = cell.Column(crossings.Current());
        crossings.Advance();
    }
    for (int64_t r = first;; r += dir) {
        const int32_t cLeave = r == rowB ? cell.Column(bx) : cell.Column(crossings.Current());
        AddSpanPair(RowInTable(r), cEnter, cLeave);
        if (r == last) break;
        crossings.Advance();
        cEnter = cLeave;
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
