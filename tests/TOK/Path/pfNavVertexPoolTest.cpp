// Welding of the navigation vertex pool, near-point queries and compaction.
#include <algorithm>

#include "tests/TOK/Path/NavFixture.h"

namespace {

using TOK::FindOrAddNavVertex;

// Checks the shared pool in which polygons keep their corners as indices. Adding a point returns
// an existing index if one lies near enough, found through a hash over grid cells, and otherwise
// appends a new one. Compaction drops points that no polygon uses, welds the rest again and
// rewrites the polygons' indices, so an index held outside a polygon does not survive it.
class NavVertexPool : public NavFixture {};

TEST_F(NavVertexPool, WeldsBelowThreeUnits)
{
    const uint32_t a = FindOrAddNavVertex(0, 0, 0);
    EXPECT_EQ(FindOrAddNavVertex(2, 2, 0), a);   // squared distance 8
    EXPECT_NE(FindOrAddNavVertex(3, 0, 0), a);   // 9 is not below 9
    EXPECT_NE(FindOrAddNavVertex(0, 0, 10), a);  // heights count
    // The three entries are the origin, (3, 0, 0) and (0, 0, 10); (2, 2, 0) added none.
    EXPECT_EQ(TOK::NavVertexCount(), 3u);
}

TEST_F(NavVertexPool, WeldsAcrossCellsAndAtNegativeCoordinates)
{
    const uint32_t a = FindOrAddNavVertex(9.5f, 19.5f, 0);
    EXPECT_EQ(FindOrAddNavVertex(10.5f, 20.5f, 0), a);
    const uint32_t b = FindOrAddNavVertex(-1.5f, -1.5f, 0);
    EXPECT_EQ(FindOrAddNavVertex(0.5f, 0.5f, 0), b);
    const uint32_t c = FindOrAddNavVertex(-9.5f, -1.5f, 0);  // cell 0
    EXPECT_EQ(FindOrAddNavVertex(-11.0f, -1.5f, 0), c);       // cell -1
    // Cells round towards zero, so cell 0 reaches to both sides of the origin: -2 and 5 share it,
    // and -12 falls into cell -1.
    EXPECT_EQ(TOK::NavWeldCell(-2.0f), TOK::NavWeldCell(5.0f));
    EXPECT_EQ(TOK::NavWeldCell(-12.0f), -1);
}

TEST_F(NavVertexPool, HashIsUnsignedAndMasked)
{
    EXPECT_EQ(TOK::NavVertexHash(1, 1), (13123u + 14401u) & 0x7FFF);
    // The negative product wraps around as unsigned before masking: 32768 - 13123 = 19645.
    EXPECT_EQ(TOK::NavVertexHash(-1, 0), (0u - 13123u) & 0x7FFF);
}

TEST_F(NavVertexPool, NearPointsIgnoreHeight)
{
    const uint32_t low = FindOrAddNavVertex(100, 100, 0), high = FindOrAddNavVertex(100, 100, 10);
    FindOrAddNavVertex(103, 100, 0);
    std::vector<uint32_t> near;
    TOK::FindNavVerticesNear(100, 100, near);
    // The test fixes which points are found, not their order or how often each is reported.
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    EXPECT_EQ(near, (std::vector<uint32_t>{low, high}));
}

TEST_F(NavVertexPool, CompactionKeepsUsedPointsAndWeldsThemAgain)
{
    TOK::NavGlobals& nav = TOK::Nav();
    TOK::NavPolygonList& bucket = nav.m_meshes[0].m_current[5];
    bucket.push_back(NavPolygonOf({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}));
    FindOrAddNavVertex(500, 500, 0);  // unused
    // Two points 2 apart, added apart because the hash was reset in between.
    const uint32_t kept = FindOrAddNavVertex(200, 0, 0);
    TOK::ResetNavVertexHash();
    const uint32_t close = FindOrAddNavVertex(202, 0, 0);
    ASSERT_NE(kept, close);
    bucket.push_back(NavPolygonOf({{100, 0, 0}, {300, 0, 0}, {300, 100, 0}}));
    bucket.back().m_vertices.push_back(kept);
    bucket.back().m_vertices.push_back(close);
    bucket.back().m_vertices.push_back(FindOrAddNavVertex(400, 400, 0));
    TOK::CompactNavVertices(true);
    EXPECT_EQ(TOK::GetNavCompactionMark(), TOK::NavVertexCount());
    EXPECT_EQ(CornersOf(bucket[0]), (std::vector<TOK::NavPoint>{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}));
    // The merged pair points to one entry, and every later index still to its own point.
    EXPECT_EQ(bucket[1].m_vertices[3], bucket[1].m_vertices[4]);
    EXPECT_EQ(bucket[1].Point(5).x, 400.0f);
    EXPECT_EQ(bucket[1].Point(2).x, 300.0f);
    // Left are the triangle's three corners, (300, 0), (300, 100), the merged pair and (400, 400).
    // (100, 0) is shared by both polygons, and the unused (500, 500) is gone.
    EXPECT_EQ(TOK::NavVertexCount(), 7u);
}

TEST_F(NavVertexPool, UnforcedCompactionWaitsForGrowth)
{
    const auto grow = [](uint32_t to) {
        // Points 10 apart never weld, so each call adds exactly one and the pool ends at the size
        // asked for.
        for (uint32_t i = TOK::NavVertexCount(); i < to; ++i)
            FindOrAddNavVertex(float(i) * 10, 0, 0);
    };
    grow(10000);
    TOK::SetNavCompactionMark(10000);
    // 1999 points above the mark are not enough to start an unforced compaction, while the 5000
    // reached below are.
    grow(11999);
    TOK::CompactNavVertices(false);
    EXPECT_EQ(TOK::NavVertexCount(), 11999u);
    grow(15000);
    TOK::CompactNavVertices(false);
    EXPECT_EQ(TOK::NavVertexCount(), 0u);  // nothing refers to them
    EXPECT_EQ(TOK::GetNavCompactionMark(), 0u);
}

} // namespace
