// Circle and box edits of heights, types and passability, and the type
// remap. Distances are compared squared in 64 bits so that any radius a
// script passes is safe; each edit's window is clamped to the grid first.
#include <algorithm>
#include <cmath>

#include "BAS/Core/crMath.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainEdits.h"
#include "TOK/World/geTerrainRaster.h"

namespace TOK {

namespace {

// Changes a round or rectangular area of the terrain grids in place. Each edit turns its
// world-space extent into a clamped range of vertices, tiles or cells, visits that range with a
// test for each element, and marks a box dirty so that pollers notice. Heights go through
// EditHeightCircle, types through ForTilesInCircle and passability through EditPassWindow.
// RemapTypes works differently: it rewrites both type grids through a table and marks the whole
// map.
int32_t Clamp32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The window lo / cell .. hi / cell (truncating), clamped to 0..iLast.
void Window(int64_t lo, int64_t hi, int32_t iCell, int32_t iLast, int32_t& i0, int32_t& i1)
{
    // An empty grid passes iLast as -1; the bound is raised to 0 because std::clamp needs low <=
    // high. The result is then 0..0, so callers also test that the grid has tiles or cells before
    // touching it.
    i0 = static_cast<int32_t>(std::clamp<int64_t>(lo / iCell, 0, std::max(iLast, 0)));
    i1 = static_cast<int32_t>(std::clamp<int64_t>(hi / iCell, 0, std::max(iLast, 0)));
}

uint64_t Distance2(int64_t dx, int64_t dy)
{
    // The differences are at most a little above 2^31, so each square fits int64_t and the sum of
    // two fits uint64_t.
    return uint64_t(dx * dx) + uint64_t(dy * dy);
}

uint64_t Radius2(int32_t r)
{
    return uint64_t(int64_t(r) * r);
}

uint32_t IntSqrt(uint64_t v)
{
    return v <= UINT32_MAX ? BAS::ISqrt(static_cast<uint32_t>(v)) : static_cast<uint32_t>(BAS::ISqrt64(v));
}

BAS::Box CentredBox(const BAS::Point& c, int64_t r)
{
    return BAS::Box(BAS::Point(Clamp32(c.x - r), Clamp32(c.y - r)), BAS::Point(Clamp32(c.x + r), Clamp32(c.y + r)));
}

// Even columns begin a byte; the passability windows start on one.
int32_t DownToEven(int64_t v)
{
    return Clamp32(FloorDiv(v, 2) * 2);
}

void EditPassCell(Terrain& terrain, int32_t x, int32_t y, bool bBlock)
{
    // The other three bits of the nibble survive: 4 becomes 12 when blocked and 4 again when
    // unblocked.
    const uint8_t uBits = terrain.PassBits(x, y);
    if (bBlock) {
        if (!(uBits & kPassBlocked)) terrain.SetPassBits(x, y, uint8_t(uBits | kPassBlocked));
    } else {
        terrain.SetPassBits(x, y, uint8_t(uBits & ~kPassBlocked));
    }
}

} // namespace

void EditHeightCircle(int32_t iOuterRadius, Terrain& terrain, std::vector<uint16_t>& grid, int32_t iStride,
                      const BAS::Point& centre, int32_t iInnerRadius, int32_t iValue)
{
    const int64_t R = iOuterRadius, r = iInnerRadius;
    int32_t x0, x1, y0, y1;
    // One extra tile on each side makes up for the truncating division; the distance test below
    // decides which vertices change.
    Window(int64_t(centre.x) - R - kTileSize, int64_t(centre.x) + R + kTileSize, kTileSize, terrain.m_nTilesX - 1, x0, x1);
    Window(int64_t(centre.y) - R - kTileSize, int64_t(centre.y) + R + kTileSize, kTileSize, terrain.m_nTilesY - 1, y0, y1);
    // A negative radius can leave the window empty: nothing changes.
    if (x0 > x1 || y0 > y1) return;
    const uint64_t uInner2 = Radius2(iInnerRadius), uOuter2 = Radius2(iOuterRadius);
    const float fValue = static_cast<float>(std::clamp(iValue, 0, 0xFFFF));
    for (int32_t y = y0; y <= y1 && terrain.m_nTilesY > 0; ++y)
        for (int32_t x = x0; x <= x1 && terrain.m_nTilesX > 0; ++x) {
            const uint64_t d2 = Distance2(int64_t(kTileSize) * x - centre.x, int64_t(kTileSize) * y - centre.y);
            uint16_t& h = grid[static_cast<size_t>(y) * static_cast<size_t>(iStride) + static_cast<size_t>(x)];
            // This test comes first, so with equal radii no vertex reaches the blend, where R - r
            // would be a zero divisor.
            if (d2 <= uInner2) {
                h = static_cast<uint16_t>(fValue);
            } else if (d2 <= uOuter2) {
                // t runs from 0 at the inner radius to 1 at the outer. With radii 800 and 400,
                // value 3000 and an old height of 1000, a vertex 600 away gets t = 0.5 and the
                // height 0.5 * (1000 - 3000) + 3000 = 2000.
                const float t = static_cast<float>(int64_t(IntSqrt(d2)) - r) * (1.0f / static_cast<float>(R - r));
                h = static_cast<uint16_t>(std::clamp(t * (static_cast<float>(h) - fValue) + fValue, 0.0f, 65535.0f));
            }
        }
    // For a negative radius CentredBox would put min above max, so the box of the visited vertices
    // is marked instead.
    terrain.MarkHeightsDirty(R >= 0 ? CentredBox(centre, R)
                                    : BAS::Box(BAS::Point(kTileSize * x0, kTileSize * y0),
                                               BAS::Point(kTileSize * x1, kTileSize * y1)));
}

void Terrain::SetHeightCircle(int32_t iOuterRadius, const BAS::Point& centre, int32_t iInnerRadius, int32_t iValue)
{
    // Ground and visible heights blend separately, each towards its own old values, so between the
    // radii a difference between the two grids fades instead of vanishing at once.
    EditHeightCircle(iOuterRadius, *this, m_pHeight, m_nVertsX, centre, iInnerRadius, iValue);
    EditHeightCircle(iOuterRadius, *this, m_pVisibleHeight, m_nVertsX, centre, iInnerRadius, iValue);
}

namespace {

// The tiles whose corner (200 x, 200 y) lies within r of c, their window
// clamped to the grid, each handed to fn; the window's box is type-dirty.
template <class Fn>
void ForTilesInCircle(Terrain& terrain, int32_t iRadius, int64_t cx, int64_t cy, Fn fn)
{
    int32_t x0, x1, y0, y1;
    Window(cx - iRadius - kTileSize, cx + iRadius + kTileSize, kTileSize, terrain.m_nTilesX - 1, x0, x1);
    Window(cy - iRadius - kTileSize, cy + iRadius + kTileSize, kTileSize, terrain.m_nTilesY - 1, y0, y1);
    if (x0 > x1 || y0 > y1) return;
    const uint64_t uRadius2 = Radius2(iRadius);
    for (int32_t y = y0; y <= y1 && terrain.m_nTilesY > 0; ++y)
        for (int32_t x = x0; x <= x1 && terrain.m_nTilesX > 0; ++x)
            if (Distance2(int64_t(kTileSize) * x - cx, int64_t(kTileSize) * y - cy) <= uRadius2) {
                const size_t k = static_cast<size_t>(y) * static_cast<size_t>(terrain.m_nTilesX) + static_cast<size_t>(x);
                const uint8_t uType = fn(x, y);
                terrain.m_pType[k] = uType;
                terrain.m_pTypeShown[k] = uType;
            }
    terrain.MarkTypesDirty(BAS::Box(BAS::Point(kTileSize * x0, kTileSize * y0), BAS::Point(kTileSize * x1, kTileSize * y1)));
}

} // namespace

void Terrain::SetTypeCircle(int32_t iRadius, const BAS::Point& centre, uint8_t uType)
{
    ForTilesInCircle(*this, iRadius, int64_t(centre.x) + kTileSize / 2, int64_t(centre.y) + kTileSize / 2,
                     [&](int32_t, int32_t) { return uType; });
}

void Terrain::SetTypeCircleBySlope(int32_t iRadius, const BAS::Point& centre, uint8_t uFlatType, uint8_t uSteepType)
{
    ForTilesInCircle(*this, iRadius, centre.x, centre.y, [&](int32_t x, int32_t y) {
        const BAS::Vector3f n = GetSurfaceNormalAt(BAS::Point(kTileSize * x, kTileSize * y), *this);
        return n.z > 0.3535f ? uFlatType : uSteepType;
    });
}

void Terrain::RemapTypes(const std::map<uint8_t, uint8_t>& remap)
{
    uint8_t table[256];
    // Starting from the identity keeps unmapped values, and one lookup per tile means that pairs
    // do not chain: with 1 to 2 and 2 to 1 the two types swap.
    for (int32_t v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>(v);
    for (const auto& [uFrom, uTo] : remap) table[uFrom] = uTo;
    for (std::vector<uint8_t>* pGrid : {&m_pType, &m_pTypeShown})
        for (uint8_t& uType : *pGrid) uType = table[uType];
    const auto uBase = static_cast<uint8_t>(m_nBaseLayer);
    // Without an entry the layer is left untouched rather than replaced by its 8-bit narrowing.
    if (remap.count(uBase)) m_nBaseLayer = table[uBase];
    MarkTypesDirty(MapBox());
}

namespace {

// Cells x0..x1 by y0..y1, clamped; the window's box is passability-dirty.
template <class Inside>
void EditPassWindow(Terrain& terrain, int64_t lx, int64_t hx, int64_t ly, int64_t hy, bool bBlock, Inside inside)
{
    const int32_t iLastX = std::max(terrain.m_nCellsX - 1, 0), iLastY = std::max(terrain.m_nCellsY - 1, 0);
    // A left edge of 370 gives cell 7 and starts the window at cell 6. Rounding down happens
    // before the clamp, so -2 ends as 0.
    const int32_t x0 = std::clamp(DownToEven(lx / kPassCellSize), 0, iLastX);
    const int32_t x1 = static_cast<int32_t>(std::clamp<int64_t>(hx / kPassCellSize, 0, iLastX));
    const int32_t y0 = static_cast<int32_t>(std::clamp<int64_t>(ly / kPassCellSize, 0, iLastY));
    const int32_t y1 = static_cast<int32_t>(std::clamp<int64_t>(hy / kPassCellSize, 0, iLastY));
    if (x0 > x1 || y0 > y1) return;
    if (terrain.m_nCellsX > 0 && terrain.m_nCellsY > 0)
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                if (inside(x, y)) EditPassCell(terrain, x, y, bBlock);
    terrain.MarkPassabilityDirty(
        BAS::Box(BAS::Point(kPassCellSize * x0, kPassCellSize * y0), BAS::Point(kPassCellSize * x1, kPassCellSize * y1)));
}

} // namespace

void Terrain::EditPassCircle(int32_t iRadius, const BAS::Point& centre, bool bBlock)
{
    const int64_t r = iRadius;
    const uint64_t uRadius2 = Radius2(iRadius);
    EditPassWindow(*this, centre.x - r - kPassCellSize, centre.x + r + kPassCellSize, centre.y - r - kPassCellSize,
                   centre.y + r + kPassCellSize, bBlock, [&](int32_t x, int32_t y) {
                       // Strictly less, unlike the type circle: a radius of 0 changes no cell, and
                       // a cell corner exactly on the rim stays as it is.
                       return Distance2(int64_t(kPassCellSize) * x - centre.x, int64_t(kPassCellSize) * y - centre.y) <
                              uRadius2;
                   });
}

void Terrain::EditPassBox(const BAS::Box& box, bool bBlock)
{
    // Widening by a cell and accepting every cell makes the edit reach beyond the box: x from 100
    // to 200 becomes 50 to 250, thus cells 1 to 5, and the even start extends that to 0 to 5.
    EditPassWindow(*this, int64_t(box.min.x) - kPassCellSize, int64_t(box.max.x) + kPassCellSize,
                   int64_t(box.min.y) - kPassCellSize, int64_t(box.max.y) + kPassCellSize, bBlock,
                   [](int32_t, int32_t) { return true; });
}

} // namespace TOK
