// Stroke weights over radii and segments, and the water routines on small
// hand-made basins.
#include "TOK/Editor/edStrokeWeights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TOK/Editor/edWaterLevels.h"
#include "TOK/World/geTerrain.h"

namespace {

using namespace EDIT;

// Checks the weights a brush stroke adds to a grid, then the routines that flood, clear and refill
// water on a 7 x 7 terrain. The stroke tests hand a zeroed weight array to one accumulating call
// per pass and read single cells back, with grid points 200 units apart. The water tests share a
// fixture whose terrain is rebuilt for each test, and most of them fill the hollow first, because
// the clear and the relevelling work on the lake that fill leaves. Boxes are in world units,
// counts in vertices.
struct Cell {
    int32_t x, y;
    float fWeight;
};

TEST(StrokeWeights, RadiiAndSegmentsGiveTheRamp)
{
    // Weights are 1 up to r and fall in a straight line to 0 at R. With r 200 and R 600, a cell
    // 400 away gets (600 - 400) / 400 = 0.5. Distances are cut to whole units: cell (3, 3) is
    // 282.8 away, counts as 282 and loses 82 / 400.
    struct Case {
        const char* szWhat;
        int32_t iWidth, iHeight;
        BAS::Point from, to;
        int32_t r, R;
        std::vector<Cell> cells;
    };
    for (const Case& c : {
             Case{"radius 0: the point alone", 5, 5, {400, 400}, {400, 400}, 0, 0,
                  {{2, 2, 1.0f}, {3, 2, 0.0f}, {1, 1, 0.0f}}},
             Case{"radius 1 divides by nothing", 5, 5, {400, 400}, {400, 400}, 0, 1, {{2, 2, 1.0f}, {2, 3, 0.0f}}},
             Case{"between the cells", 5, 5, {300, 0}, {300, 800}, 0, 1, {{1, 2, 0.0f}, {2, 2, 0.0f}}},
             Case{"the ramp from r to R", 7, 7, {400, 400}, {400, 400}, 200, 600,
                  {{2, 2, 1.0f}, {3, 2, 1.0f}, {4, 2, 0.5f}, {5, 2, 0.0f}, {3, 3, 1.0f - 82.0f / 400.0f}}},
             Case{"a diagonal", 5, 5, {0, 0}, {800, 800}, 0, 0,
                  {{0, 0, 1.0f}, {2, 2, 1.0f}, {4, 4, 1.0f}, {1, 2, 0.0f}, {4, 3, 0.0f}}},
             Case{"past the edges", 5, 3, {-400, 200}, {1400, 200}, 0, 0,
                  {{0, 1, 1.0f}, {4, 1, 1.0f}, {2, 0, 0.0f}, {2, 2, 0.0f}}},
             // Signed 32-bit squares wrap from 46,341; the square saturates
             // at 2^32 - 1, a distance of 65,535, instead of wrapping.
             Case{"past 46,341", 400, 1, {0, 0}, {0, 0}, 0, 100000,
                  {{250, 0, 0.5f}, {350, 0, 1.0f - 65535.0f / 100000.0f}, {0, 0, 1.0f}, {100, 0, 0.8f}}},
         }) {
        // A fresh zeroed array for each case, since the call adds to what is already there.
        std::vector<float> weights(size_t(c.iWidth) * c.iHeight, 0.0f);
        // Strength 1000 times 0.001 is a full 1 per pass, so the result is the bare ramp.
        AccumulateStrokeWeights(weights.data(), c.iWidth, c.iHeight, c.from, c.to, c.r, c.R,
                                WeightRule::Add(1000, 0.001f), 200);
        for (const Cell& cell : c.cells)
            EXPECT_NEAR(weights[size_t(cell.y) * c.iWidth + cell.x], cell.fWeight, 1e-6f)
                << c.szWhat << " at " << cell.x << "," << cell.y;
    }
}

TEST(StrokeWeights, RulesAddUpToOneOrPaintFullTilesOnly)
{
    std::vector<float> weights(7 * 7, 0.0f);
    // Strength 100: a tenth a pass inside r, never above 1.
    for (int i = 0; i < 12; ++i)
        AccumulateStrokeWeights(weights.data(), 7, 7, {600, 600}, {600, 600}, 200, 600, WeightRule::Add(100, 0.001f),
                                200);
    EXPECT_FLOAT_EQ(weights[3 * 7 + 3], 1.0f);
    // The cell lies 400 units from the point, half-way down the ramp, so twelve passes of 0.05
    // give 0.6 and the upper clamp is not reached.
    EXPECT_NEAR(weights[3 * 7 + 5], 12 * 0.1f * 0.5f, 1e-5f);
    // Negative strengths stop at 0.
    AccumulateStrokeWeights(weights.data(), 7, 7, {600, 600}, {600, 600}, 200, 600, WeightRule::Add(-5000, 0.001f),
                            200);
    EXPECT_EQ(weights[3 * 7 + 3], 0.0f);

    std::vector<float> tiles(7 * 7, 0.0f);
    // With r and R both 400, a cell exactly 400 away still counts as inside, while the next one at
    // 600 gets nothing.
    AccumulateStrokeWeights(tiles.data(), 7, 7, {600, 600}, {600, 600}, 400, 400, WeightRule::FullInside(), 200);
    EXPECT_EQ(tiles[3 * 7 + 5], 1.0f);
    EXPECT_EQ(tiles[3 * 7 + 6], 0.0f);
    EXPECT_EQ(tiles[5 * 7 + 5], 0.0f) << "566 units away";
}

// A 7 x 7 grid at 500 with a 3 x 3 hollow at 100 in the middle.
class WaterLevels : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_terrain.Resize(7, 7);
        std::fill(m_terrain.m_pHeight.begin(), m_terrain.m_pHeight.end(), uint16_t{500});
        for (int32_t y = 2; y <= 4; ++y)
            for (int32_t x = 2; x <= 4; ++x) H(x, y) = 100;
    }
    // Returns a reference into the row-major grid, so tests can both dig and read; the row length
    // 7 must match the Resize in SetUp.
    uint16_t& H(int32_t x, int32_t y) { return m_terrain.m_pHeight[size_t(y) * 7 + size_t(x)]; }
    uint16_t& W(int32_t x, int32_t y) { return m_terrain.m_pWater[size_t(y) * 7 + size_t(x)]; }

    TOK::Terrain m_terrain;
};

TEST_F(WaterLevels, AFillFloodsTheHollowAndMarksItsShore)
{
    BAS::Box box;
    // 9 in the hollow, its 16 side and corner neighbours as shore.
    EXPECT_EQ(FillWater({600, 600}, m_terrain, 1000, 300, box), 25);
    EXPECT_EQ(W(3, 3), 300);
    EXPECT_EQ(W(1, 1), 300) << "a corner neighbour becomes shore";
    EXPECT_EQ(W(0, 3), 0);
    // The far corner is exclusive: the last vertex written is 5, at 1000 units, so the box ends at
    // 1001.
    EXPECT_EQ(box, BAS::Box({200, 200}, {1001, 1001}));
    // Starting on the shore finds the first lower neighbour.
    std::fill(m_terrain.m_pWater.begin(), m_terrain.m_pWater.end(), uint16_t{0});
    EXPECT_EQ(FillWater({200, 600}, m_terrain, 1000, 300, box), 25);
    // Nothing lower round the start: nothing written.
    EXPECT_EQ(FillWater({0, 0}, m_terrain, 1000, 300, box), 0);
    // A fill that writes nothing also empties the box left by the previous call.
    EXPECT_EQ(box, BAS::Box({0, 0}, {0, 0}));
    // The count stops the flood.
    std::fill(m_terrain.m_pWater.begin(), m_terrain.m_pWater.end(), uint16_t{0});
    EXPECT_LT(FillWater({600, 600}, m_terrain, 1, 300, box), 25);
    EXPECT_EQ(FillWater({-5000, 600}, m_terrain, 1000, 300, box), 0) << "off the grid";
}

TEST_F(WaterLevels, AClearFollowsSideNeighboursInsideTheLimit)
{
    BAS::Box box;
    // Leaves water on vertices 1 to 5 of both axes, 25 in all, which the counts below divide into
    // 4 and 21.
    FillWater({600, 600}, m_terrain, 1000, 300, box);
    // Limited to vertices 0..2 on each axis: the four of the body there.
    EXPECT_EQ(ClearWater(box, {400, 400}, m_terrain, BAS::Box({0, 0}, {600, 600})), 4);
    EXPECT_EQ(W(2, 2), 0);
    EXPECT_EQ(W(3, 3), 300) << "outside the limit";
    // A default box means no limit, so the remaining 25 - 4 = 21 vertices go.
    EXPECT_EQ(ClearWater(box, {600, 600}, m_terrain, BAS::Box()), 21);
    EXPECT_TRUE(std::all_of(m_terrain.m_pWater.begin(), m_terrain.m_pWater.end(), [](uint16_t w) { return w == 0; }));
    EXPECT_EQ(ClearWater(box, {600, 600}, m_terrain, BAS::Box()), 0) << "nothing left";
    EXPECT_EQ(box, BAS::Box({600, 600}, {800, 800})) << "the vertex under the point";
}

TEST_F(WaterLevels, FindLowerNeighbourTakesSidesBeforeCorners)
{
    BAS::Point found;
    H(0, 0) = 100;
    H(2, 1) = 100;
    ASSERT_TRUE(FindLowerNeighbour(m_terrain, {1, 1}, 300, found));
    EXPECT_EQ(found, BAS::Point(2, 1)) << "the right side before the upper-left corner";
    // The corner vertex has only three neighbours on the grid, all at 500, so none is below 300.
    EXPECT_FALSE(FindLowerNeighbour(m_terrain, {6, 6}, 300, found));
}

TEST_F(WaterLevels, TheRelevellingRefillsAHollowDugUnderTheLake)
{
    BAS::Box box;
    FillWater({600, 600}, m_terrain, 1000, 300, box);
    BAS::Box area({0, 0}, {1200, 1200});
    // The flush digs the right-hand column below the level.
    FlushKeepingWater(m_terrain, [&] { for (int32_t y = 1; y <= 5; ++y) H(5, y) = 50; }, area);
    for (int32_t y = 2; y <= 4; ++y) EXPECT_EQ(W(5, y), 300) << y;
    EXPECT_EQ(W(6, 3), 300) << "the new shore";
    EXPECT_EQ(W(3, 3), 300) << "the lake itself stays";
    EXPECT_EQ(area, BAS::Box({0, 0}, {1201, 1201}));
}

} // namespace
