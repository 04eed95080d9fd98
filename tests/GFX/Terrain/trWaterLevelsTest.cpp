// Per-patch water levels: the majority vote over a patch's wet vertices, the
// box an update touches, and the block means the height fog reads.
#include <gtest/gtest.h>

#include <vector>

#include "GFX/Terrain/trWaterLevels.h"
#include "TOK/World/geTerrain.h"

using namespace GFX;

namespace {

class WaterLevels : public ::testing::Test {
protected:
    void SetUp() override { m_terrain.Resize(49, 33); } // 3 x 2 patches
    // Sets the water of patch (px, py)'s vertices, in scan order, from a list that repeats.
    void FillPatch(int px, int py, const std::vector<uint16_t>& values)
    {
        for (int i = 0; i < 256; ++i)
            m_terrain.m_pWater[size_t(py * 16 + i / 16) * 49 + size_t(px * 16 + i % 16)] = values[size_t(i) % values.size()];
    }
    uint16_t Level(int px, int py) const { return m_water.levels[size_t(py * m_water.nPatchesX + px)]; }

    TOK::Terrain m_terrain;
    PatchWaterLevels m_water;
};

TEST_F(WaterLevels, AMajorityVoteOverTheNonZeroHeights)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> values; // repeated over the patch's 256 vertices
        uint16_t level;
    } cases[] = {
        {"dry", {0}, 0},
        {"one level among dry ground", {0, 0, 0, 700}, 700},
        {"the majority wins", {500, 500, 600}, 500},
        {"a strict half lets the last run decide", {400, 800}, 800},
    };
    for (const Case& c : cases) {
        FillPatch(1, 0, c.values);
        InitPatchWaterLevels(m_water, m_terrain);
        EXPECT_EQ(Level(1, 0), c.level) << c.name;
        EXPECT_EQ(Level(0, 0), 0) << c.name;
    }
}

TEST_F(WaterLevels, TheVoteReadsOnlyThePatchsOwnSixteenRowsAndColumns)
{
    InitPatchWaterLevels(m_water, m_terrain);
    ASSERT_EQ(m_water.levels.size(), 6u);
    // The shared border column 16 belongs to patch 1's scan, not patch 0's.
    for (int y = 0; y < 16; ++y) m_terrain.m_pWater[size_t(y) * 49 + 16] = 300;
    UpdatePatchWaterLevels(m_water, m_terrain, m_terrain.MapBox());
    EXPECT_EQ(Level(0, 0), 0);
    EXPECT_EQ(Level(1, 0), 300);
}

TEST_F(WaterLevels, AnUpdateVotesOnlyThePatchesItsBoxMeets)
{
    InitPatchWaterLevels(m_water, m_terrain);
    for (int p = 0; p < 6; ++p) FillPatch(p % 3, p / 3, {250});
    struct Case {
        BAS::Box box;
        std::vector<int> voted; // patch indices
    } cases[] = {
        {{{3200, 0}, {6400, 3200}}, {1}},          // up to max - 1
        {{{-500, -500}, {1, 1}}, {0}},             // clipped to the map
        {{{6399, 3199}, {99999, 99999}}, {1, 2, 4, 5}},
    };
    for (const Case& c : cases) {
        std::fill(m_water.levels.begin(), m_water.levels.end(), uint16_t(0));
        UpdatePatchWaterLevels(m_water, m_terrain, c.box);
        std::vector<int> voted;
        for (int p = 0; p < 6; ++p)
            if (m_water.levels[size_t(p)]) voted.push_back(p);
        EXPECT_EQ(voted, c.voted);
    }
}

TEST_F(WaterLevels, BlockLevelsAverageOverAllTheirPatches)
{
    InitPatchWaterLevels(m_water, m_terrain);
    m_water.levels = {200, 600, 1000, 0, 0, 300};
    struct Case {
        int k, x, y;
        float metres;
    } cases[] = {
        {0, 1, 0, 6.0f}, {0, 3, 0, 0.0f}, {1, 0, 0, 2.0f}, {1, 1, 0, 4.75f}, {2, 0, 0, 21.0f / 16.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GetBlockWaterLevel(m_water, c.k, c.x, c.y), c.metres) << c.k << " " << c.x;
}

} // namespace
