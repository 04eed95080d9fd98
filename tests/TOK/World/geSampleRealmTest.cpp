// The sample world's realm loads with the engine's loader: hills, a lake with
// one water level, and walkable ground wherever it is dry and not rock.
#include <memory>

#include "tests/TOK/SampleDataFolder.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainPassLimits.h"

#include <gtest/gtest.h>

namespace {

// Folder and file stem share the name Valley; the test appends the extensions to this base.
const std::string kValley = "Missions/Demo/Valley/Valley";

// Fixed limits stand in for the script variables, so this test needs no Lua state.
void WalkableLimits(int32_t& iSlope, int32_t& iDepth)
{
    iSlope = 30;
    iDepth = 20;
}

class SampleRealmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pData = std::make_unique<SampleDataFolder>();
        TOK::SetPassabilityVariablesReader(WalkableLimits);
        TOK::ResetPassabilityLimits();
    }
    void TearDown() override
    {
        // The reader is removed before the reset, so later tests do not inherit these limits.
        TOK::SetPassabilityVariablesReader(nullptr);
        TOK::ResetPassabilityLimits();
        m_pData.reset();
    }

    std::unique_ptr<SampleDataFolder> m_pData;
};

TEST_F(SampleRealmTest, ValleyHasHillsALakeAndWalkableGround)
{
    const std::string& strBase = kValley;
    TOK::Terrain terrain;
    terrain.Load(strBase + ".terrain", strBase + ".visible.terrain", strBase + ".water", strBase + ".type",
                 strBase + ".road");
    ASSERT_EQ(terrain.m_nVertsX, 65);
    EXPECT_EQ(terrain.m_pVisibleHeight, terrain.m_pHeight);
    EXPECT_EQ(terrain.GetMainWaterLevel(), 950);
    // Vertices lie 200 units apart, so the factors are vertex indices: (22, 44) is in the lake,
    // (48, 20) on the hill.
    EXPECT_TRUE(WaterInCircle(terrain, {22 * 200, 44 * 200}, 400));
    EXPECT_FALSE(WaterInCircle(terrain, {48 * 200, 20 * 200}, 2000));
    uint16_t uMin, uMax;
    HeightStatsInSquare(1200, {48 * 200, 20 * 200}, terrain, false, &uMin, &uMax, nullptr);
    EXPECT_GT(uMax - uMin, 400) << "a hill";

    int32_t nDryBlocked = 0, nWetOpen = 0;
    // The outermost ring of cells is left out of both counts.
    for (int32_t j = 1; j < terrain.m_nCellsY - 1; ++j)
        for (int32_t i = 1; i < terrain.m_nCellsX - 1; ++i) {
            // Passability cells are 50 units wide, four to each 200-unit height interval.
            BAS::Point p(i * 50, j * 50);
            // The 20 must match the depth in WalkableLimits. With water at 950, ground at 940 is
            // only 10 deep and counts as dry, while ground at 929 is 21 deep and counts as wet.
            bool bWet = SampleHeightGrid(p, terrain, terrain.m_pWater) > SampleHeightGrid(p, terrain, terrain.m_pHeight) + 20;
            bool bBlocked = (terrain.PassBits(i, j) & TOK::kPassBlocked) != 0;
            bool bRock = GetTerrainTypeCell(terrain, p) == 2;
            // Rock is left out because it may be blocked while dry. A dry slope that is too steep
            // would be counted, so the hills have to stay within the slope limit.
            nDryBlocked += !bWet && !bRock && bBlocked;
            nWetOpen += bWet && !bBlocked;
        }
    EXPECT_EQ(nDryBlocked, 0);
    EXPECT_EQ(nWetOpen, 0);
}

} // namespace
