// The sample's start-up script names the terrain types and sets walkable
// limits, and the Valley then loads as a realm with walkable dry ground that
// walkers cross with the sample's pathfinding settings.
#include <memory>

#include "tests/TOK/LuaStateFixture.h"
#include "tests/TOK/SampleDataFolder.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrainPassLimits.h"
#include "TOK/World/geTerrainTypes.h"
#include "TOK/Script/luaRunScript.h"
#include "TOK/Script/luaTerrainTypeScript.h"
#include "TOK/Script/luaVarLib.h"
#include "TOK/Path/pfPath.h"

namespace {

class SampleRealmScriptTest : public LuaStateFixture {
protected:
    void SetUp() override
    {
        LuaStateFixture::SetUp();
        RegisterVarLib(L);
        m_pData = std::make_unique<SampleDataFolder>();
        // Limits are read from the Lua variables that the start-up script sets, so the script has
        // to run before a realm is loaded.
        TOK::SetPassabilityVariablesReader(TOK::ReadPassabilityVariables);
        TOK::ResetPassabilityLimits();
    }
    void TearDown() override
    {
        // Needs the Lua state, so it runs before the base TearDown. The variables are zeroed first
        // and the limits reset afterwards, so that the sample's values do not carry over.
        Run("SetVar('const.MaxPassableTerrainSlope', 0) SetVar('const.MaxPassableWaterDepth', 0)");
        TOK::ResetPassabilityLimits();
        TOK::ResetTerrainTypes();
        m_pData.reset();
        LuaStateFixture::TearDown();
    }

    std::unique_ptr<SampleDataFolder> m_pData;
};

TEST_F(SampleRealmScriptTest, StartUpScriptNamesTheTypesAndTheValleyIsWalkable)
{
    ASSERT_TRUE(LuaDoFile(L, "Data/TOK/Global/autorun.lua", nullptr, true));
    TOK::LoadTerrainTextures();
    const char* names[] = {"Grass", "Sand", "Rock", "Mud"};
    // The position of a name is its type index, so reordering the script's types would break the
    // sample's type grid. Index 2, Rock, is the one checked as vertical.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(TOK::GetTerrainTypeName(i), names[i]);
    EXPECT_TRUE(TOK::IsTerrainTypeVertical(2));

    TOK::Realm realm("Missions/Demo/Valley");
    EXPECT_EQ(TOK::GetPassabilityLimits().iWaterDepth, 20);
    EXPECT_EQ(TOK::FindRealmFilesName(realm), "Valley");
    EXPECT_EQ(realm.m_pTerrain->m_nBaseLayer, 0);
    const TOK::Terrain& terrain = *realm.m_pTerrain;
    // Counts each cell once, and as open when its blocked bit is clear; more than half must be
    // open.
    int32_t nOpen = 0, nCells = 0;
    for (int32_t j = 0; j < terrain.m_nCellsY; ++j)
        for (int32_t i = 0; i < terrain.m_nCellsX; ++i, ++nCells) nOpen += !(terrain.PassBits(i, j) & TOK::kPassBlocked);
    EXPECT_GT(nOpen, nCells / 2);
}

TEST_F(SampleRealmScriptTest, WalkersCrossTheValley)
{
    ASSERT_TRUE(LuaDoFile(L, "Data/TOK/Global/autorun.lua", nullptr, true));
    TOK::Realm realm("Missions/Demo/Valley");
    // Nine is two mask bits, 8 and 1.
    ASSERT_EQ(realm.m_pPFSettings->m_aClasses[0].m_uBlockMask, 9);
    const BAS::Point start(600, 600), dest(12200, 12000);
    std::unique_ptr<TOK::IPath> pPath(realm.m_pDestlockPF->FindPath(start, dest, 80, 1000, 20, 0));
    ASSERT_NE(pPath, nullptr);
    EXPECT_FALSE(pPath->IsWaypointPath()) << "the search reaches the far corner";
    BAS::Point pos = start;
    int32_t iDuration = 0, nSteps = 0;
    // Any state other than in progress ends the loop, failure included, so the final state is
    // checked afterwards.
    while (pPath->GetNextPoint(pos, iDuration) == TOK::pfInProgress) {
        ++nSteps;
        ASSERT_EQ(GetPassability(*realm.m_pTerrain, pos) & TOK::kPassBlocked, 0) << pos.x << "," << pos.y;
    }
    EXPECT_EQ(pPath->GetState(), TOK::pfFinished);
    EXPECT_TRUE(pos.EqualXY(dest));
    // The straight line is 11600 by 11400 units, about 16264 long. Rounded down to 16000 and
    // walked at 80 units a step, it takes at least 200 steps.
    EXPECT_GE(nSteps, 16000 / 80);
}

} // namespace
