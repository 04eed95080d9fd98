// Stamping surface triangles. Each stamp resets the span rows its triangle
// covers, walks the three edges into the table and fills the spans, so it
// allocates nothing. Plane heights are exact integers in 128 bits: corners
// may lie anywhere a script can put them.
#include "TOK/World/geTerrainStamp.h"

#include <algorithm>
#include <cstdlib>

#include "TOK/World/geTerrainRaster.h"

namespace TOK {

// Draws surface triangles over the shown heights, shown tile types and passability nibbles, or
// copies the base heights and types back. StampSurfaceTriangles turns a kind bit into a target
// grid and hands the batch to one of Terrain's loops, which apply the triangles in array order,
// each over the result of the one before. A stamp moves the corners into the raster's grid, turns
// the edges into row spans, writes the cells in them and marks a widened box dirty. The type stamp
// tests slopes on the visible heights, so heights have to be stamped first if the types are to
// follow them.
LuaInt g_varApplyTypeMaxSlope("const.ApplyTypeMaxSlope", nullptr, 30);

namespace {

__extension__ typedef __int128 Int128;

// Wider than the points' coordinates, so adding an offset or rounding up to a cell cannot
// overflow.
struct Corner {
    int64_t x, y, z;
};

// The rows a triangle covers, from the least y / cell to the greatest
// (y + cell - 1) / cell, after moving every corner by the offset.
void RasterizeTriangle(const Corner (&c)[3], int32_t iCell, int64_t& r0, int64_t& r1)
{
    // The inverted start lets the first corner set both ends. With cells of 200, corners from y
    // 150 to 450 give rows 0 to 3.
    r0 = INT64_MAX;
    r1 = INT64_MIN;
    for (const Corner& p : c) {
        r0 = std::min(r0, FloorDiv(p.y, iCell));
        r1 = std::max(r1, FloorDiv(p.y + iCell - 1, iCell));
    }
    // The edges only add to the table, so the rows must be reset first or spans of the previous
    // triangle would remain in them.
    ResetRasterRows(r0, r1);
    RasterizeEdge(c[0].x, c[0].y, c[1].x, c[1].y, iCell);
    RasterizeEdge(c[0].x, c[0].y, c[2].x, c[2].y, iCell);
    RasterizeEdge(c[1].x, c[1].y, c[2].x, c[2].y, iCell);
}

// z is copied as it stands, even for a corner without a height; StampPlaneTriangle, the one reader
// of z, replaces such a value first.
void Corners(const StampTriangle& t, int64_t iOffset, Corner (&c)[3])
{
    const BAS::Point* p[3] = {&t.p0, &t.p1, &t.p2};
    for (int k = 0; k < 3; ++k) c[k] = {int64_t(p[k]->x) + iOffset, int64_t(p[k]->y) + iOffset, p[k]->z};
}

// The corners' box widened on every side, without z, saturated to 32 bits.
BAS::Box WidenedBox(const Corner (&c)[3], int64_t iWiden)
{
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    for (const Corner& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // A plain cast would wrap a corner near the 32-bit limit to the far side of the map and leave
    // the wrong area marked.
    auto clamp32 = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return BAS::Box(BAS::Point(clamp32(x0 - iWiden), clamp32(y0 - iWiden)),
                    BAS::Point(clamp32(x1 + iWiden), clamp32(y1 + iWiden)));
}

// Whether the tile at vertex (i, j) is flat enough to take a stamped type.
bool IsFlatForType(const Terrain& terrain, int32_t i, int32_t j)
{
    const int32_t iLimit = g_varApplyTypeMaxSlope.Get();
    const size_t uStride = static_cast<size_t>(terrain.m_nVertsX);
    const int32_t h0 = terrain.m_pVisibleHeight[static_cast<size_t>(j) * uStride + static_cast<size_t>(i)];
    for (int32_t dj = -1; dj <= 1; ++dj)
        for (int32_t di = -1; di <= 1; ++di) {
            const int32_t x = i + di, y = j + dj;
            if ((di == 0 && dj == 0) || x < 0 || x > terrain.m_nTilesX || y < 0 || y > terrain.m_nTilesY - 1)
                continue;
            const int32_t h = terrain.m_pVisibleHeight[static_cast<size_t>(y) * uStride + static_cast<size_t>(x)];
            // The division truncates: at the default limit of 30 a difference of 61 passes (6100 /
            // 200 = 30) and 62 fails (31).
            if (std::abs(h - h0) * 100 / 200 > iLimit) return false;
        }
    return true;
}

// Nibbles c0..c1 of one row: partial bytes at the ends, whole bytes between.
void StampPassRow(Terrain& terrain, int32_t j, int32_t c0, int32_t c1, uint8_t uKeepMask, uint8_t uValue)
{
    // A byte holds two cells, the even one in the low nibble and the odd one in the high nibble.
    uint8_t* pRow = terrain.m_pPass.data() + static_cast<size_t>(j) * static_cast<size_t>(terrain.m_nCellsX / 2);
    const uint8_t uKeep = uKeepMask & 0x0F, uSet = uValue & 0x0F;
    // The 0x0F keeps the even neighbour as it is. With keep 7 and value 2, byte 0x53 becomes 0x73.
    if (c0 & 1) {
        uint8_t& uByte = pRow[c0 / 2];
        uByte = uint8_t((uByte & (0x0F | uKeep << 4)) | uSet << 4);
        ++c0;
    }
    // A span of a single odd cell is finished here.
    if (c0 > c1) return;
    if (!(c1 & 1)) {
        uint8_t& uByte = pRow[c1 / 2];
        uByte = uint8_t((uByte & (0xF0 | uKeep)) | uSet);
        --c1;
    }
    // c0 is now even and c1 odd, so each step covers one whole byte. Cells 3 to 8 write the high
    // nibble of byte 1, the low nibble of byte 4, then bytes 2 and 3 here.
    const uint8_t uKeepBoth = uint8_t(uKeep | uKeep << 4), uSetBoth = uint8_t(uSet | uSet << 4);
    for (int32_t i = c0; i < c1; i += 2)
        pRow[i / 2] = uint8_t((pRow[i / 2] & uKeepBoth) | uSetBoth);
}

} // namespace

void StampPlaneTriangle(Terrain& terrain, const StampTriangle& triangle, bool bRestore)
{
    Corner c[3];
    Corners(triangle, 0, c);
    // A corner on the ground takes the ground height there.
    const BAS::Point* p[3] = {&triangle.p0, &triangle.p1, &triangle.p2};
    // Sampling the base grid keeps the corner independent of surfaces already stamped there.
    for (int k = 0; k < 3; ++k)
        if (!p[k]->HasZ()) c[k].z = SampleHeightGrid(*p[k], terrain, terrain.m_pHeight);
    int64_t r0, r1;
    RasterizeTriangle(c, kTileSize, r0, r1);
    // The cross product of two edges is the plane's normal (nx, ny, nz).
    const Int128 ex = c[1].x - c[0].x, ey = c[1].y - c[0].y, ez = c[1].z - c[0].z;
    const Int128 fx = c[2].x - c[0].x, fy = c[2].y - c[0].y, fz = c[2].z - c[0].z;
    const Int128 nx = ey * fz - ez * fy, ny = ez * fx - ex * fz, nz = ex * fy - ey * fx;
    const size_t uStride = static_cast<size_t>(terrain.m_nVertsX);
    ForEachRasterSpan(r0, r1, terrain.m_nVertsX, terrain.m_nVertsY, [&](int32_t j, int32_t i0, int32_t i1) {
        for (int32_t i = i0; i <= i1; ++i) {
            const size_t k = static_cast<size_t>(j) * uStride + static_cast<size_t>(i);
            // Restoring ignores the plane and any other surface over these vertices: overlapping
            // surfaces must be stamped again afterwards.
            if (bRestore) {
                terrain.m_pVisibleHeight[k] = terrain.m_pHeight[k];
                continue;
            }
            Int128 h = 0;
            // nz is zero when the corners lie on one line seen from above, and dividing would
            // fail. For corners (0,0,100), (400,0,300) and (0,400,100), nx is -80000 and nz
            // 160000, so the vertex at x 200 gets 100 + 100 = 200.
            if (nz != 0) h = Int128(c[0].z) - (nx * (Int128(kTileSize) * i - c[0].x) + ny * (Int128(kTileSize) * j - c[0].y)) / nz;
            terrain.m_pVisibleHeight[k] = static_cast<uint16_t>(std::clamp<Int128>(h, 0, 0xFFFF));
        }
    });
    // A moved vertex also changes the ground in the tiles around it, hence one tile more on each
    // side.
    terrain.MarkHeightsDirty(WidenedBox(c, kTileSize));
}

void StampTileTriangle(const StampTriangle& triangle, Terrain& terrain, uint8_t uType, bool bRestore)
{
    // Tiles are rasterised vertex-centred: raster cell (i, j) is the square
    // of side 200 around vertex (i, j).
    Corner c[3];
    // Half a tile turns rounding down into rounding to the nearest vertex: x 310 becomes 410, cell
    // 2, the vertex at 400.
    Corners(triangle, kTileSize / 2, c);
    int64_t r0, r1;
    RasterizeTriangle(c, kTileSize, r0, r1);
    const size_t uStride = static_cast<size_t>(terrain.m_nTilesX);
    ForEachRasterSpan(r0, r1, terrain.m_nTilesX, terrain.m_nTilesY, [&](int32_t j, int32_t i0, int32_t i1) {
        for (int32_t i = i0; i <= i1; ++i) {
            const size_t k = static_cast<size_t>(j) * uStride + static_cast<size_t>(i);
            if (bRestore)
                terrain.m_pTypeShown[k] = terrain.m_pType[k];
            else if (IsFlatForType(terrain, i, j))
                terrain.m_pTypeShown[k] = uType;
        }
    });
    // The corners still carry the shift of 100, so 300 reaches 200 below the triangle and 400
    // above it.
    terrain.MarkTypesDirty(WidenedBox(c, 300));
}

void StampPassTriangle(const StampTriangle& triangle, Terrain& terrain, uint8_t uKeepMask, uint8_t uValue)
{
    Corner c[3];
    Corners(triangle, 0, c);
    int64_t r0, r1;
    RasterizeTriangle(c, kPassCellSize, r0, r1);
    ForEachRasterSpan(r0, r1, terrain.m_nCellsX, terrain.m_nCellsY, [&](int32_t j, int32_t i0, int32_t i1) {
        StampPassRow(terrain, j, i0, i1, uKeepMask, uValue);
    });
    terrain.MarkPassabilityDirty(WidenedBox(c, kPassCellSize));
}

void Terrain::StampTrianglesVisibleHeights(int32_t nCount, const StampTriangle* pTriangles, Terrain& terrain,
                                           bool bRestore)
{
    for (int32_t k = 0; k < nCount; ++k)
        StampPlaneTriangle(terrain, pTriangles[k], bRestore);
}

// pTypes is read for each triangle even when restoring, so it needs nCount entries then too.
void Terrain::StampTrianglesTiles(int32_t nCount, const StampTriangle* pTriangles, Terrain& terrain,
                                  const uint8_t* pTypes, bool bRestore)
{
    for (int32_t k = 0; k < nCount; ++k)
        StampTileTriangle(pTriangles[k], terrain, pTypes[k], bRestore);
}

void Terrain::StampTrianglesPassability(int32_t nCount, const StampTriangle* pTriangles, Terrain& terrain,
                                        uint8_t uKeepMask, uint8_t uValue)
{
    for (int32_t k = 0; k < nCount; ++k)
        StampPassTriangle(pTriangles[k], terrain, uKeepMask, uValue);
}

// Compares the whole value, so a mask of several kind bits finds nothing.
const SurfaceStamp* FindSurfaceStamp(uint32_t uKindBit)
{
    for (const SurfaceStamp& stamp : kSurfaceStamps)
        if (stamp.uKindBit == uKindBit) return &stamp;
    return nullptr;
}

void StampSurfaceTriangles(uint32_t uKindBit, int32_t nCount, const StampTriangle* pTriangles,
                           const uint8_t* pTypes, Terrain& terrain, bool bRestore)
{
    const SurfaceStamp* pStamp = FindSurfaceStamp(uKindBit);
    if (!pStamp) return;
    switch (pStamp->target) {
    case StampTarget::kShownTypes:
        Terrain::StampTrianglesTiles(nCount, pTriangles, terrain, pTypes, bRestore);
        break;
    case StampTarget::kVisibleHeights:
        Terrain::StampTrianglesVisibleHeights(nCount, pTriangles, terrain, bRestore);
        break;
    case StampTarget::kPassability:
        if (!bRestore) Terrain::StampTrianglesPassability(nCount, pTriangles, terrain, pStamp->uKeepMask, pStamp->uValue);
        break;
    }
}

} // namespace TOK
