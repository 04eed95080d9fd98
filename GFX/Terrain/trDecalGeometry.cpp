/*
 * Turns a decal's placement into a triangle strip over the terrain's own grid vertices. The
 * rotated rectangle, widened by the margin, is scanned row by row in grid units; each row emits
 * its vertices and records where they begin. Afterwards neighbouring rows are stitched together
 * over the columns they share. The scan must therefore be finished before the strip is built, and
 * the corners, origin and column limits must be set before the scan.
 */
#include "GFX/Terrain/trDecalGeometry.h"

#include <algorithm>
#include <cmath>

#include "BAS/Core/crMath.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

// One tile diagonal of margin, in grid units.
constexpr float kMargin = 1.4142f;
// Far beyond any grid, small enough that the integer arithmetic cannot overflow.
constexpr float kFarGrid = 1.0e8f;

struct Vec2 {
    float x, y;
};

struct Vec3 {
    float x, y, z;
};

// One scanned grid row: its first column, its number of vertices, and the output number of the
// first of them.
struct Row {
    int32_t iFirst;
    int32_t nCount;
    int32_t iStart;
};

int32_t FloorToGrid(float f)
{
    // Written as a negated comparison so that a NaN also ends here; converting a NaN or an
    // oversized float to an integer is undefined.
    if (!(f > -kFarGrid)) return -int32_t(kFarGrid);
    if (f > kFarGrid) return int32_t(kFarGrid);
    return int32_t(std::floor(f));
}

Vec3 Normalised(const Vec3& v)
{
    // The vectors passed in have a horizontal part of length 1, so the squared length is at least
    // 1 and never zero.
    const float r = BAS::FastInvSqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x * r, v.y * r, v.z * r};
}

uint32_t Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

class DecalBuilder {
public:
    DecalBuilder(const TOK::Terrain& terrain, const DecalPlacement& p, DecalGeometry& out)
        : m_terrain(terrain), m_out(out)
    {
        // One grid step is 200 world units, so x = 1000 becomes 5.0.
        m_cx = float(p.iX) * 0.005f;
        m_cy = float(p.iY) * 0.005f;
        // Half the scaled size in grid steps: a width of 800 at 100 percent is 4 steps, which
        // gives 2.0. The factor is 1 / (200 x 2 x 100).
        m_hw = float(p.iWidth) * float(p.iScale) * 0.000025f;
        m_hl = float(p.iHeight) * float(p.iScale) * 0.000025f;
        const float theta = float(p.iAngle) * 0.0174533f;
        m_c = std::cos(theta);
        m_s = std::sin(theta);
    }

    void Build()
    {
        const float a = m_hw + kMargin, b = m_hl + kMargin;
        const Vec2 p1{m_c * a - m_s * b, m_s * a + m_c * b};
        const Vec2 p2{m_c * a + m_s * b, m_s * a - m_c * b};
        // Around the rectangle: +p1, +p2, -p1, -p2.
        m_corners[0] = {m_cx + p1.x, m_cy + p1.y};
        // The order matters: RowExtent takes each corner and the next one as an edge, so a swap
        // would make it scan diagonals.
        m_corners[1] = {m_cx + p2.x, m_cy + p2.y};
        m_corners[2] = {m_cx - p1.x, m_cy - p1.y};
        m_corners[3] = {m_cx - p2.x, m_cy - p2.y};
        const Vec2 lowest = *std::min_element(std::begin(m_corners), std::end(m_corners), [](Vec2 l, Vec2 r) {
            return l.y < r.y || (l.y == r.y && l.x < r.x);
        });
        const float yTop = std::max({m_corners[0].y, m_corners[1].y, m_corners[2].y, m_corners[3].y});
        m_out.iOriginX = FloorToGrid(lowest.x);
        m_out.iOriginY = FloorToGrid(lowest.y);

        const int32_t W = m_terrain.m_nVertsX, H = m_terrain.m_nVertsY;
        const int32_t rowLo = std::max(0, m_out.iOriginY - kDecalReach);
        const int32_t rowHi = std::min(H - 1, m_out.iOriginY + kDecalReach);
        m_colLo = std::max(0, m_out.iOriginX - kDecalReach);
        m_colHi = std::min(W - 1, m_out.iOriginX + kDecalReach);
        // The lower bound is exclusive and the upper inclusive: a footprint from 2.3 to 7.8 scans
        // rows 3 to 7, and one that starts exactly at 2.0 also begins at 3. Columns follow the
        // same rule.
        const int32_t first = FloorToGrid(lowest.y) + 1, last = FloorToGrid(yTop);
        for (int32_t y = std::max(first, rowLo), end = std::min(last, rowHi); y <= end; ++y) ScanRow(y);
        BuildStrip();
        // Vertices that make no triangle are not drawn at all.
        if (m_out.indices.empty()) m_out = DecalGeometry{};
    }

private:
    // The footprint's extent along the grid row y, which it is known to cross.
    void RowExtent(float y, float& xl, float& xr) const
    {
        // Started inside out, so that the first crossing found replaces both.
        xl = kFarGrid;
        xr = -kFarGrid;
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = m_corners[i], q = m_corners[(i + 1) % 4];
            // A level edge would divide by zero in the interpolation; it counts with both its ends
            // when it lies on the row.
            if (p.y == q.y) {
                if (p.y != y) continue;
                xl = std::min({xl, p.x, q.x});
                xr = std::max({xr, p.x, q.x});
            } else if (std::min(p.y, q.y) <= y && y <= std::max(p.y, q.y)) {
                // The edge from (1, 2) to (3, 6) crosses row 3 at 1 + 1/4 x 2 = 1.5.
                const float x = p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x);
                xl = std::min(xl, x);
                xr = std::max(xr, x);
            }
        }
    }

    void ScanRow(int32_t y)
    {
        float xl, xr;
        RowExtent(float(y), xl, xr);
        const int32_t first = FloorToGrid(xl) + 1, last = FloorToGrid(xr);
        Row row{std::max(first, m_colLo), 0, int32_t(m_out.vertices.size())};
        // A single column joins no triangle with either neighbour.
        if (const int32_t n = std::min(last, m_colHi) - row.iFirst + 1; n >= 2) row.nCount = n;
        for (int32_t x = row.iFirst; x < row.iFirst + row.nCount; ++x) EmitVertex(x, y);
        // Rows without vertices are kept too, so that neighbours in the list are neighbours on the
        // grid and no segment bridges a gap.
        m_rows.push_back(row);
    }

    int32_t Height(int32_t x, int32_t y) const
    {
        return m_terrain.m_pVisibleHeight[size_t(y) * size_t(m_terrain.m_nVertsX) + size_t(x)];
    }

    // Height difference across the vertex, one-sided at the grid's edges.
    static int32_t Difference(int32_t hBefore, int32_t h, int32_t hAfter, bool bFirst, bool bLast)
    {
        // Doubled to match the two steps of the inner case: heights 6, 10, 14 give -8 in the
        // middle, and 10, 14 at the first edge give 2 x (10 - 14) = -8.
        if (bFirst) return 2 * (h - hAfter);
        if (bLast) return 2 * (hBefore - h);
        return hBefore - hAfter;
    }

    void EmitVertex(int32_t x, int32_t y)
    {
        const int32_t W = m_terrain.m_nVertsX, H = m_terrain.m_nVertsY;
        const int32_t h = Height(x, y);
        // Held to 16 bits because it is stored as two bytes: 1000 becomes 1003, low byte 0xEB and
        // high byte 0x03. The bounds use the same shifted value.
        const int32_t hShifted = std::min(h + 3, 65535);
        m_out.iMinHeight = std::min(m_out.iMinHeight, hShifted);
        m_out.iMaxHeight = std::max(m_out.iMaxHeight, hShifted);
        // The 0 only stands in for a neighbour outside the grid, which must not be read;
        // Difference ignores it there.
        const int32_t dx = Difference(x > 0 ? Height(x - 1, y) : 0, h, x + 1 < W ? Height(x + 1, y) : 0, x == 0,
                                      x == W - 1);
        const int32_t dy = Difference(y > 0 ? Height(x, y - 1) : 0, h, y + 1 < H ? Height(x, y + 1) : 0, y == 0,
                                      y == H - 1);
        const float gx = float(dx) * 0.005f, gy = float(dy) * 0.005f;
        // The differences are before minus after, so rising ground is negative and the minus sign
        // makes the tangent climb with it. The binormal, a quarter turn further, works the same
        // way.
        const Vec3 t = Normalised({m_c, m_s, -(m_c * gx + m_s * gy)});
        const Vec3 b = Normalised({-m_s, m_c, m_s * gx - m_c * gy});
        const float du = float(x) - m_cx, dv = float(y) - m_cy;
        // The offset is projected on the decal's axes, and -1..1 across its half size becomes
        // 0..1. With a half width of 2 the margin reaches 3.4142 / 2 x 0.5 + 0.5 = 1.35; on very
        // narrow decals it can pass 4, where the packed word saturates.
        const float u = (du * m_c + dv * m_s) / m_hw * 0.5f + 0.5f;
        const float v = (dv * m_c - du * m_s) / m_hl * 0.5f + 0.5f;
        m_out.vertices.push_back({int16_t((x - m_out.iOriginX) * 200), int16_t((y - m_out.iOriginY) * 200),
                                  PackDecalWord(u * float(kDecalTexUnit)), PackDecalWord(v * float(kDecalTexUnit)),
                                  Argb(PackDecalByte(b.y), PackDecalByte(t.x), PackDecalByte(t.y), PackDecalByte(b.x)),
                                  Argb(PackDecalByte(b.z), uint8_t(hShifted & 0xFF), uint8_t(hShifted >> 8),
                                       PackDecalByte(t.z))});
    }

    // Each pair of neighbouring rows adds a segment over the columns both
    // have, joined to the one before by degenerate triangles.
    void BuildStrip()
    {
        std::vector<uint16_t>& idx = m_out.indices;
        for (size_t i = 0; i + 1 < m_rows.size(); ++i) {
            const Row& lower = m_rows[i];
            const Row& upper = m_rows[i + 1];
            const int32_t lo = std::max(lower.iFirst, upper.iFirst);
            const int32_t hi = std::min(lower.iFirst + lower.nCount, upper.iFirst + upper.nCount);
            // Fewer than two shared columns make no triangle. The repeat left by the previous
            // segment then simply waits for the next one that is drawn.
            if (hi - lo < 2) continue;
            // Rows may begin at different columns, hence the shift by lo: a row from column 10
            // with first vertex 20 gives 22 for lo = 12. The numbers fit 16 bits, as at most 163
            // rows of 327 columns are scanned, 53301 vertices.
            auto vertex = [lo](const Row& row, int32_t k) { return uint16_t(row.iStart + lo - row.iFirst + k); };
            // Together with the repeat that ends the previous segment this adds two indices, so
            // each segment starts at an even position and keeps its winding. Two segments of three
            // columns run 3 0 4 1 5 2, 2 6, 6 3 7 4 8 5.
            if (!idx.empty()) idx.push_back(vertex(upper, 0));
            for (int32_t k = 0; k < hi - lo; ++k) {
                idx.push_back(vertex(upper, k));
                idx.push_back(vertex(lower, k));
            }
            idx.push_back(vertex(lower, hi - lo - 1));
        }
        // The last segment needs no repeat to join a next one.
        if (!idx.empty()) idx.pop_back();
    }

    const TOK::Terrain& m_terrain;
    DecalGeometry& m_out;
    float m_cx, m_cy, m_hw, m_hl, m_c, m_s;
    Vec2 m_corners[4];
    int32_t m_colLo = 0, m_colHi = 0;
    std::vector<Row> m_rows;
};

} // namespace

uint8_t PackDecalByte(float c)
{
    // Maps -1 to 0, 0 to 127 and 1 to 255. The NaN test comes before the clamp, which would let a
    // NaN through to the cast.
    const float f = (c + 1.0f) * 127.5f;
    if (std::isnan(f)) return 0;
    return uint8_t(std::clamp(f, 0.0f, 255.0f));
}

int16_t PackDecalWord(float f)
{
    if (std::isnan(f)) return 0;
    return int16_t(std::clamp(f, -32768.0f, 32767.0f));
}

void BuildDecalGeometry(const TOK::Terrain& terrain, const DecalPlacement& placement, DecalGeometry& out)
{
    // Cleared before the checks, so a refused placement leaves empty geometry and not the previous
    // one.
    out = DecalGeometry{};
    if (placement.iWidth <= 0 || placement.iHeight <= 0 || placement.iScale <= 0) return;
    // Two vertices a side guarantee each edge vertex an inner neighbour for its slope, and the
    // size check keeps every height lookup inside the array.
    if (terrain.m_nVertsX < 2 || terrain.m_nVertsY < 2 || terrain.m_pVisibleHeight.size() != terrain.VertexCount())
        return;
    DecalBuilder(terrain, placement, out).Build();
}

} // namespace GFX
