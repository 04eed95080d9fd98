// Sampling, normals, area statistics, the water vote and the dirty boxes on
// tiny grids.
#include <cmath>

#include "tests/TOK/World/TinyTerrain.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainException.h"

#include <gtest/gtest.h>

namespace {

using BAS::Box;
using BAS::Point;
using TOK::Terrain;

// Resize takes counts of height corners, so 33 x 18 corners make 32 x 17 tiles. The other sizes
// follow from the tiles: four passability cells a side (32 * 4 = 128), one grass cell per 16 whole
// tiles (17 / 16 = 1) and 200 units a side (32 * 200 = 6400).
TEST(TerrainGridTest, ResizeSetsCountsAndZeroFills)
{
    Terrain terrain;
    EXPECT_EQ(terrain.m_nWaterLevel, TOK::kWaterLevelUnknown);
    EXPECT_TRUE(terrain.m_boxHeightDirty.IsEmpty());
    EXPECT_FALSE(terrain.m_boxHeightDirty.min.HasZ());
    terrain.Resize(33, 18);
    EXPECT_EQ(terrain.m_nTilesX, 32);
    EXPECT_EQ(terrain.m_nTilesY, 17);
    EXPECT_EQ(terrain.m_nCellsX, 128);
    EXPECT_EQ(terrain.m_nCellsY, 68);
    EXPECT_EQ(terrain.m_nGrassX, 2);
    EXPECT_EQ(terrain.m_nGrassY, 1) << "a partial grass cell is not counted";
    EXPECT_EQ(terrain.m_nSizeX, 6400);
    EXPECT_EQ(terrain.m_nSizeY, 3400);
    EXPECT_EQ(terrain.m_pHeight.size(), 33u * 18u);
    EXPECT_EQ(terrain.m_pType.size(), 32u * 17u);
    // Two cells share a byte, so a row of 128 cells takes 64 bytes.
    EXPECT_EQ(terrain.m_pPass.size(), 64u * 68u);
    EXPECT_EQ(terrain.m_pGrassCells.size(), 2u);
    terrain.m_pHeight[5] = 9;
    // Resizing to the same size still clears the heights, so a caller that wants to keep them has
    // to copy them out first.
    terrain.Resize(33, 18);
    EXPECT_EQ(terrain.m_pHeight[5], 0);
}

TEST(TerrainGridTest, ResizeRefusesSizesOutsideTheBounds)
{
    Terrain terrain;
    // A side of 1 corner has no tile and is refused, while 2 passes; 2050 is refused, while 2049
    // passes below. Only the first pair names its type, and the other braces take theirs from it.
    for (auto [x, y] : {std::pair{1, 513}, {513, 1}, {0, 0}, {2050, 513}, {513, -4}})
        EXPECT_THROW(terrain.Resize(x, y), TOK::ExTerrain) << x << " x " << y;
    EXPECT_NO_THROW(terrain.Resize(2, 2049));
}

TEST(TerrainGridTest, SamplingInterpolatesOnTheTileTriangles)
{
    // One tile: h00 = 0, h10 = 200, h01 = 0, h11 = 200.
    Terrain terrain = MakeTerrain(2, 2, {0, 200, 0, 200});
    // Points are clamped to the last unit inside the map, 199 here, so (200, 0) and (5000, 5000)
    // read 199 and not the corner height of 200. The height depends on x alone in this tile, so
    // (60, 59) and (59, 60), one on each side of the diagonal, both give their x.
    struct {
        Point p;
        uint16_t h;
    } cases[] = {
        {{150, 50}, 150}, {{50, 150}, 50}, {{100, 100}, 100}, {{0, 0}, 0},     {{199, 0}, 199},
        {{-10, -10}, 0},  {{200, 0}, 199}, {{5000, 5000}, 199}, {{60, 59}, 60}, {{59, 60}, 59},
    };
    for (auto& c : cases)
        EXPECT_EQ(SampleHeightGrid(c.p, terrain, terrain.m_pHeight), c.h) << c.p.x << "," << c.p.y;

    // The diagonal from (0, 0) to (1, 1) splits the tile: a corner off the
    // diagonal weighs only on its own side.
    Terrain corner = MakeTerrain(2, 2, {0, 0, 200, 0});
    EXPECT_EQ(SampleHeightGrid({150, 50}, corner, corner.m_pHeight), 0);
    // Where y exceeds x the height runs along the y side first and then across: 200 * 150 / 200 -
    // 200 * 50 / 200 = 100. The mirrored point (150, 50) lies in the other triangle, whose three
    // corners are 0.
    EXPECT_EQ(SampleHeightGrid({50, 150}, corner, corner.m_pHeight), 100);
    EXPECT_EQ(SampleHeightGrid({100, 100}, corner, corner.m_pHeight), 0) << "on the diagonal: the second formula";
    EXPECT_EQ(SampleHeightGrid({1, 199}, corner, corner.m_pHeight), 198);
}

TEST(TerrainGridTest, SurfaceHeightIsTheHigherOfGroundAndWater)
{
    Terrain terrain = MakeTerrain(2, 2, {100, 100, 100, 100}, {0, 0, 300, 300});
    EXPECT_EQ(GetSurfaceHeightAt(terrain, {0, 0}), 100);
    // Water is interpolated like the ground: 300 * 199 / 200 = 298.5, truncated to 298, which
    // beats the ground of 100. At y = 0 the water is 0 and the ground wins.
    EXPECT_EQ(GetSurfaceHeightAt(terrain, {0, 199}), 298);
}

TEST(TerrainGridTest, NormalsFollowTheSlope)
{
    // Ground rising 100 per tile along x.
    Terrain terrain = MakeTerrain(3, 3, {0, 100, 200, 0, 100, 200, 0, 100, 200});
    BAS::Vector3f n = GetTerrainNormalAt({200, 200}, terrain);
    // A rise of 100 over a tile of 200 units is a slope of 0.5, so the unscaled normal is (-0.5,
    // 0, 1), with a length of sqrt(0.25 + 1).
    float fLength = std::sqrt(0.25f + 1.0f);
    EXPECT_FLOAT_EQ(n.x, -0.5f / fLength);
    EXPECT_FLOAT_EQ(n.y, 0.0f);
    EXPECT_FLOAT_EQ(n.z, 1.0f / fLength);
    BAS::Vector3f flat = GetTerrainNormalAt({200, 200}, MakeTerrain(3, 3));
    EXPECT_FLOAT_EQ(flat.z, 1.0f);

    // Water over the low side levels the surface.
    terrain.m_pWater.assign(9, 250);
    // The water of 250 stands above the highest ground of 200, so the surface is level at all nine
    // corners although the ground still slopes.
    BAS::Vector3f surface = GetSurfaceNormalAt({200, 200}, terrain);
    EXPECT_FLOAT_EQ(surface.x, 0.0f);
    EXPECT_FLOAT_EQ(surface.z, 1.0f);
}

TEST(TerrainGridTest, PassabilityAndTypeCellsClampToTheMap)
{
    Terrain terrain = MakeTerrain(3, 3); // 8 x 8 cells, 4 bytes a row
    // A row is 4 bytes, so byte 4 begins row 1, which holds y = 75 (75 / 50 = 1). The even cell
    // lies in the low half, 0xA, and the odd one in the high half, 0x3.
    terrain.m_pPass[4] = 0x3A; // cells (0, 1) low and (1, 1) high
    terrain.m_pPass[0] = 0x50;
    EXPECT_EQ(GetPassability(terrain, {-10, 75}), 0xA);
    EXPECT_EQ(GetPassability(terrain, {60, 75}), 0x3);
    EXPECT_EQ(GetPassability(terrain, {60, 0}), 0x5);
    EXPECT_EQ(GetPassability(terrain, {0, 0}), 0x0);
    terrain.SetPassBits(7, 7, 9);
    // The map ends at 400, and 400 / 50 = 8 is past the last cell, so the point falls back to cell
    // (7, 7). That cell is in byte 7 * 4 + 3 = 31, in the high half because 7 is odd.
    EXPECT_EQ(GetPassability(terrain, {400, 400}), 9);
    EXPECT_EQ(terrain.m_pPass[31], 0x90);

    terrain.m_pType = {1, 2, 3, 4};
    struct {
        Point p;
        uint8_t t;
    } cases[] = {{{0, 0}, 1}, {{199, 199}, 1}, {{200, 0}, 2}, {{0, 200}, 3}, {{999, 999}, 4}, {{-5, 250}, 3}};
    for (auto& c : cases)
        EXPECT_EQ(GetTerrainTypeCell(terrain, c.p), c.t) << c.p.x << "," << c.p.y;
}

TEST(TerrainGridTest, ClipBoxToMap)
{
    Terrain terrain = MakeTerrain(3, 3);
    // Clipping raises min to 0, lowers max to the map size of 400 and drops z. It fails when min
    // ends up beyond max, as with max.x = -100, and the inverted box is still written back. A box
    // of zero width on the edge at 400 counts as inside.
    struct {
        Box in;
        bool bResult;
        Box out;
    } cases[] = {
        {{{-100, -100, 5}, {100, 50, 9}}, true, {{0, 0}, {100, 50}}},
        {{{-300, 0}, {-100, 100}}, false, {{0, 0}, {-100, 100}}},
        {{{400, 0}, {400, 100}}, true, {{400, 0}, {400, 100}}},
        {{{100, 100}, {900, 900}}, true, {{100, 100}, {400, 400}}},
    };
    for (auto& c : cases) {
        Box box = c.in;
        EXPECT_EQ(ClipBoxToMap(terrain, box), c.bResult) << c.in.min.x;
        EXPECT_EQ(box, c.out) << c.in.min.x;
    }
}

TEST(TerrainGridTest, HeightStatsOverALake)
{
    // A basin 100 deep in the middle under water at 150.
    Terrain terrain = MakeTerrain(3, 3, {200, 200, 200, 200, 100, 200, 200, 200, 200},
                                  {150, 150, 150, 150, 150, 150, 150, 150, 150});
    uint16_t uMin = 0, uMax = 0, uAvg = 0;
    // The minimum is taken from the bare ground, even with water included in the mean: the lake
    // bed gives 100 while the surface is 150 at each sample. The far sides of the square are left
    // out, since a sample at (300, 100) would read 200 and raise the maximum.
    HeightStatsInSquare(100, {200, 200}, terrain, true, &uMin, &uMax, &uAvg);
    // Samples (100,100) 150, (200,100) 150, (100,200) 150, (200,200) 100.
    EXPECT_EQ(uMin, 100);
    EXPECT_EQ(uMax, 150);
    EXPECT_EQ(uAvg, 150) << "the mean of the surface, water included";
    HeightStatsInSquare(100, {200, 200}, terrain, false, &uMin, &uMax, &uAvg);
    EXPECT_EQ(uMin, 100);
    EXPECT_EQ(uMax, 150);
    EXPECT_EQ(uAvg, 137) << "(150 + 150 + 150 + 100) / 4, truncated";
    uint16_t uOnlyMax = 7;
    // Results the caller does not want may be null. The wider square reaches ground of 200, which
    // stands out of the water.
    HeightStatsInSquare(150, {200, 200}, terrain, true, nullptr, &uOnlyMax, nullptr);
    EXPECT_EQ(uOnlyMax, 200);
}

TEST(TerrainGridTest, HeightStatsWithoutRadiusTakeTheCentre)
{
    Terrain terrain = MakeTerrain(2, 2, {0, 200, 0, 200}, {120, 120, 120, 120});
    // A radius of zero or less reads just the centre: ground 200 * 50 / 200 = 50 for the minimum,
    // and the water surface of 120 for the maximum and the mean.
    for (int32_t iRadius : {0, -30}) {
        uint16_t uMin = 1, uMax = 1, uAvg = 1;
        HeightStatsInSquare(iRadius, {50, 10}, terrain, true, &uMin, &uMax, &uAvg);
        EXPECT_EQ(uMin, 50) << iRadius;
        EXPECT_EQ(uMax, 120) << iRadius;
        EXPECT_EQ(uAvg, 120) << iRadius;
    }
}

TEST(TerrainGridTest, WaterInCircleNeedsWetSamplesInside)
{
    Terrain terrain = MakeTerrain(5, 5);
    // The index is row * 5 + column, so this is the corner at (400, 400). Interpolation spreads
    // its water thinly into the adjoining tiles.
    terrain.m_pWater[2 * 5 + 2] = 50; // wet around (400, 400) only
    // Only sampled points count. The circle of 400 about (0, 0) covers wet ground at (250, 250),
    // about 354 away, yet the answer is false because no sample lands on it. A radius of 0 gives
    // false even on the wet corner itself.
    struct {
        Point c;
        int32_t r;
        bool bWet;
    } cases[] = {{{400, 400}, 100, true}, {{400, 400}, 0, false}, {{0, 0}, 200, false},
                 {{150, 150}, 250, true}, {{0, 0}, 400, false}, {{300, 300}, 150, true}};
    for (auto& c : cases)
        EXPECT_EQ(WaterInCircle(terrain, c.c, c.r), c.bWet) << c.c.x << " r " << c.r;
}

TEST(TerrainGridTest, MainWaterLevelIsTheWetMajorityAndCached)
{
    struct {
        std::initializer_list<uint16_t> water;
        uint16_t uLevel;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {{300, 300, 300, 400, 400, 0, 0, 0, 0}, 300},
        {{400, 300, 400, 300, 400, 0, 0, 0, 0}, 400},
        {{90, 90, 90, 90, 90, 300, 300, 0, 0}, 300} // 90 is not above the ground of 100
    };
    // Only corners whose water stands above their ground vote. In the second case four dry corners
    // do not outvote three at 300, and with no wet corner the level is 0.
    for (auto& c : cases) {
        Terrain terrain = MakeTerrain(3, 3, {100, 100, 100, 100, 100, 100, 100, 100, 100}, c.water);
        EXPECT_EQ(terrain.GetMainWaterLevel(), c.uLevel);
        EXPECT_EQ(terrain.m_nWaterLevel, c.uLevel);
    }
    Terrain terrain = MakeTerrain(3, 3, {}, {5, 5, 5, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(terrain.GetMainWaterLevel(), 5);
    // Writing the water grid directly does not touch the cached level. MarkHeightsDirty has to
    // follow such a change, or the old level of 5 keeps being returned.
    terrain.m_pWater.assign(9, 7);
    EXPECT_EQ(terrain.GetMainWaterLevel(), 5) << "cached";
    terrain.MarkHeightsDirty(Box({0, 0}, {1, 1}));
    EXPECT_EQ(terrain.GetMainWaterLevel(), 7);
}

TEST(TerrainGridTest, ScaleHeights)
{
    Terrain terrain = MakeTerrain(2, 2, {100, 200, 65535, 3}, {10, 0, 0, 0});
    terrain.m_nWaterLevel = 10;
    terrain.ScaleHeights(3, 2);
    // The product is computed wider than 16 bits but stored in 16 without a limit: 65535 * 3 / 2 =
    // 98302 wraps to 32766. Odd products are truncated, as 3 * 3 / 2 = 4 shows.
    EXPECT_EQ(terrain.m_pHeight, (std::vector<uint16_t>{150, 300, uint16_t(98302), 4}));
    EXPECT_EQ(terrain.m_pVisibleHeight[0], 150);
    EXPECT_EQ(terrain.m_pWater[0], 15);
    EXPECT_EQ(terrain.m_nWaterLevel, TOK::kWaterLevelUnknown);
    EXPECT_EQ(terrain.GetHeightsDirtyBox(), Box({0, 0}, {200, 200}));

    Terrain unscaled = MakeTerrain(2, 2, {100, 200, 300, 400});
    unscaled.ScaleHeights(5, 0);
    EXPECT_EQ(unscaled.m_pHeight, (std::vector<uint16_t>{100, 200, 300, 400})) << "a divisor of 0";
    EXPECT_TRUE(unscaled.GetHeightsDirtyBox().IsEmpty());
}

TEST(TerrainGridTest, DirtyBoxesGrowClipAndReset)
{
    Terrain terrain = MakeTerrain(3, 3);
    terrain.m_nWaterLevel = 3;
    terrain.MarkHeightsDirty(Box({-50, 10, 4}, {30, 40, 8}));
    // The y of 10 shows that an empty dirty box is replaced by the first marked box; merging in
    // its (0, 0) would have pulled min.y down to 0.
    EXPECT_EQ(terrain.GetHeightsDirtyBox(), Box({0, 10}, {30, 40}));
    EXPECT_EQ(terrain.m_nWaterLevel, TOK::kWaterLevelUnknown);
    terrain.MarkHeightsDirty(Box({300, 0}, {900, 20}));
    // The new box is clipped to (300, 0)-(400, 20) and joined with the earlier one, so the result
    // also covers ground between them that was not marked.
    EXPECT_EQ(terrain.GetHeightsDirtyBox(), Box({0, 0}, {400, 40}));

    terrain.m_nWaterLevel = 3;
    terrain.MarkTypesDirty(Box({10, 10}, {20, 20}));
    terrain.MarkPassabilityDirty(Box({5, 5}, {6, 600}));
    EXPECT_EQ(terrain.m_nWaterLevel, 3) << "types and passability leave the water cache";
    EXPECT_EQ(terrain.GetTypesDirtyBox(), Box({10, 10}, {20, 20}));
    EXPECT_EQ(terrain.GetPassabilityDirtyBox(), Box({5, 5}, {6, 400}));

    // The reset calls return the terrain itself and can be chained.
    EXPECT_EQ(&terrain.ResetHeightsDirtyBox().ResetTypesDirtyBox().ResetPassabilityDirtyBox(), &terrain);
    for (const Box& box : {terrain.GetHeightsDirtyBox(), terrain.GetTypesDirtyBox(), terrain.GetPassabilityDirtyBox()}) {
        EXPECT_TRUE(box.IsEmpty());
        EXPECT_EQ(box.min, Point(0, 0));
    }
}

} // namespace
