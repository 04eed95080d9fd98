// The derived passability bits: the border ring, deep water and steep tiles,
// with the limits latched once per process.
#include "BAS/Core/crMath.h"
#include "tests/TOK/World/TinyTerrain.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainPassLimits.h"

#include <gtest/gtest.h>

namespace {

using BAS::Box;
using TOK::Terrain;

// Runs the passability update over small hand-built maps and compares the four bits of a cell,
// read through PassBits, with expected values. The slope and depth limits reach the terrain code
// through a reader callback, so these two variables stand behind ReadVariables. The Limits helper
// fills them and then drops the latched limits. A test therefore calls Limits first, then
// UpdateSlopePassability on a box, and reads cells last. The latch is shared by the whole process,
// so the fixture drops it again after a test.
int32_t s_iSlope = 0, s_iDepth = 0;
void ReadVariables(int32_t& iSlope, int32_t& iDepth)
{
    iSlope = s_iSlope;
    iDepth = s_iDepth;
}

class PassabilityTest : public ::testing::Test {
protected:
    void SetUp() override { TOK::SetPassabilityVariablesReader(ReadVariables); }
    void TearDown() override
    {
        // The latch outlives the fixture, so the reader and the latched limits go together;
        // otherwise this test's limits would carry over into later tests.
        TOK::SetPassabilityVariablesReader(nullptr);
        TOK::ResetPassabilityLimits();
    }
    static void Limits(int32_t iSlope, int32_t iDepth)
    {
        s_iSlope = iSlope;
        s_iDepth = iDepth;
        TOK::ResetPassabilityLimits();
    }
    // The 8 x 8 cells, row by row.
    static std::vector<uint8_t> Cells(const Terrain& terrain)
    {
        std::vector<uint8_t> cells;
        // Rows form the outer loop, so cell (i, j) lands at j * 8 + i, the index the callers use.
        for (int32_t j = 0; j < terrain.m_nCellsY; ++j)
            for (int32_t i = 0; i < terrain.m_nCellsX; ++i)
                cells.push_back(terrain.PassBits(i, j));
        return cells;
    }
};

TEST_F(PassabilityTest, SlopeLimitFromTheSineTable)
{
    // The limit is the rise allowed across a 200-unit tile, sin * 200 / cos in integers. At 45
    // degrees sine and cosine are equal, which gives 200.
    const int32_t kLimit80 = BAS::ISinCos(80).sin * 200 / BAS::ISinCos(80).cos;
    ASSERT_GT(kLimit80, 1000);
    // Angles are clamped to 0..80 before the lookup: -10 gives the limit of 0, and 89 the limit of
    // 80.
    struct {
        int32_t iDegrees;
        int32_t iLimit;
    } cases[] = {{0, 0}, {45, 200}, {-10, 0}, {80, kLimit80}, {89, kLimit80}};
    for (auto& c : cases) {
        Limits(c.iDegrees, 7);
        EXPECT_EQ(TOK::GetPassabilityLimits().iSlopeLimit, c.iLimit) << c.iDegrees;
        EXPECT_EQ(TOK::GetPassabilityLimits().iWaterDepth, 7);
    }
    // Changed without a reset, so the 89-degree limit from the last case must still be returned.
    s_iSlope = 45;
    EXPECT_EQ(TOK::GetPassabilityLimits().iSlopeLimit, kLimit80) << "latched until reset";
}

TEST_F(PassabilityTest, WholeMapBlocksTheRingAndMarksDryCells)
{
    Limits(45, 0);
    Terrain terrain = MakeTerrain(3, 3);
    // Stale bits 0x7 in both halves of a byte show what the update clears: an inner cell goes from
    // 0x7 to 0x4, while a ring cell keeps its bits and gains 0x8, giving 0xF.
    terrain.m_pPass.assign(terrain.m_pPass.size(), 0x77);
    terrain.UpdateSlopePassability(terrain.MapBox());
    std::vector<uint8_t> cells = Cells(terrain);
    for (int32_t j = 0; j < 8; ++j)
        for (int32_t i = 0; i < 8; ++i) {
            bool bRing = i == 0 || j == 0 || i == 7 || j == 7;
            EXPECT_EQ(cells[j * 8 + i], bRing ? 0xF : 0x4) << i << "," << j;
        }
    terrain.UpdateSlopePassability(terrain.MapBox());
    EXPECT_EQ(Cells(terrain), cells) << "a second update gives the same grid";
}

TEST_F(PassabilityTest, StepsWithinATileAgainstTheLimit)
{
    // At 45 degrees the limit is 200, and a step equal to it still passes; 201 is the first to
    // block. A blocked dry cell reads 0x4 | 0x8 = 0xC.
    for (auto [uStep, bBlocked] : {std::pair<uint16_t, bool>{200, false}, {201, true}}) {
        Limits(45, 0);
        // Tile (0, 0) rises by the step to vertex (1, 0); tile (1, 0) falls back.
        Terrain terrain = MakeTerrain(3, 3, {0, uStep, 0, 0, 0, 0, 0, 0, 0});
        terrain.UpdateSlopePassability(terrain.MapBox());
        EXPECT_EQ(terrain.PassBits(1, 1), bBlocked ? 0xC : 0x4) << uStep;
        EXPECT_EQ(terrain.PassBits(3, 3), bBlocked ? 0xC : 0x4) << uStep;
        EXPECT_EQ(terrain.PassBits(4, 1), bBlocked ? 0xC : 0x4) << "tile (1, 0) falls by the step: " << uStep;
        EXPECT_EQ(terrain.PassBits(1, 5), 0x4) << "tile (0, 1) reads its own vertices: " << uStep;
        EXPECT_EQ(terrain.PassBits(5, 5), 0x4) << uStep;
    }
    Limits(0, 0);
    // With a limit of 0 a single unit would block, but the raised vertex (2, 2) is the far corner
    // of tile (1, 1), which the slope check does not read.
    Terrain terrain = MakeTerrain(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 1});
    terrain.UpdateSlopePassability(terrain.MapBox());
    EXPECT_EQ(terrain.PassBits(2, 2), 0x4) << "tile (0, 0) is flat";
    EXPECT_EQ(terrain.PassBits(5, 5), 0x4) << "tile (1, 1) reads only its left and upper edges";
}

TEST_F(PassabilityTest, DeepWaterBlocks)
{
    Limits(45, 5);
    // Water 10 deep at the centre vertex (200, 200), thinning towards the edges.
    Terrain terrain = MakeTerrain(3, 3, {}, {0, 0, 0, 0, 10, 0, 0, 0, 0});
    terrain.UpdateSlopePassability(terrain.MapBox());
    EXPECT_EQ(terrain.PassBits(4, 4), 0x8) << "10 > 5";
    // Halfway from 5 to 10 on the diagonal is 7.5, cut to 7.
    EXPECT_EQ(terrain.PassBits(3, 3), 0x8) << "(150, 150) samples 7";
    EXPECT_EQ(terrain.PassBits(2, 2), 0x4) << "(100, 100) samples 5, not deeper than 5";
}

TEST_F(PassabilityTest, PartialBoxTouchesOnlyItsCells)
{
    Limits(45, 0);
    Terrain terrain = MakeTerrain(3, 3);
    terrain.m_pPass.assign(terrain.m_pPass.size(), 0xFF);
    // (100, 100)-(150, 150) covers cells 1 to 3 in both directions.
    terrain.UpdateSlopePassability(Box({100, 100}, {150, 150}));
    for (int32_t j = 0; j < 8; ++j)
        for (int32_t i = 0; i < 8; ++i) {
            bool bInside = i >= 1 && i <= 3 && j >= 1 && j <= 3;
            EXPECT_EQ(terrain.PassBits(i, j), bInside ? 0x4 : 0xF) << i << "," << j;
        }
    // A box at the corner reaches the ring: border bits are added, never cleared.
    terrain.m_pPass.assign(terrain.m_pPass.size(), 0x00);
    // The grid starts at zero here, so the 0x8 in cell (0, 0) can come only from the border rule.
    terrain.UpdateSlopePassability(Box({0, 0}, {10, 10}));
    EXPECT_EQ(terrain.PassBits(0, 0), 0x8);
    EXPECT_EQ(terrain.PassBits(1, 0), 0x0) << "the range of cells stops before column 1";
    EXPECT_EQ(terrain.PassBits(0, 1), 0x0);
    EXPECT_EQ(terrain.PassBits(1, 1), 0x0);
    // Boxes far outside change nothing inside and never reach past the grid.
    terrain.UpdateSlopePassability(Box({-5000, -5000}, {-4000, -4000}));
    // This box is also inverted, with its minimum above its maximum, and must still select no
    // inner cell.
    terrain.UpdateSlopePassability(Box({9000, 9000}, {8000, 8000}));
    EXPECT_EQ(terrain.PassBits(2, 2), 0x0);
}

} // namespace
