// Decal strips on tiny terrains: the bytes of a vertex, which grid vertices
// a footprint takes (inside, partly or wholly off the map, rotated, past the
// reach of 16-bit positions), the strip that joins the rows, and the
// saturation of words and bytes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "GFX/Terrain/trDecalGeometry.h"
#include "TOK/World/geTerrain.h"

namespace {

using GFX::DecalGeometry;
using GFX::DecalPlacement;
using GFX::DecalVertex;

TOK::Terrain MakeTerrain(int32_t w, int32_t h, const std::function<uint16_t(int32_t, int32_t)>& height)
{
    TOK::Terrain terrain;
    terrain.Resize(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) terrain.m_pVisibleHeight[size_t(y * w + x)] = height(x, y);
    return terrain;
}

DecalGeometry Build(const TOK::Terrain& terrain, const DecalPlacement& placement)
{
    DecalGeometry geometry;
    GFX::BuildDecalGeometry(terrain, placement, geometry);
    return geometry;
}

// The grid vertex a vertex lies on.
std::pair<int32_t, int32_t> GridOf(const DecalGeometry& g, const DecalVertex& v)
{
    return {g.iOriginX + v.x / 200, g.iOriginY + v.y / 200};
}

const DecalVertex* FindVertex(const DecalGeometry& g, int32_t x, int32_t y)
{
    for (const DecalVertex& v : g.vertices)
        if (GridOf(g, v) == std::make_pair(x, y)) return &v;
    return nullptr;
}

std::array<uint8_t, 16> BytesOf(const DecalVertex& v)
{
    std::array<uint8_t, 16> bytes;
    std::memcpy(bytes.data(), &v, 16);
    return bytes;
}

TEST(DecalGeometry, AVertexCarriesOffsetTexCoordsFrameAndHeightInItsBytes)
{
    struct Case {
        const char* szWhat;
        std::function<uint16_t(int32_t, int32_t)> height;
        int32_t x, y;
        std::array<uint8_t, 16> bytes;
    };
    // A 2 x 2 tile decal at vertex (5, 5) of an 11 x 11 map: origin (2, 2).
    const Case cases[] = {
        {"flat ground at the centre", [](int32_t, int32_t) { return uint16_t(100); }, 5, 5,
         // x 600, y 600, u 4096, v 4096; binormal x, tangent y, tangent x, binormal y; tangent z, h + 3
         // high and low, binormal z. The unit vectors come out 0.998 long, the approximate root's error.
         {0x58, 0x02, 0x58, 0x02, 0x00, 0x10, 0x00, 0x10, 127, 127, 254, 254, 127, 0, 103, 127}},
        {"a slope rising along x, one column right", [](int32_t x, int32_t) { return uint16_t(1000 + 100 * x); }, 6, 5,
         // h 1600 gives 1603 = 0x643; a metre a tile tilts the tangent to (0.707, 0, 0.707).
         {0x20, 0x03, 0x58, 0x02, 0x00, 0x20, 0x00, 0x10, 127, 127, 217, 254, 217, 0x06, 0x43, 127}},
        {"a slope rising along y, one row down", [](int32_t, int32_t y) { return uint16_t(1000 + 100 * y); }, 5, 4,
         // h 1400 gives 1403 = 0x57B; the binormal tilts to (0, 0.707, 0.707).
         {0x58, 0x02, 0x90, 0x01, 0x00, 0x10, 0x00, 0x00, 127, 127, 254, 217, 127, 0x05, 0x7B, 217}},
        {"the top of the height range holds", [](int32_t, int32_t) { return uint16_t(65534); }, 5, 5,
         {0x58, 0x02, 0x58, 0x02, 0x00, 0x10, 0x00, 0x10, 127, 127, 254, 254, 127, 0xFF, 0xFF, 127}},
    };
    for (const Case& c : cases) {
        const TOK::Terrain terrain = MakeTerrain(11, 11, c.height);
        const DecalGeometry g = Build(terrain, {400, 400, 1000, 1000, 0, 100});
        EXPECT_EQ(g.iOriginX, 2) << c.szWhat;
        EXPECT_EQ(g.iOriginY, 2) << c.szWhat;
        const DecalVertex* p = FindVertex(g, c.x, c.y);
        ASSERT_NE(p, nullptr) << c.szWhat;
        EXPECT_EQ(BytesOf(*p), c.bytes) << c.szWhat;
    }
}

TEST(DecalGeometry, EdgeVerticesTakeOneSidedSlopes)
{
    // Heights 100 x along x: the slope is the same everywhere, so the edge
    // column, taken one-sided and doubled, tilts the tangent as the inner ones.
    const TOK::Terrain terrain = MakeTerrain(6, 6, [](int32_t x, int32_t) { return uint16_t(100 * x); });
    const DecalGeometry g = Build(terrain, {400, 400, 0, 600, 0, 100});
    const DecalVertex* pEdge = FindVertex(g, 0, 3);
    const DecalVertex* pInner = FindVertex(g, 1, 3);
    ASSERT_TRUE(pEdge && pInner);
    EXPECT_EQ(pEdge->uFrame, pInner->uFrame);
    EXPECT_EQ(pEdge->uHeight & 0xFF0000FFu, pInner->uHeight & 0xFF0000FFu);
}

TEST(DecalGeometry, TexCoordsSpanTheDecalAndTheMarginLiesOutside)
{
    const TOK::Terrain terrain = MakeTerrain(11, 11, [](int32_t, int32_t) { return uint16_t(0); });
    const DecalGeometry g = Build(terrain, {400, 800, 1000, 1000, 0, 100});
    const struct {
        int32_t x, y;
        int16_t u, v;
    } expected[] = {{5, 5, 4096, 4096}, {6, 5, 8192, 4096}, {4, 5, 0, 4096}, {7, 5, 12288, 4096},
                    {3, 5, -4096, 4096}, {5, 7, 4096, 8192}, {5, 3, 4096, 0}};
    for (const auto& e : expected) {
        const DecalVertex* p = FindVertex(g, e.x, e.y);
        ASSERT_NE(p, nullptr) << e.x << ", " << e.y;
        EXPECT_EQ(p->u, e.u) << e.x << ", " << e.y;
        EXPECT_EQ(p->v, e.v) << e.x << ", " << e.y;
    }
}

// Every grid vertex of the map inside the grown, rotated rectangle (by more
// than the band), in rows of at least two such vertices.
std::set<std::pair<int32_t, int32_t>> Inside(const TOK::Terrain& terrain, const DecalPlacement& p, float fBand)
{
    std::set<std::pair<int32_t, int32_t>> inside;
    std::map<int32_t, int32_t> rowCounts;
    const double theta = p.iAngle * 0.0174533, c = std::cos(theta), s = std::sin(theta);
    const double a = p.iWidth * p.iScale * 0.000025 + 1.4142, b = p.iHeight * p.iScale * 0.000025 + 1.4142;
    for (int32_t y = 0; y < terrain.m_nVertsY; ++y)
        for (int32_t x = 0; x < terrain.m_nVertsX; ++x) {
            const double dx = x - p.iX * 0.005, dy = y - p.iY * 0.005;
            const double lx = dx * c + dy * s, ly = dy * c - dx * s;
            if (std::abs(lx) < a - fBand && std::abs(ly) < b - fBand) {
                inside.insert({x, y});
                ++rowCounts[y];
            }
        }
    std::erase_if(inside, [&rowCounts](const auto& grid) { return rowCounts[grid.second] < 2; });
    return inside;
}

TEST(DecalGeometry, TheFootprintTakesTheGridVerticesInsideItOnTheMap)
{
    const struct Case {
        const char* szWhat;
        DecalPlacement placement;
        size_t uVertices;  // 0: only compared with the vertices inside
        size_t uIndices;
    } cases[] = {
        {"inside, square", {400, 400, 1000, 1000, 0, 100}, 25, 46},
        {"inside, scaled twice", {200, 200, 1000, 1000, 0, 200}, 25, 46},
        {"partly off the lower left corner", {400, 400, 0, 0, 0, 100}, 9, 14},
        {"partly off the upper right corner", {400, 400, 2000, 2000, 0, 100}, 9, 14},
        {"wholly off the map", {400, 400, -2000, -2000, 0, 100}, 0, 0},
        {"wholly beyond the map", {400, 400, 9000, 1000, 0, 100}, 0, 0},
        {"rotated 30 degrees", {600, 300, 1000, 1000, 30, 100}, 0, 0},
        {"rotated 45 degrees between vertices", {500, 500, 1050, 930, 45, 100}, 0, 0},
        {"rotated 300 degrees over an edge", {800, 300, 1900, 500, 300, 100}, 0, 0},
        {"rotated 180 degrees", {400, 400, 1000, 1000, 180, 100}, 25, 46},
    };
    const TOK::Terrain terrain = MakeTerrain(11, 11, [](int32_t x, int32_t y) { return uint16_t(x * y); });
    for (const Case& c : cases) {
        const DecalGeometry g = Build(terrain, c.placement);
        if (c.uVertices || c.uIndices || !g.vertices.empty()) {
            std::set<std::pair<int32_t, int32_t>> emitted;
            for (const DecalVertex& v : g.vertices) {
                EXPECT_EQ(v.x % 200, 0) << c.szWhat;
                EXPECT_TRUE(emitted.insert(GridOf(g, v)).second) << c.szWhat << ": a vertex twice";
            }
            for (const auto& grid : Inside(terrain, c.placement, 1e-3f))
                EXPECT_TRUE(emitted.count(grid)) << c.szWhat << ": misses " << grid.first << ", " << grid.second;
            const auto loose = Inside(terrain, c.placement, -1e-3f);
            for (const auto& grid : emitted)
                EXPECT_TRUE(loose.count(grid)) << c.szWhat << ": outside " << grid.first << ", " << grid.second;
        }
        if (c.uVertices || c.uIndices || c.placement.iX < 0 || c.placement.iX > 2000) {
            EXPECT_EQ(g.vertices.size(), c.uVertices) << c.szWhat;
            EXPECT_EQ(g.indices.size(), c.uIndices) << c.szWhat;
        }
        for (uint16_t i : g.indices) EXPECT_LT(i, g.vertices.size()) << c.szWhat;
    }
}

TEST(DecalGeometry, RowsJoinIntoOneStripOverTheirSharedColumns)
{
    // Rows 3..7 of columns 3..7, numbered from 0 in row order: each pair of
    // rows is one segment, the next begins with a repeat of its first vertex.
    const TOK::Terrain terrain = MakeTerrain(11, 11, [](int32_t, int32_t) { return uint16_t(0); });
    const DecalGeometry g = Build(terrain, {400, 400, 1000, 1000, 0, 100});
    ASSERT_EQ(g.indices.size(), 46u);
    const std::vector<uint16_t> first(g.indices.begin(), g.indices.begin() + 13);
    EXPECT_EQ(first, (std::vector<uint16_t>{5, 0, 6, 1, 7, 2, 8, 3, 9, 4, 4, 10, 10}));
    EXPECT_EQ(g.indices.back(), 19);
    EXPECT_EQ(g.indices[g.indices.size() - 2], 24);
}

TEST(DecalGeometry, AFootprintPastTheReachOfItsOriginIsClippedNotWrapped)
{
    const TOK::Terrain terrain = MakeTerrain(400, 400, [](int32_t, int32_t) { return uint16_t(0); });
    for (int32_t iAngle : {0, 30, 45}) {
        const DecalGeometry g = Build(terrain, {60000, 60000, 40000, 40000, iAngle, 100});
        ASSERT_FALSE(g.vertices.empty()) << iAngle;
        EXPECT_LE(g.vertices.size(), 65536u) << iAngle;
        for (size_t i = 1; i < g.vertices.size(); ++i) {
            const DecalVertex& a = g.vertices[i - 1];
            const DecalVertex& b = g.vertices[i];
            // Along a row x grows by one vertex; a new row starts higher.
            if (a.y == b.y) EXPECT_EQ(b.x - a.x, 200) << iAngle;
            else EXPECT_GT(b.y, a.y) << iAngle;
        }
        for (const DecalVertex& v : g.vertices) {
            EXPECT_LE(std::abs(v.x), GFX::kDecalReach * 200) << iAngle;
            EXPECT_GT(v.y, 0) << iAngle;
            EXPECT_LE(v.y, GFX::kDecalReach * 200) << iAngle;
        }
        for (uint16_t i : g.indices) EXPECT_LT(i, g.vertices.size()) << iAngle;
    }
}

TEST(DecalGeometry, NoSizeOrScaleGivesNoGeometry)
{
    const TOK::Terrain terrain = MakeTerrain(11, 11, [](int32_t, int32_t) { return uint16_t(0); });
    for (const DecalPlacement& p : {DecalPlacement{0, 400, 1000, 1000, 0, 100}, DecalPlacement{400, 0, 1000, 1000, 0, 100},
                                    DecalPlacement{400, 400, 1000, 1000, 0, 0},
                                    DecalPlacement{-400, 400, 1000, 1000, 0, 100}}) {
        const DecalGeometry g = Build(terrain, p);
        EXPECT_TRUE(g.vertices.empty());
        EXPECT_TRUE(g.indices.empty());
    }
}

TEST(DecalGeometry, WordsAndBytesSaturateAndNaNGivesZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, uint8_t> bytes[] = {{-1.0f, 0}, {0.0f, 127}, {1.0f, 255}, {3.0f, 255}, {-5.0f, 0}, {nan, 0}};
    for (const auto& [c, b] : bytes) EXPECT_EQ(GFX::PackDecalByte(c), b) << c;
    const std::pair<float, int16_t> words[] = {{-1.5f, -1}, {4096.9f, 4096}, {1e9f, 32767}, {-1e9f, -32768}, {nan, 0}};
    for (const auto& [f, w] : words) EXPECT_EQ(GFX::PackDecalWord(f), w) << f;

    // A decal a hundredth of a tile wide: its margin's texture coordinates
    // lie far past 16 bits.
    const TOK::Terrain terrain = MakeTerrain(11, 11, [](int32_t, int32_t) { return uint16_t(0); });
    const DecalGeometry g = Build(terrain, {2, 2, 1000, 1000, 0, 100});
    ASSERT_FALSE(g.vertices.empty());
    for (const DecalVertex& v : g.vertices) {
        if (GridOf(g, v) == std::make_pair(5, 5)) continue;
        EXPECT_TRUE(std::abs(v.u) >= 32767 || std::abs(v.v) >= 32767);
    }
}

} // namespace
