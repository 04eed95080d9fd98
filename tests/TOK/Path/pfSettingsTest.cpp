// The settings of "data/pathfind.ini", the class blocking masks, the step cost
// table and the pathfinding engine variables.
#include <string>

#include "tests/BAS/DiskFolderFS.h"
#include "tests/TOK/LogCapture.h"
#include "TOK/World/geTerrain.h"
#include "TOK/Script/luaVar.h"
#include "TOK/Path/pfEngineVars.h"
#include "TOK/Path/pfSettings.h"

#include <gtest/gtest.h>

namespace {

using TOK::PathfindSettings;

class PathfindIniTest : public DiskFolderFS {
protected:
    // Writes the text as the settings file and reads it into a new object, so no value carries
    // over from one call to the next.
    PathfindSettings Read(const std::string& strText)
    {
        MakeFile("data/pathfind.ini", strText);
        PathfindSettings settings;
        TOK::ReadPathfindIni(settings);
        return settings;
    }
};

TEST_F(PathfindIniTest, MissingFileLeavesEverythingZeroMasksIncluded)
{
    PathfindSettings settings;
    // Values left from before are planted here to show that reading resets the settings even when
    // there is no file to read.
    settings.m_iHor = 7;
    settings.m_aClasses[3].m_uBlockMask = 9;
    TOK::ReadPathfindIni(settings);
    EXPECT_EQ(settings.m_iHor, 0);
    for (const TOK::PathfindClass& record : settings.m_aClasses) {
        // Without a file the mask is 0, whereas a class that merely has no section in an existing
        // file gets 9, as BlockingMaskFollowsWaterThenGates shows.
        EXPECT_EQ(record.m_uBlockMask, 0);
        EXPECT_EQ(record.m_iDepth, 0);
    }
}

TEST_F(PathfindIniTest, ReadsBaseClassAndGeometricKeys)
{
    PathfindSettings s = Read("[basedefs]\nhor=10\ndiag=0x0E\npqInitSize=-5\n"
                              "[stat0]\ndepth=2000\nroad0=1\nroad1=2\nterrain=3\n"
                              "[stat6]\ndepth=0xFFFFFFFF\nterrain=many\n"
                              "[pfGeometric]\nBuildOnApplyClearSurfaces=1\nSubtractTerrainSlope=0\n");
    EXPECT_EQ(s.m_iHor, 10);
    // Numbers may be written in hex: 0x0E is 14.
    EXPECT_EQ(s.m_iDiag, 14);
    // Only costs are refused when negative; this value passes through as it stands.
    EXPECT_EQ(s.m_iPqInitSize, -5);
    EXPECT_EQ(s.m_aClasses[0].m_iDepth, 2000);
    EXPECT_EQ(s.m_aClasses[0].m_iRoad0, 1);
    EXPECT_EQ(s.m_aClasses[0].m_iRoad1, 2);
    EXPECT_EQ(s.m_aClasses[0].m_iTerrain, 3);
    EXPECT_EQ(s.m_aClasses[6].m_iDepth, -1) << "wraps to the unlimited depth";
    EXPECT_EQ(s.m_aClasses[6].m_iTerrain, 0) << "text that is no number";
    EXPECT_TRUE(s.m_bBuildOnApplyClearSurfaces);
    EXPECT_FALSE(s.m_bSubtractTerrainSlope);
}

TEST_F(PathfindIniTest, ANegativeCostRefusesTheFileAndAFileWithoutBaseCostsIsToldOfWithOneLine)
{
    struct Case {
        const char* szText;
        const char* szLine; // the one error line, or none
        int32_t iHor;
    } cases[] = {
        {"[basedefs]\nhor=-10\ndiag=14\n", "data/pathfind.ini: a negative cost in basedefs hor or diag", 0},
        {"[basedefs]\nhor=10\ndiag=14\n[stat3]\nterrain=-1\n", "data/pathfind.ini: a negative cost in stat3", 0},
        {"[basedefs]\nhor=65536\ndiag=14\n[stat0]\nroad1=65536\n", "data/pathfind.ini: a cost of stat0 times hor", 0},
        {"\x01\x02 not an ini at all", "data/pathfind.ini: no [basedefs] section", 0},
        {"[basedefs]\nhor=10\ndiag=14\n[stat3]\nterrain=0\n", nullptr, 10},
    };
    LogCapture log;
    for (const Case& c : cases) {
        // Takes out what earlier cases logged, so that the count below covers this case alone.
        log.Take("");
        const PathfindSettings s = Read(c.szText);
        // A refused file leaves hor at 0 even where the bad value stands in a later section, as
        // with stat3. In the third case 65536 x 65536 is 2 to the power of 32, which does not fit
        // 32 bits. A cost of 0 is accepted.
        EXPECT_EQ(s.m_iHor, c.iHor) << c.szText;
        const std::vector<std::string> lines = log.Take("pathfind.ini");
        if (!c.szLine) {
            EXPECT_TRUE(lines.empty()) << c.szText;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.szText;
        EXPECT_NE(lines[0].find(c.szLine), std::string::npos) << lines[0];
    }
}

TEST_F(PathfindIniTest, BlockingMaskFollowsWaterThenGates)
{
    // Water is asked first and gives 4 whatever gates says; without it gates gives 8, and with
    // neither the mask is 9. A value other than 0 switches a key on, as 0x10 does, and water=0
    // equals no key.
    struct Case {
        const char* szKeys;
        uint8_t uMask;
    } cases[] = {
        {"", 9}, {"gates=1\n", 8}, {"water=1\n", 4}, {"water=1\ngates=1\n", 4}, {"gates=0x10\n", 8}, {"water=0\n", 9},
    };
    for (const Case& c : cases) {
        PathfindSettings s = Read(std::string("[stat2]\n") + c.szKeys);
        EXPECT_EQ(s.m_aClasses[2].m_uBlockMask, c.uMask) << c.szKeys;
        EXPECT_EQ(s.m_aClasses[5].m_uBlockMask, 9) << "a class without a section";
    }
}

TEST(PrepareClassCosts, FillsTheTableWithWrappingProducts)
{
    PathfindSettings s{};
    s.m_iHor = 0x10000;
    s.m_iDiag = 3;
    // In order: depth 0, road0 2, road1 0x10000, terrain 5, two flags and the mask. Filling the
    // record by hand goes round the check in ReadPathfindIni, which refuses a product this large.
    s.m_aClasses[4] = {0, 2, 0x10000, 5, false, false, 9};
    TOK::Terrain terrain;
    // Entries 0 and 2 come from road0, 1 and 3 from road1, and 4 from terrain, each multiplied by
    // hor for a straight step and by diag for a diagonal one: 2 x 0x10000 is 0x20000, and 2 x 3 is
    // 6.
    TOK::PrepareClassCosts(s, 4, terrain);
    EXPECT_EQ(s.m_iCurrentClass, 4);
    // The settings keep a pointer to the terrain, not a copy, so the terrain has to outlive their
    // use.
    EXPECT_EQ(s.m_pTerrain, &terrain);
    EXPECT_EQ(s.m_aStepCosts[0].m_iStraight, 0x20000);
    EXPECT_EQ(s.m_aStepCosts[0].m_iDiagonal, 6);
    EXPECT_EQ(s.m_aStepCosts[1].m_iStraight, 0) << "0x10000 x 0x10000 wraps to 0";
    EXPECT_EQ(s.m_aStepCosts[1].m_iDiagonal, 0x30000);
    EXPECT_EQ(s.m_aStepCosts[2].m_iStraight, s.m_aStepCosts[0].m_iStraight);
    EXPECT_EQ(s.m_aStepCosts[3].m_iDiagonal, s.m_aStepCosts[1].m_iDiagonal);
    EXPECT_EQ(s.m_aStepCosts[4].m_iStraight, 0x50000);
    EXPECT_EQ(s.m_aStepCosts[4].m_iDiagonal, 15);
    // The last entry is no product but the largest int32_t, so adding any positive cost to it
    // would overflow.
    EXPECT_EQ(s.m_aStepCosts[5].m_iStraight, 0x7FFFFFFF);
    EXPECT_EQ(s.m_aStepCosts[5].m_iDiagonal, 0x7FFFFFFF);
}

TEST(PathfindEngineVars, RegisteredWithTheirDefaults)
{
    TOK::LuaVar* pThreshold = TOK::FindVar("const.VerticalTextureZThreshold");
    TOK::LuaVar* pFall = TOK::FindVar("const.FallFromEdges");
    // The lookup by name must give the global variable itself. Asserting that first also keeps the
    // call through the pointer below from running on null.
    ASSERT_EQ(pThreshold, &TOK::g_varVerticalTextureZThreshold);
    ASSERT_EQ(pFall, &TOK::g_varFallFromEdges);
    EXPECT_STREQ(pThreshold->TypeName(), "float");
    EXPECT_EQ(TOK::g_varVerticalTextureZThreshold.Get(), 0.0f);
    EXPECT_EQ(TOK::g_varFallFromEdges.Get(), 1);
}

} // namespace
