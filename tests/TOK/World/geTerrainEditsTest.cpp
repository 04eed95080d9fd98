// Circle edits of heights and types, the type remap, and the passability
// circle and box with their dirty boxes.
#include "tests/TOK/World/TinyTerrain.h"
#include "TOK/World/geTerrainEdits.h"

#include <gtest/gtest.h>

namespace {

using BAS::Box;
using BAS::Point;
using TOK::Terrain;

// Works on a flat map of 17 x 17 vertices, 200 units apart. That gives 16 x 16 tiles and, at four
// passability cells of 50 units along each tile side, 64 x 64 cells. Vertex 8 therefore lies at
// 1600 and cell 20 at 1000.
class TerrainEditTest : public ::testing::Test {
protected:
    void SetUp() override { m_terrain = MakeTerrain(17, 17); }

    // Heights belong to vertices and have rows of 17; types belong to tiles and have rows of 16.
    uint16_t Height(int32_t i, int32_t j) const { return m_terrain.m_pHeight[size_t(j * 17 + i)]; }
    uint8_t Type(int32_t i, int32_t j) const { return m_terrain.m_pType[size_t(j * 16 + i)]; }
    // Lists cells row by row, the same order as Rect, so the two vectors can be compared directly.
    std::vector<std::pair<int32_t, int32_t>> Blocked() const
    {
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (int32_t j = 0; j < m_terrain.m_nCellsY; ++j)
            for (int32_t i = 0; i < m_terrain.m_nCellsX; ++i)
                if (m_terrain.PassBits(i, j) & TOK::kPassBlocked) cells.emplace_back(i, j);
        return cells;
    }
    // Both bounds are inclusive, and both x bounds come before the y bounds.
    static std::vector<std::pair<int32_t, int32_t>> Rect(int32_t x0, int32_t x1, int32_t y0, int32_t y1)
    {
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (int32_t j = y0; j <= y1; ++j)
            for (int32_t i = x0; i <= x1; ++i) cells.emplace_back(i, j);
        return cells;
    }

    Terrain m_terrain;
};

// The outer radius comes first, the inner one after the centre. Vertex 10 is 400 away and gets the
// full 1000, vertex 11 at 600 is half way to 800 and gets 500, and vertex 12 at 800 gets nothing.
// The edit also drops the known water level.
TEST_F(TerrainEditTest, HeightCirclesSetTheInsideAndBlendToTheOuterRadius)
{
    m_terrain.SetHeightCircle(800, Point(1600, 1600), 400, 1000);
    EXPECT_EQ(Height(8, 8), 1000);
    EXPECT_EQ(Height(10, 8), 1000);
    EXPECT_EQ(Height(11, 8), 500);
    EXPECT_EQ(Height(12, 8), 0);
    EXPECT_EQ(m_terrain.m_pVisibleHeight, m_terrain.m_pHeight);
    EXPECT_EQ(m_terrain.GetHeightsDirtyBox(), Box(Point(800, 800), Point(2400, 2400)));
    EXPECT_EQ(m_terrain.m_nWaterLevel, TOK::kWaterLevelUnknown);
}

TEST_F(TerrainEditTest, HeightCircleRadiiEdgeCases)
{
    // Zero radii touch only a vertex right under the centre.
    m_terrain.SetHeightCircle(0, Point(1600, 1600), 0, 77);
    // The centre lies midway between the vertices at 1600 and 1800, so no vertex is hit.
    m_terrain.SetHeightCircle(0, Point(1700, 1600), 0, 99);
    EXPECT_EQ(Height(8, 8), 77);
    EXPECT_EQ(std::count(m_terrain.m_pHeight.begin(), m_terrain.m_pHeight.end(), 99), 0);
    // An outer radius of 400: the vertex at 400 keeps its height.
    m_terrain.SetHeightCircle(400, Point(1600, 1600), 0, 400);
    EXPECT_EQ(Height(8, 8), 400);
    EXPECT_EQ(Height(9, 8), 200);
    EXPECT_EQ(Height(10, 8), 0);
    // Values clamp to 16 bits instead of wrapping.
    m_terrain.SetHeightCircle(0, Point(1600, 1600), 0, 70000);
    // Wrapping would have left 4464 here and 65531 for the -5 below.
    EXPECT_EQ(Height(8, 8), 65535);
    m_terrain.SetHeightCircle(0, Point(1600, 1600), 0, -5);
    EXPECT_EQ(Height(8, 8), 0);
}

// Both radii cover the whole map, so only the loop's own limit can spare vertex 16. The dirty box
// alone does not tell which vertices changed.
TEST_F(TerrainEditTest, TheLastVertexColumnAndRowAreNeverEdited)
{
    m_terrain.SetHeightCircle(100000, Point(1600, 1600), 100000, 900);
    for (int32_t k = 0; k < 16; ++k) {
        EXPECT_EQ(Height(k, 15), 900);
        EXPECT_EQ(Height(16, k), 0);
        EXPECT_EQ(Height(k, 16), 0);
    }
}

TEST_F(TerrainEditTest, WaterCirclesChangeOnlyTheWater)
{
    // The same circle as for the heights, but on a grid passed in with its row length of 17, so
    // vertex 11 again shows the blend at 500.
    TOK::EditHeightCircle(800, m_terrain, m_terrain.m_pWater, 17, Point(1600, 1600), 400, 1000);
    EXPECT_EQ(m_terrain.m_pWater[8 * 17 + 11], 500);
    EXPECT_EQ(Height(8, 8), 0);
    EXPECT_EQ(m_terrain.m_pVisibleHeight[8 * 17 + 8], 0);
}

// The point 1100 is the middle of tile 5, yet tile 6 is painted and the dirty box is centred on
// 1200. At radius 200 the count of 5 fits a tile and its four side neighbours; the diagonal ones
// are about 283 away.
TEST_F(TerrainEditTest, TypeCirclesPaintTheTilesAroundTheMovedCentre)
{
    m_terrain.SetTypeCircle(0, Point(1100, 1100), 7);
    EXPECT_EQ(std::count(m_terrain.m_pType.begin(), m_terrain.m_pType.end(), 7), 1);
    EXPECT_EQ(Type(6, 6), 7);
    EXPECT_EQ(m_terrain.m_pTypeShown, m_terrain.m_pType);
    EXPECT_EQ(m_terrain.GetTypesDirtyBox(), Box(Point(1000, 1000), Point(1400, 1400)));
    m_terrain.SetTypeCircle(200, Point(1100, 1100), 3);
    EXPECT_EQ(std::count(m_terrain.m_pType.begin(), m_terrain.m_pType.end(), 3), 5);
}

// Flat ground takes the first type and steep ground the second. Tile 8 is 400 from the centre,
// outside the radius of 200, and keeps type 0.
TEST_F(TerrainEditTest, TypeCirclesBySlopeChooseByTheSurfaceNormal)
{
    m_terrain.SetTypeCircleBySlope(0, Point(1200, 1200), 1, 2);
    EXPECT_EQ(Type(6, 6), 1);
    // Heights rising 300 per 100 units along x: the normal's z is far below 0.35.
    for (int32_t j = 0; j < 17; ++j)
        for (int32_t i = 0; i < 17; ++i) m_terrain.m_pHeight[size_t(j * 17 + i)] = uint16_t(600 * i);
    m_terrain.SetTypeCircleBySlope(200, Point(1200, 1200), 1, 2);
    EXPECT_EQ(Type(6, 6), 2);
    EXPECT_EQ(Type(7, 6), 2);
    EXPECT_EQ(Type(8, 6), 0);
}

TEST_F(TerrainEditTest, RemapTypesRewritesBothGridsAndTheBaseLayer)
{
    for (size_t k = 0; k < m_terrain.m_pType.size(); ++k) m_terrain.m_pType[k] = uint8_t(k % 4);
    m_terrain.m_pTypeShown = m_terrain.m_pType;
    // Makes the shown grid differ from the stored one, so that a remap which merely copied one to
    // the other would be caught.
    m_terrain.m_pTypeShown[1] = 3;
    m_terrain.m_nBaseLayer = 3;
    m_terrain.RemapTypes({{3, 5}});
    EXPECT_EQ(m_terrain.m_pType[3], 5);
    EXPECT_EQ(m_terrain.m_pType[2], 2);
    EXPECT_EQ(m_terrain.m_pTypeShown[1], 5);
    EXPECT_EQ(m_terrain.m_nBaseLayer, 5);
    m_terrain.ResetTypesDirtyBox();
    // Even an empty remap marks the whole map dirty.
    m_terrain.RemapTypes({});
    EXPECT_EQ(m_terrain.GetTypesDirtyBox(), m_terrain.MapBox());
}

// At radius 100 the corners at 950, 1000 and 1050 are inside, while 900 and 1100 lie exactly on
// the circle and stay out. For the same reason radius 0 blocks nothing. The dirty box starts at x
// 800 instead of 850 because two cells share a byte, which moves cell 17 back to 16.
TEST_F(TerrainEditTest, PassCirclesBlockCellsWhoseCornerIsStrictlyInside)
{
    m_terrain.EditPassCircle(0, Point(1000, 1000), true);
    EXPECT_TRUE(Blocked().empty());
    m_terrain.EditPassCircle(100, Point(1000, 1000), true);
    EXPECT_EQ(Blocked(), Rect(19, 21, 19, 21));
    EXPECT_EQ(m_terrain.GetPassabilityDirtyBox(), Box(Point(800, 850), Point(1150, 1150)));
}

// The box covers cells 20 to 22, widened by one to 19 to 23. In x the start then moves back to the
// even cell 18, where a byte begins; rows need no such step.
TEST_F(TerrainEditTest, PassBoxesReachACellBeyondAndStartOnAByte)
{
    m_terrain.EditPassBox(Box(Point(1000, 1000), Point(1100, 1100)), true);
    EXPECT_EQ(Blocked(), Rect(18, 23, 19, 23));
}

// Blocking sets its bit and keeps the others, so both cells end up as 12. Unblocking clears the
// bit in the whole box whoever set it, including cell 40, whose corner lies exactly on the box
// edge at 2000.
TEST_F(TerrainEditTest, BlockingKeepsBlockedCellsAndUnblockingClearsEveryCell)
{
    m_terrain.SetPassBits(20, 20, TOK::kPassBlocked | TOK::kPassNotDeepWater);
    m_terrain.SetPassBits(20, 21, TOK::kPassNotDeepWater);
    m_terrain.EditPassCircle(100, Point(1000, 1000), true);
    EXPECT_EQ(m_terrain.PassBits(20, 20), 12);
    EXPECT_EQ(m_terrain.PassBits(20, 21), 12);
    m_terrain.SetPassBits(40, 40, TOK::kPassBlocked);
    m_terrain.EditPassBox(Box(Point(900, 900), Point(2000, 2000)), false);
    EXPECT_EQ(m_terrain.PassBits(20, 20), TOK::kPassNotDeepWater);
    EXPECT_EQ(m_terrain.PassBits(19, 19), 0);
    EXPECT_EQ(m_terrain.PassBits(40, 40), 0);
}

// Centre plus or minus radius leaves the 32-bit range in these calls. The first three merely have
// to return; the last box must block all 64 x 64 cells and nothing outside the grid.
TEST_F(TerrainEditTest, EditsFarOffTheMapTouchOnlyTheClampedEdge)
{
    m_terrain.SetHeightCircle(INT32_MAX, Point(INT32_MIN, INT32_MIN), 0, 500);
    m_terrain.EditPassCircle(INT32_MAX, Point(INT32_MAX, INT32_MAX), true);
    m_terrain.SetTypeCircle(INT32_MAX, Point(INT32_MAX, INT32_MIN), 4);
    m_terrain.EditPassBox(Box(Point(INT32_MIN, INT32_MIN), Point(INT32_MAX, INT32_MAX)), true);
    EXPECT_EQ(Blocked().size(), size_t(64 * 64));
}

} // namespace
