// The span table worked out by hand, stamping and restoring each kind, the
// type-stamp slope limit, and random triangles that must restore exactly.
#include <algorithm>
#include <random>

#include "tests/TOK/World/TinyTerrain.h"
#include "TOK/World/geTerrainRaster.h"
#include "TOK/World/geTerrainStamp.h"

#include <gtest/gtest.h>

namespace {

using BAS::Point;
using TOK::StampTriangle;
using TOK::Terrain;

// Checks edge rasterising and the triangle stamps built for a 17 x 17 terrain. RasterizeEdge
// widens a column span per row in one global table, so the table must be reset before a new shape
// and the edges of one shape add up in it. Hand-worked cases and a plain reference walk check that
// table. The stamp tests then write triangles into the visible heights, shown types or passability
// bits and look at single entries and at the dirty boxes. Heights and types have base grids, and
// restoring must bring those values back exactly.
struct Span {
    int32_t iRow, iMin, iMax;
};

// One shape: its edges, the cell size to divide by, and the rows it must fill. Rows not listed are
// checked too, through the count of filled rows.
struct EdgeCase {
    const char* szName;
    std::vector<std::pair<Point, Point>> edges;
    int32_t iCell;
    std::vector<Span> spans;  // every filled row; all others stay empty
};

class RasterTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(RasterTest, FillsTheRowsWorkedOutByHand)
{
    const EdgeCase& c = GetParam();
    // Spans left by an earlier case would be merged into this one.
    TOK::ResetRasterRowSpans();
    for (const auto& [a, b] : c.edges) TOK::RasterizeEdge(a, b, c.iCell);
    std::vector<Span> filled;
    for (int32_t r = 0; r < TOK::kRasterRows; ++r) {
        const TOK::RasterRowSpan& s = TOK::GetRasterRowSpan(r);
        // Emptiness is judged by minCol, because -1 in maxCol is also a real column for edges left
        // of the map.
        if (s.minCol != TOK::kRasterNoMinCol) filled.push_back({r, s.minCol, s.maxCol});
    }
    // Stops the test here on a mismatch, since the loop below indexes both lists by the same k.
    ASSERT_EQ(filled.size(), c.spans.size()) << c.szName;
    for (size_t k = 0; k < filled.size(); ++k) {
        EXPECT_EQ(filled[k].iRow, c.spans[k].iRow) << c.szName;
        EXPECT_EQ(filled[k].iMin, c.spans[k].iMin) << c.szName << " row " << filled[k].iRow;
        EXPECT_EQ(filled[k].iMax, c.spans[k].iMax) << c.szName << " row " << filled[k].iRow;
    }
}

// All three lie in row 0 with 200-unit cells, in columns 210 / 200 = 1, 590 / 200 = 2 and 400 /
// 200 = 2, so the span is 1 to 2.
const Point kTop(210, 10), kRight(590, 50), kLow(400, 150);

INSTANTIATE_TEST_SUITE_P(
    Spans, RasterTest,
    ::testing::Values(
        EdgeCase{"one row", {{kTop, kRight}, {kTop, kLow}, {kRight, kLow}}, 200, {{0, 1, 2}}},
        // Crosses y = 200 at x = 300.
        EdgeCase{"row boundary", {{Point(100, 100), Point(500, 300)}}, 200, {{0, 0, 1}, {1, 1, 2}}},
        EdgeCase{"downwards", {{Point(500, 300), Point(100, 100)}}, 200, {{0, 0, 1}, {1, 1, 2}}},
        // A sliver along y = 200: its long edges meet row 1 only at x = 500.
        EdgeCase{"thin", {{Point(0, 199), Point(1000, 199)}, {Point(0, 199), Point(1000, 201)}, {Point(1000, 199), Point(1000, 201)}},
                 200,
                 {{0, 0, 5}, {1, 2, 5}}},
        // Left of and above the origin nothing is written; row 0 gets x 0..100.
        EdgeCase{"negative", {{Point(-300, -300), Point(100, 100)}}, 200, {{0, 0, 0}}},
        EdgeCase{"left of the map", {{Point(-900, 10), Point(-10, 10)}}, 200, {{0, -1, -1}}},
        // Rows past the table are dropped, the last one is kept.
        EdgeCase{"past the table", {{Point(0, 8191 * 50 + 10), Point(0, 9000 * 50)}}, 50, {{8191, 0, 0}}},
        EdgeCase{"three rows of cells", {{Point(0, 0), Point(120, 120)}}, 50, {{0, 0, 1}, {1, 1, 2}, {2, 2, 2}}}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) {
        // Test names may not contain spaces, so they become underscores.
        std::string strName = info.param.szName;
        for (char& c : strName)
            if (c == ' ') c = '_';
        return strName;
    });

// The edge walk as written out step by step, for coordinates on the map.
struct ReferenceSpans {
    // One entry per row, starting empty. Add does no range check, so callers must keep rows within
    // 0 to 8191.
    std::vector<TOK::RasterRowSpan> rows = std::vector<TOK::RasterRowSpan>(TOK::kRasterRows);

    void Add(int32_t r, int32_t c)
    {
        TOK::RasterRowSpan& s = rows[size_t(r)];
        // The first column goes into minCol and leaves maxCol at -1. A second column to the right
        // sets maxCol; one to the left or equal moves the old minimum there first. Adding 3 then 1
        // gives 1 to 3, and adding 3 twice gives 3 to 3. Edge adds two columns to a row it visits,
        // so no span stays half set.
        if (c <= s.minCol) {
            if (s.maxCol == -1 && s.minCol != 8192) s.maxCol = s.minCol;
            s.minCol = c;
        } else if (c > s.maxCol) {
            s.maxCol = c;
        }
    }

    void Edge(const Point& a, const Point& b, int32_t cell)
    {
        const int32_t rowA = a.y / cell, rowB = b.y / cell;
        // Returning here also keeps dy from being zero in the divisions below.
        if (rowA == rowB) {
            Add(rowA, a.x / cell);
            Add(rowA, b.x / cell);
            return;
        }
        const int32_t dir = a.y < b.y ? 1 : -1;
        // Products of two map distances can pass 32 bits: 8191 * 200 squared is about 2.7e12.
        const int64_t dx = b.x - a.x, dy = b.y - a.y;
        // The first row boundary the edge meets. Going down from y 100 with cell 200 it is 100 +
        // 100 = 200. Going up from y 300 the remainder of -300 is -100, which gives 200 as well;
        // from y 400 the remainder is 0 and the boundary is the start itself.
        int64_t y1 = dir > 0 ? a.y + (cell - a.y % cell) : a.y + ((-a.y) % cell);
        // For the edge (100, 100) to (500, 300) this is 400 * 100 / 200 + 100 = 300, so row 0 gets
        // columns 0 to 1 and row 1 gets 1 to 2.
        int64_t x1 = dx * (y1 - a.y) / dy + a.x;
        Add(rowA, a.x / cell);
        Add(rowA, int32_t(x1 / cell));
        for (int32_t r = rowA + dir; r != rowB; r += dir) {
            // Each crossing is worked out from the start point and not from the one before, so
            // rounding does not add up along the edge.
            const int64_t y2 = y1 + dir * cell, x2 = (y2 - a.y) * dx / dy + a.x;
            Add(r, int32_t(x1 / cell));
            Add(r, int32_t(x2 / cell));
            x1 = x2;
            y1 = y2;
        }
        // The last row runs from the final crossing to the end point, which need not lie on a
        // boundary.
        Add(rowB, int32_t(x1 / cell));
        Add(rowB, b.x / cell);
    }
};

TEST(RasterEdgeTest, RandomEdgesOnTheMapMatchTheStepByStepWalk)
{
    // A fixed seed repeats the same sequence in every run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int32_t cell : {50, 200}) {
        // The upper end falls in the last row, 8191. Without negative values integer division
        // rounds down, which the reference relies on.
        std::uniform_int_distribution<int32_t> coordinate(0, 8191 * cell);
        std::uniform_int_distribution<int32_t> near(-3000, 3000);
        for (int k = 0; k < 1000; ++k) {
            const Point a(coordinate(random), coordinate(random));
            // Mostly short edges, as surfaces have, some across the map.
            const Point b = k % 4 ? Point(std::clamp(a.x + near(random), 0, 8191 * cell),
                                          std::clamp(a.y + near(random), 0, 8191 * cell))
                                  : Point(coordinate(random), coordinate(random));
            TOK::ResetRasterRowSpans();
            TOK::RasterizeEdge(a, b, cell);
            ReferenceSpans reference;
            reference.Edge(a, b, cell);
            // Rows the edge does not touch are compared as well, which catches stray writes.
            for (int32_t r = 0; r < TOK::kRasterRows; ++r) {
                const TOK::RasterRowSpan& s = TOK::GetRasterRowSpan(r);
                ASSERT_EQ(s.minCol, reference.rows[size_t(r)].minCol) << a.x << "," << a.y << " " << b.x << "," << b.y;
                ASSERT_EQ(s.maxCol, reference.rows[size_t(r)].maxCol) << a.x << "," << a.y << " " << b.x << "," << b.y;
            }
        }
    }
}

class StampTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_terrain = MakeTerrain(17, 17);
        // The limit is a global variable, so it is set for each test; the 61 and 62 in the type
        // test depend on this value.
        TOK::g_varApplyTypeMaxSlope.Set(30);
    }

    uint16_t Visible(int32_t i, int32_t j) const { return m_terrain.m_pVisibleHeight[size_t(j * 17 + i)]; }
    // Types belong to tiles, so a row holds 16 entries and not the 17 of the vertex grids.
    uint8_t Shown(int32_t i, int32_t j) const { return m_terrain.m_pTypeShown[size_t(j * 16 + i)]; }

    Terrain m_terrain;
};

TEST_F(StampTest, AFlatWalkTriangleStampsItsHeightAndRestoresTheGround)
{
    for (size_t k = 0; k < m_terrain.m_pHeight.size(); ++k) m_terrain.m_pHeight[k] = uint16_t(k * 7);
    m_terrain.m_pVisibleHeight = m_terrain.m_pHeight;
    // The corners sit on vertices (2, 2), (6, 2) and (2, 6). Vertex (4, 4) lies on the long edge
    // and counts as covered.
    const StampTriangle t{Point(400, 400, 500), Point(1200, 400, 500), Point(400, 1200, 500)};
    Terrain::StampTrianglesVisibleHeights(1, &t, m_terrain, false);
    EXPECT_EQ(Visible(2, 2), 500);
    EXPECT_EQ(Visible(6, 2), 500);
    EXPECT_EQ(Visible(4, 4), 500);
    EXPECT_EQ(Visible(1, 1), m_terrain.m_pHeight[18]);
    // The triangle's bounds grown by one tile, 200 units, on each side.
    EXPECT_EQ(m_terrain.GetHeightsDirtyBox(), BAS::Box(Point(200, 200), Point(1400, 1400)));
    // Changing heights drops the stored water level.
    EXPECT_EQ(m_terrain.m_nWaterLevel, TOK::kWaterLevelUnknown);
    // The height of 500 plays no part in a restore; the base grid is copied back.
    Terrain::StampTrianglesVisibleHeights(1, &t, m_terrain, true);
    EXPECT_EQ(m_terrain.m_pVisibleHeight, m_terrain.m_pHeight);
}

TEST_F(StampTest, ASlopedPlaneInterpolatesAndClampsToSixteenBits)
{
    // z = 100 x: rises past 65535 within the map, and below 0 to the left.
    const StampTriangle t{Point(0, 0, 0), Point(800, 0, 80000), Point(0, 800, 0)};
    Terrain::StampTrianglesVisibleHeights(1, &t, m_terrain, false);
    EXPECT_EQ(Visible(1, 0), 20000);
    EXPECT_EQ(Visible(3, 0), 60000);
    // The plane reaches 80000 here, which a plain cast to 16 bits would wrap to 14464.
    EXPECT_EQ(Visible(4, 0), 65535);
    const StampTriangle falling{Point(0, 0, 0), Point(800, 0, -80000), Point(0, 800, 0)};
    Terrain::StampTrianglesVisibleHeights(1, &falling, m_terrain, false);
    // The first stamp left 40000 at this vertex and the plane now gives -40000. Ending at 0 shows
    // that a later stamp replaces the earlier one and does not keep the higher value.
    EXPECT_EQ(Visible(2, 0), 0);
}

TEST_F(StampTest, ACornerOnTheGroundTakesTheGroundHeight)
{
    std::fill(m_terrain.m_pHeight.begin(), m_terrain.m_pHeight.end(), uint16_t(300));
    // Two corners are given without a height and take 300 from the ground; the third keeps 700, so
    // halfway between them the plane is at 500.
    const StampTriangle t{Point(400, 400), Point(1200, 400), Point(400, 1200, 700)};
    Terrain::StampTrianglesVisibleHeights(1, &t, m_terrain, false);
    EXPECT_EQ(Visible(2, 2), 300);
    EXPECT_EQ(Visible(2, 6), 700);
    EXPECT_EQ(Visible(2, 4), 500);
}

TEST_F(StampTest, TypesTakeOnlyWhereTheGroundIsFlatEnough)
{
    // Vertex (5, 5)'s neighbour (6, 6) differs by 61: allowed; by 62: not.
    for (uint16_t iDifference : {61, 62}) {
        // The second round starts from clean grids, or the type stamped in the first would still
        // be there.
        m_terrain.m_pVisibleHeight.assign(m_terrain.m_pVisibleHeight.size(), 0);
        m_terrain.m_pVisibleHeight[6 * 17 + 6] = iDifference;
        std::fill(m_terrain.m_pTypeShown.begin(), m_terrain.m_pTypeShown.end(), uint8_t(0));
        // Around vertex (5, 5) only.
        const StampTriangle t{Point(950, 950), Point(1040, 950), Point(950, 1040)};
        const uint8_t uType = 9;
        Terrain::StampTrianglesTiles(1, &t, m_terrain, &uType, false);
        EXPECT_EQ(Shown(5, 5), iDifference == 61 ? 9 : 0) << iDifference;
        EXPECT_EQ(Shown(4, 5), 0);
        // This box grows unevenly: 200 units below the minimum, 950 to 750, and 400 above the
        // maximum, 1040 to 1440.
        EXPECT_EQ(m_terrain.GetTypesDirtyBox(), BAS::Box(Point(750, 750), Point(1440, 1440)));
    }
}

TEST_F(StampTest, TypesRestoreToTheBaseGrid)
{
    for (size_t k = 0; k < m_terrain.m_pType.size(); ++k) m_terrain.m_pType[k] = uint8_t(k % 5);
    m_terrain.m_pTypeShown = m_terrain.m_pType;
    const StampTriangle t{Point(0, 0), Point(3000, 0), Point(0, 3000)};
    const uint8_t uType = 7;
    Terrain::StampTrianglesTiles(1, &t, m_terrain, &uType, false);
    // The base types run from 0 to 4, so a 7 can only come from the stamp.
    EXPECT_EQ(Shown(3, 3), 7);
    Terrain::StampTrianglesTiles(1, &t, m_terrain, &uType, true);
    EXPECT_EQ(m_terrain.m_pTypeShown, m_terrain.m_pType);
}

TEST_F(StampTest, PassabilityKindsFollowTheirTable)
{
    // The first three kinds replace a blocked cell's bits, 8 becoming 2 or 6 and 12 becoming 5.
    // Kind 0x200 adds 8 and keeps what was there, which its two rows show with 4 and 3.
    struct Case {
        uint32_t uKind;
        uint8_t uBefore, uAfter;
    } cases[] = {{0x2, 8, 2}, {0x4, 8, 6}, {0x40, 12, 5}, {0x200, 4, 12}, {0x200, 3, 11}};
    for (const Case& c : cases) {
        // A byte holds two cells, so the starting bits go into both halves.
        m_terrain.m_pPass.assign(m_terrain.m_pPass.size(), uint8_t(c.uBefore | c.uBefore << 4));
        const StampTriangle t{Point(100, 100), Point(420, 100), Point(100, 420)};
        TOK::StampSurfaceTriangles(c.uKind, 1, &t, nullptr, m_terrain, false);
        // Cells (2..8, 2) are covered, from an odd to an even column.
        for (int32_t i = 2; i <= 8; ++i) EXPECT_EQ(m_terrain.PassBits(i, 2), c.uAfter) << c.uKind << " cell " << i;
        EXPECT_EQ(m_terrain.PassBits(1, 2), c.uBefore);
        // Cell 9 shares its byte with the covered cell 8, so a write must change one half and keep
        // the other.
        EXPECT_EQ(m_terrain.PassBits(9, 2), c.uBefore);
        EXPECT_EQ(m_terrain.PassBits(2, 9), c.uBefore);
        // Here the bounds grow by one passability cell, 50 units.
        EXPECT_EQ(m_terrain.GetPassabilityDirtyBox(), BAS::Box(Point(50, 50), Point(470, 470)));
    }
}

TEST_F(StampTest, KindsWithoutAStampChangeNothing)
{
    const Terrain before = m_terrain;
    const StampTriangle t{Point(0, 0), Point(3000, 0), Point(0, 3000)};
    // Called with a triangle that covers much of the map, so a stamp wrongly made for one of these
    // kinds would show in the grids.
    for (uint32_t uKind : {0x8u, 0x10u, 0x80u, 0x400u}) TOK::StampSurfaceTriangles(uKind, 1, &t, nullptr, m_terrain, false);
    EXPECT_EQ(m_terrain.m_pPass, before.m_pPass);
    EXPECT_EQ(m_terrain.m_pVisibleHeight, before.m_pVisibleHeight);
    EXPECT_EQ(m_terrain.m_pTypeShown, before.m_pTypeShown);
}

TEST_F(StampTest, TrianglesReachingPastTheMapStampOnlyInsideIt)
{
    // The long edge runs along x + y = 85000, so the whole 3200-unit map lies inside; its first
    // and last entries must be stamped and nothing beyond them written.
    const StampTriangle t{Point(-5000, -5000, 100), Point(90000, -5000, 100), Point(-5000, 90000, 100)};
    Terrain::StampTrianglesVisibleHeights(1, &t, m_terrain, false);
    EXPECT_EQ(Visible(0, 0), 100);
    EXPECT_EQ(Visible(16, 16), 100);
    Terrain::StampTrianglesPassability(1, &t, m_terrain, 0, 8);
    EXPECT_EQ(m_terrain.PassBits(63, 63), 8);
}

TEST_F(StampTest, TrianglesWhollyOffTheMapLeaveTheDirtyBoxesAlone)
{
    const Terrain before = m_terrain;
    const StampTriangle t{Point(-5000, -5000, 100), Point(-4000, -5000, 100), Point(-5000, -4000, 100)};
    const uint8_t uType = 3;
    Terrain::StampTrianglesVisibleHeights(1, &t, m_terrain, false);
    Terrain::StampTrianglesTiles(1, &t, m_terrain, &uType, false);
    Terrain::StampTrianglesPassability(1, &t, m_terrain, 0, 8);
    // A box that grew here would report a change where no grid entry was touched.
    EXPECT_TRUE(m_terrain.GetHeightsDirtyBox().IsEmpty());
    EXPECT_TRUE(m_terrain.GetTypesDirtyBox().IsEmpty());
    EXPECT_TRUE(m_terrain.GetPassabilityDirtyBox().IsEmpty());
    EXPECT_EQ(m_terrain.m_pVisibleHeight, before.m_pVisibleHeight);
    EXPECT_EQ(m_terrain.m_pPass, before.m_pPass);
}

TEST_F(StampTest, RandomTrianglesStampedThenRestoredGiveTheGridsBack)
{
    std::mt19937 random(38);
    // Corners reach past the 3200-unit map on all sides, and heights go below 0 and above 65535,
    // so clipping and clamping are both exercised.
    std::uniform_int_distribution<int32_t> coordinate(-1000, 4400), height(-500, 70000);
    for (size_t k = 0; k < m_terrain.m_pHeight.size(); ++k) m_terrain.m_pHeight[k] = uint16_t(random() % 2000);
    for (size_t k = 0; k < m_terrain.m_pType.size(); ++k) m_terrain.m_pType[k] = uint8_t(random() % 8);
    m_terrain.m_pVisibleHeight = m_terrain.m_pHeight;
    m_terrain.m_pTypeShown = m_terrain.m_pType;
    std::vector<StampTriangle> triangles(40);
    std::vector<uint8_t> types(triangles.size());
    for (size_t k = 0; k < triangles.size(); ++k) {
        auto point = [&] { return Point(coordinate(random), coordinate(random), height(random)); };
        triangles[k] = {point(), point(), point()};
        // Stamped types start at 100 while the base types stay below 8, so the two cannot be
        // confused.
        types[k] = uint8_t(100 + k);
    }
    const int32_t n = int32_t(triangles.size());
    Terrain::StampTrianglesVisibleHeights(n, triangles.data(), m_terrain, false);
    Terrain::StampTrianglesTiles(n, triangles.data(), m_terrain, types.data(), false);
    // Makes sure the stamps did something, since the restore checks would also pass if nothing had
    // been written.
    EXPECT_NE(m_terrain.m_pVisibleHeight, m_terrain.m_pHeight);
    Terrain::StampTrianglesVisibleHeights(n, triangles.data(), m_terrain, true);
    // The visible heights have changed since the types were stamped, so restoring must not depend
    // on the slope limit giving the same answer twice.
    Terrain::StampTrianglesTiles(n, triangles.data(), m_terrain, types.data(), true);
    EXPECT_EQ(m_terrain.m_pVisibleHeight, m_terrain.m_pHeight);
    EXPECT_EQ(m_terrain.m_pTypeShown, m_terrain.m_pType);
}

} // namespace
