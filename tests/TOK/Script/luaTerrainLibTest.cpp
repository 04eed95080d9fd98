// The table "terrain" in a script state over a loaded realm: every row's
// answer and argument error, the edits, grass placement, the grid files
// with their failures, and the renderer calls through a recording engine.
#include <filesystem>
#include <fstream>

#include "tests/TOK/RealmFixture.h"
#include "tests/TOK/RecordingRenderEngine.h"
#include "BAS/Data/dtIni.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appRenderEngine.h"
#include "tests/TOK/TestEditor.h"
#include "TOK/Path/pfEngineVars.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaTerrainLib.h"
#include "TOK/World/geGrassPack.h"
#include "TOK/World/geTerrainGrass.h"
#include "TOK/World/geTerrainTypes.h"
#include "lauxlib.h"

#include <gtest/gtest.h>

namespace {

using BAS::Point;

// Calls the functions of the script table "terrain" in a real Lua state and checks their answers,
// the terrain grids, the log and the calls that reach a recording render engine. The fixture puts
// the state, configuration, engine and grass class source into process-wide globals, and TearDown
// takes them out again. Run executes a script for its effect, Eval returns an expression's results
// as text, and Report hands out the error lines logged since it was last asked. A test that
// provokes an error has to take its lines before it can expect an empty report.
std::vector<std::string> s_grassClasses;
// Callback given to SetGrassClassSource; it offers the names in s_grassClasses in their order, so
// with the fixture's list "Grass" has index 0 and "Flower" index 1.
void OfferGrass(TOK::CGrassInfoBuilder& builder)
{
    for (const std::string& s : s_grassClasses) builder.Offer(BAS::StringKey(s.c_str()), true, true);
}

class TerrainLibTest : public RealmFixture {
protected:
    void SetUp() override
    {
        RealmFixture::SetUp();
        // The configuration is there before OpenLua and is dropped only after DoneLua, so the Lua
        // state has it for its whole life.
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 8);
        g_LuaState = L = OpenLua();
        OpenPointLib(L);
        OpenBoxLib(L);
        TOK::RegisterTerrainLib(L);
        // show() turns every result into text, nil included, because it counts with select('#',
        // ...). A call without results gives an empty string.
        Run("function show(...) local t = {} for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end "
            "return table.concat(t, ' ') end");
        g_pRenderEngine = &m_engine;
        s_grassClasses = {"Grass", "Flower"};
        TOK::SetGrassClassSource(OfferGrass);
        // The class list is built from what the source offers at this moment, so both the names
        // and the source have to be set first.
        TOK::RebuildGrassClasses();
        WriteRealm("R", "r");
        m_pCurrent = new TOK::Realm("R");
        m_session.StartMission(m_pCurrent);
        m_session.m_pRealm = m_pCurrent;
        // 33 x 33 vertices, 6400 units, 2 x 2 grass cells, flat at 300.
        Terrain().Resize(33, 33);
        // 33 vertices span 32 tiles of 200 units, which gives 6400; both object maps are set to
        // the same extent as the terrain.
        m_pCurrent->m_pMap->Init(Point(6400, 6400), TOK::kMainMapReserve);
        m_pCurrent->m_pSmallMap->Init(Point(6400, 6400), TOK::kSmallMapReserve);
        Fill(Terrain().m_pHeight, 300);
        // Ground and visible heights are separate grids, and Fill writes just the one it is given.
        Terrain().m_pVisibleHeight = Terrain().m_pHeight;
        // Throws away lines logged during the set-up, so each test starts with an empty report.
        Report();
    }

    void TearDown() override
    {
        m_session.m_pRealm = nullptr;
        m_session.EndMission();
        s_grassClasses.clear();
        // Rebuilt with the emptied list while the source is still in place, which leaves no
        // classes behind for later tests; only then is the source removed.
        TOK::RebuildGrassClasses();
        TOK::SetGrassClassSource(nullptr);
        g_pRenderEngine = nullptr;
        DoneLua();
        g_LuaState = nullptr;
        g_Config = nullptr;
        RealmFixture::TearDown();
    }

    TOK::Terrain& Terrain() { return *m_pCurrent->m_pTerrain; }
    static void Fill(std::vector<uint16_t>& grid, uint16_t v) { std::fill(grid.begin(), grid.end(), v); }
    // Vertices are stored row by row, m_nVertsX to a row: vertex (11, 8) is at 8 * 33 + 11 = 275.
    // The type grid has one tile fewer per row, so the tests index it with 32 instead.
    void SetVertex(std::vector<uint16_t>& grid, int32_t i, int32_t j, uint16_t v) { grid[size_t(j * Terrain().m_nVertsX + i)] = v; }
    uint16_t Vertex(const std::vector<uint16_t>& grid, int32_t i, int32_t j) { return grid[size_t(j * Terrain().m_nVertsX + i)]; }

    void Run(const std::string& strScript)
    {
        ASSERT_EQ(luaL_dostring(L, strScript.c_str()), 0) << lua_tostring(L, -1);
    }

    // The results of the expression, each through tostring, blank-separated.
    std::string Eval(const std::string& strExpression)
    {
        const std::string strChunk = "return show(" + strExpression + ")";
        // A raised Lua error comes back as text beginning with "error: ", so a comparison with the
        // expected answer fails and shows the message.
        if (luaL_dostring(L, strChunk.c_str()) != 0) return std::string("error: ") + lua_tostring(L, -1);
        std::string strResult = lua_tostring(L, -1);
        lua_pop(L, 1);
        return strResult;
    }

    // The error lines logged since the last call.
    std::vector<std::string> Report()
    {
        const std::string strLog = LogText();
        std::vector<std::string> lines;
        size_t uStart = m_uLogSeen;
        // Reads on from where the last call stopped, one complete line at a time, and keeps only
        // lines containing "function '". Other log output therefore never counts as a script
        // error.
        for (size_t uEnd; (uEnd = strLog.find('\n', uStart)) != std::string::npos; uStart = uEnd + 1) {
            const std::string strLine = strLog.substr(uStart, uEnd - uStart);
            if (strLine.find("function '") != std::string::npos) lines.push_back(strLine);
        }
        m_uLogSeen = strLog.size();
        return lines;
    }
    // Uses up the report as well: after one question, the lines of the earlier calls are gone,
    // whether or not they matched.
    bool Reported(const std::string& strText)
    {
        for (const std::string& line : Report())
            if (line.find(strText) != std::string::npos) return true;
        return false;
    }

    lua_State* L = nullptr;
    RecordingRenderEngine m_engine;
    // Not deleted here: the pointer is handed to StartMission, and no test uses the old one again
    // after EndMission.
    TOK::Realm* m_pCurrent = nullptr;
    size_t m_uLogSeen = 0;
};

TEST_F(TerrainLibTest, RegistersItsSixtyTwoFunctions)
{
    const char* names[] = {
        "UpdateTerrainDebugDraw", "IsPointInBounds", "IsPointUnderWater", "IsWaterInRange", "IsVerticalTerrain",
        "GetHeight", "GetWaterHeight", "GetWaterBodyHeight", "GetSurfaceHeight", "GetSurfaceNormal",
        "GetTerrainNormal", "GetTerrainType", "GetIntersection", "GetAreaHeight", "GetAreaHeightRange",
        "GetAreaHeightMin", "GetAreaHeightMax", "GetAreaSurfaceMax", "GetMapWidth", "GetMapHeight", "GetMapSize",
        "GetGrassMapWidth", "GetGrassMapHeight", "GetGrassMapSize", "GetGrassVector", "GetGrassClassList",
        "PlaceGrassVector", "SetHeightCircle", "SetWaterCircle", "SmoothHeightCircle", "ChangeHeightCircle",
        "PackGrass", "UnpackGrass", "SetPassCircle", "SetPassBox", "SetPassTriangle", "IsPassable", "SetTypeCircle",
        "RemapType", "SaveHeightMap", "LoadHeightMap", "ImportHeightMap", "SaveWaterHeightMap",
        "LoadWaterHeightMap", "SaveTypeMap", "LoadTypeMap", "SaveRoadMap", "LoadRoadMap",
        "SaveHeightMapUncompressed", "SetNewRealmTerrain", "SaveBakedTerrainToFile", "GameUnitsInMeter",
        "RemapTerrain", "ResetTerrains", "ScaleHeight", "SaveBakedTexture", "LoadBakedTexture",
        "SaveSplatTextures", "LoadSplatTextures", "SaveTerrainVb", "LoadTerrainVb", "GetLowestWaterLevel"};
    ASSERT_EQ(std::size(names), 62u);
    for (const char* szName : names) EXPECT_EQ(Eval(std::string("type(terrain.") + szName + ")"), "function") << szName;
    // Counts the whole table, so a function added without a name in the list above fails too.
    EXPECT_EQ(Eval("(function() local n = 0 for _ in pairs(terrain) do n = n + 1 end return n end)()"), "62");
}

TEST_F(TerrainLibTest, QueriesAnswerTheGrids)
{
    // Two lakes, at 500 around vertex (5, 5) and at 800 around (20, 20).
    SetVertex(Terrain().m_pWater, 5, 5, 500);
    SetVertex(Terrain().m_pWater, 20, 20, 800);
    // Vertex (10, 10) lies at point (2000, 2000), making a single peak of 900 on ground of 300.
    SetVertex(Terrain().m_pHeight, 10, 10, 900);
    // Tile (2, 3) of the 32 in a row. The point (450, 650) reads it, as 450 / 200 is 2.25 and 650
    // / 200 is 3.25.
    Terrain().m_pType[size_t(3 * 32 + 2)] = 6;
    // Heights between vertices are interpolated: 100 units from the peak is half a tile, so the
    // area minimum there is 300 + 600 / 2 = 600. The first lake's vertex is at (1000, 1000),
    // exactly 100 from (1100, 1000), which shows that a range includes its edge: 100 finds water,
    // 99 does not. A point outside the map still gets a height but is neither in bounds nor
    // passable.
    const std::pair<const char*, const char*> rows[] = {
        {"terrain.GameUnitsInMeter()", "100"},
        {"terrain.GetMapWidth()", "6400"},
        {"terrain.GetMapSize()", "6400 6400"},
        {"terrain.GetGrassMapSize()", "2 2"},
        {"terrain.GetGrassMapHeight()", "2"},
        {"terrain.GetHeight(point(100, 100))", "300"},
        {"terrain.GetHeight(point(100, 100, 5000))", "300"},
        {"terrain.GetHeight(point(-900, 2000))", "300"},
        {"terrain.GetHeight(point(2000, 2000))", "900"},
        {"terrain.GetWaterHeight(point(1000, 1000))", "500"},
        {"terrain.GetSurfaceHeight(point(1000, 1000))", "500"},
        {"terrain.IsPointUnderWater(point(1000, 1000))", "true"},
        {"terrain.IsPointUnderWater(point(1400, 1000))", "false"},
        {"terrain.IsPointInBounds(point(0, 0))", "true"},
        {"terrain.IsPointInBounds(point(6400, 0))", "false"},
        {"terrain.IsPassable(point(6400, 0))", "false"},
        {"terrain.IsPassable(point(1000, 1000))", "true"},
        {"terrain.GetTerrainType(point(450, 650))", "6"},
        {"terrain.GetTerrainNormal(point(3000, 3000))", "(0, 0, 100)"},
        {"terrain.GetSurfaceNormal(point(3000, 3000))", "(0, 0, 100)"},
        {"terrain.IsVerticalTerrain(point(3000, 3000))", "false"},
        {"terrain.GetAreaHeightRange(point(4000, 4000), 300)", "0"},
        {"terrain.GetAreaHeightMax(point(4000, 4000), 400)", "300"},
        {"terrain.GetAreaSurfaceMax(point(4000, 4000), 400)", "800"},
        {"terrain.GetAreaHeightMin(point(2000, 2000), 100)", "600"},
        {"terrain.IsWaterInRange(point(1100, 1000), 100)", "true"},
        {"terrain.IsWaterInRange(point(1100, 1000), 99)", "false"},
        {"terrain.GetLowestWaterLevel()", "500"},
        {"terrain.GetGrassVector(2, 0)", "table"},
        {"#terrain.GetGrassVector(-1, 0)", "0"},
    };
    // A table prints with its address, so for tables only the word itself is compared.
    for (const auto& [szCall, szExpected] : rows) EXPECT_EQ(Eval(szCall).substr(0, 5) == "table" ? "table" : Eval(szCall), szExpected) << szCall;
    EXPECT_TRUE(Report().empty());
    // The normal of flat ground has a z of 1, so a threshold of 1.0 makes even flat ground
    // vertical. The variable is global and has to go back to 0.0 for the tests that follow.
    TOK::g_varVerticalTextureZThreshold.Set(1.0f);
    EXPECT_EQ(Eval("terrain.IsVerticalTerrain(point(3000, 3000))"), "true");
    TOK::g_varVerticalTextureZThreshold.Set(0.0f);
    Fill(Terrain().m_pWater, 0);
    // The water grid was written directly, so the level held by the terrain is marked unknown to
    // have it worked out again. A dry map then answers -1 as its lowest level, while the body
    // height is 0.
    Terrain().m_nWaterLevel = TOK::kWaterLevelUnknown;
    EXPECT_EQ(Eval("terrain.GetLowestWaterLevel(), terrain.GetWaterBodyHeight()"), "-1 0");
}

TEST_F(TerrainLibTest, NormalsAreWholeHundredths)
{
    // Rising 100 per 200 units along x: the normal is (-0.447, 0, 0.894).
    for (int32_t j = 0; j < 33; ++j)
        for (int32_t i = 0; i < 33; ++i) SetVertex(Terrain().m_pHeight, i, j, uint16_t(100 * i));
    // -44.7 and 89.4 are cut towards zero, giving -44 and 89; rounding down would give -45.
    EXPECT_EQ(Eval("terrain.GetTerrainNormal(point(1000, 1000))"), "(-44, 0, 89)");
}

TEST_F(TerrainLibTest, ArgumentErrorsAreReportedAndGiveTheRowDefault)
{
    // The default depends on the row: mostly 0, false or no result, but GetTerrainNormal gives (0,
    // 0, 4096) and GetSurfaceNormal (0, 0, 0).
    const std::pair<const char*, const char*> rows[] = {
        {"terrain.GetHeight(box(0, 0, 1, 1))", "0"},
        {"terrain.GetWaterHeight()", "0"},
        {"terrain.GetSurfaceHeight(1)", "0"},
        {"terrain.IsPointUnderWater('x')", "false"},
        {"terrain.IsPointInBounds()", "false"},
        {"terrain.GetTerrainType(nil)", "0"},
        {"terrain.IsPassable(2)", "false"},
        {"terrain.GetTerrainNormal(box(0, 0, 1, 1))", "(0, 0, 4096)"},
        {"terrain.GetSurfaceNormal(box(0, 0, 1, 1))", "(0, 0, 0)"},
        {"terrain.IsVerticalTerrain()", "false"},
        {"terrain.GetAreaHeight(point(1, 1))", "0"},
        {"terrain.GetAreaHeightMin(point(1, 1), 'r')", "0"},
        {"terrain.GetAreaHeightMax(1, 2)", "0"},
        {"terrain.GetAreaHeightRange()", "0"},
        {"terrain.GetAreaSurfaceMax(point(1, 1))", "0"},
        {"terrain.IsWaterInRange(point(1, 1))", "false"},
        {"terrain.GetIntersection(point(1, 1))", "0"},
        {"terrain.GetGrassVector(1)", ""},
        {"terrain.SetHeightCircle(point(1, 1), 1, 2)", ""},
        {"terrain.SetPassBox(point(1, 1))", ""},
        {"terrain.PackGrass(point(1, 1))", ""},
        {"terrain.LoadTypeMap()", ""},
        {"terrain.SaveBakedTexture()", ""},
    };
    for (const auto& [szCall, szExpected] : rows) {
        EXPECT_EQ(Eval(szCall), szExpected) << szCall;
        // Exactly one line per call; taking it here keeps it out of the next row's count.
        EXPECT_EQ(Report().size(), 1u) << szCall;
    }
    // PlaceGrassVector is the exception: too few or mistyped arguments are ignored without a line
    // in the log.
    EXPECT_EQ(Eval("terrain.PlaceGrassVector(1, 2, 3)"), "");
    EXPECT_EQ(Eval("terrain.PlaceGrassVector('a', 2, {}, {})"), "");
    EXPECT_TRUE(Report().empty());
    EXPECT_TRUE(m_engine.m_calls.empty());
}

TEST_F(TerrainLibTest, WithoutARealmCallsReportAndGiveTheirDefault)
{
    m_session.m_pRealm = nullptr;
    m_session.EndMission();
    EXPECT_EQ(Eval("terrain.GetHeight(point(1, 1))"), "0");
    EXPECT_TRUE(Reported("pRealm != 0"));
    EXPECT_EQ(Eval("terrain.GetMapSize()"), "0 0");
    EXPECT_TRUE(Reported("pRealm != 0"));
    EXPECT_EQ(Eval("terrain.SaveTypeMap('t.type')"), "");
    EXPECT_TRUE(Reported("pRealm != 0"));
    // The missing realm is noticed before any file is created.
    EXPECT_FALSE(std::filesystem::exists("t.type"));
    // These two do nothing without a realm and, unlike the queries above, log nothing.
    EXPECT_EQ(Eval("terrain.ScaleHeight(2, 1)"), "");
    EXPECT_EQ(Eval("terrain.SetNewRealmTerrain(10, 10, 0, 0)"), "");
    EXPECT_TRUE(Report().empty());
    EXPECT_EQ(Eval("terrain.GameUnitsInMeter()"), "100");
    m_pCurrent = nullptr;
    // TearDown ends a mission, so a fresh realm is started for it; the old pointer is dropped
    // because its mission is over.
    m_pCurrent = new TOK::Realm("R");
    m_session.StartMission(m_pCurrent);
}

TEST_F(TerrainLibTest, IntersectionsMeetTheGroundOrTakeTheNearerPoint)
{
    // The segment falls 2000 units over 2000 units of x, so from 1300 it reaches the ground at 300
    // near x = 2000. The checks on x allow 2 units either way, while y and z must match exactly.
    const std::string hit = Eval("terrain.GetIntersection(point(1000, 1000, 1300), point(3000, 1000, -700))");
    int x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(hit.c_str(), "(%d, %d, %d)", &x, &y, &z), 3) << hit;
    EXPECT_NEAR(x, 2000, 2);
    EXPECT_EQ(y, 1000);
    EXPECT_EQ(z, 300);
    // Both ends lie above the ground, 600 and 100 over it, so there is no crossing. The nearer end
    // is taken and set down on the ground, which replaces its z of 400 with 300.
    EXPECT_EQ(Eval("terrain.GetIntersection(point(1000, 1000, 900), point(3000, 1000, 400))"), "(3000, 1000, 300)");
    EXPECT_EQ(Eval("terrain.GetIntersection(point(1000, 1000, 900), point(1000, 1000, -100))"), "(1000, 1000, 300)");
    // A tie gives B.
    EXPECT_EQ(Eval("terrain.GetIntersection(point(1000, 1000, 400), point(2000, 1000, 400))"), "(2000, 1000, 300)");
    // Heights far apart compare by sign, not by a product.
    EXPECT_EQ(Eval("terrain.GetIntersection(point(1000, 1000, 2000000000), point(1200, 1000, -2000000000))").substr(0, 1),
              "(");
}

TEST_F(TerrainLibTest, HeightEditsBlendAndTheObjectsOnThemFollow)
{
    Fill(Terrain().m_pHeight, 0);
    Terrain().m_pVisibleHeight = Terrain().m_pHeight;
    // Stands on vertex (11, 8), halfway down the slope of the edits below, so its height shows
    // whether objects are moved along with the ground.
    TOK::GameObject* pObject = Place(Point(2200, 1600));
    EXPECT_EQ(pObject->GetVisualPosNow().z, 0);
    // Full height up to radius 400, then a linear fall to nothing at 800. Vertex (11, 8) is 600
    // from the centre and gets 500; vertex (12, 8), at 800, keeps its 0.
    Run("terrain.SetHeightCircle(point(1600, 1600), 400, 800, 1000)");
    EXPECT_EQ(Vertex(Terrain().m_pHeight, 8, 8), 1000);
    EXPECT_EQ(Vertex(Terrain().m_pHeight, 11, 8), 500);
    EXPECT_EQ(Vertex(Terrain().m_pHeight, 12, 8), 0);
    EXPECT_EQ(Vertex(Terrain().m_pVisibleHeight, 11, 8), 500);
    EXPECT_EQ(pObject->GetVisualPosNow().z, 500);
    Run("terrain.SetWaterCircle(point(1600, 1600), 400, 800, 2000)");
    EXPECT_EQ(Vertex(Terrain().m_pWater, 8, 8), 2000);
    EXPECT_EQ(Vertex(Terrain().m_pHeight, 8, 8), 1000);
    // Smoothing flat ground changes nothing; changing a plateau lifts it.
    Fill(Terrain().m_pHeight, 200);
    Run("terrain.SmoothHeightCircle(point(1600, 1600), 800)");
    EXPECT_EQ(Vertex(Terrain().m_pHeight, 9, 8), 200);
    // Here the number is added instead of set: the centre goes from 200 to 300, and the object's
    // vertex, with half the weight, to 250.
    Run("terrain.ChangeHeightCircle(point(1600, 1600), 400, 800, 100)");
    EXPECT_EQ(Vertex(Terrain().m_pHeight, 8, 8), 300);
    // The arguments are a fraction, 3 / 2: 300 becomes 450 at the centre, and 250 becomes 375
    // under the object.
    Run("terrain.ScaleHeight(3, 2)");
    EXPECT_EQ(Vertex(Terrain().m_pHeight, 8, 8), 450);
    EXPECT_EQ(pObject->GetVisualPosNow().z, 375);
    // A divisor of 0 is reported before any height is touched.
    Run("terrain.ScaleHeight(3, 0)");
    EXPECT_TRUE(Reported("Division by zero"));
    EXPECT_EQ(Vertex(Terrain().m_pHeight, 8, 8), 450);
}

TEST_F(TerrainLibTest, TypeEditsAndRemaps)
{
    // With a radius of 0 a single tile is addressed. 1100 / 200 is 5.5 and the edit lands on tile
    // 6, so halves go up; 1200 / 200 is 6 and hits the same tile below.
    Run("terrain.SetTypeCircle(point(1100, 1100), 0, 7)");
    EXPECT_EQ(Terrain().m_pType[size_t(6 * 32 + 6)], 7);
    EXPECT_EQ(Terrain().m_pTypeShown[size_t(6 * 32 + 6)], 7);
    Run("terrain.SetTypeCircle(point(1200, 1200), 0, 3, 4)");
    EXPECT_EQ(Terrain().m_pType[size_t(6 * 32 + 6)], 3);
    Terrain().m_nBaseLayer = 3;
    // 259 is 256 + 3, so as a byte it is a second entry for type 3, and its 9 is the value that
    // remains over the 5. The base layer is remapped together with the tiles.
    Run("terrain.RemapType({[3] = 5, [259] = 9, [1] = 2})");
    EXPECT_EQ(Terrain().m_pType[size_t(6 * 32 + 6)], 9);
    EXPECT_EQ(Terrain().m_nBaseLayer, 9);
    Run("terrain.RemapTerrain(0, 1) terrain.ResetTerrains()");
    // These are all the renderer calls of the whole test, so the circle and RemapType edits above
    // do not show up as calls of their own.
    EXPECT_EQ(m_engine.m_calls, (std::vector<std::string>{"TypesChanged", "TypesChanged"}));
}

TEST_F(TerrainLibTest, PassEditsInBothForms)
{
    // Pass cells are 50 units wide, so point (1000, 1000) is in cell (20, 20). Cell 18 ends at
    // 950, within the radius of 100 only at its edge, and stays free.
    Run("terrain.SetPassCircle(point(1000, 1000), 100, 1)");
    EXPECT_TRUE(Terrain().PassBits(20, 20) & TOK::kPassBlocked);
    EXPECT_FALSE(Terrain().PassBits(18, 20) & TOK::kPassBlocked);
    Run("terrain.SetPassCircle(point(1000, 1000), 100, 0)");
    EXPECT_EQ(Terrain().PassBits(20, 20), 0);
    // The point form takes a centre and a half size, here 1000 to 1100. Cells 18 and 23 start at
    // 900 and 1150, so the edit also reaches past the box itself; the box form below clears just
    // as far.
    Run("terrain.SetPassBox(point(1050, 1050), 50, 1)");
    EXPECT_TRUE(Terrain().PassBits(18, 19) & TOK::kPassBlocked);
    EXPECT_TRUE(Terrain().PassBits(23, 23) & TOK::kPassBlocked);
    Run("terrain.SetPassBox(box(1000, 1000, 1100, 1100), 0)");
    EXPECT_EQ(Terrain().PassBits(23, 23), 0);
    // The triangle replaces the whole value of a cell: the bit set here is gone afterwards and
    // only the blocked bit is left.
    Terrain().SetPassBits(40, 40, TOK::kPassNotDeepWater);
    Run("terrain.SetPassTriangle(point(2000, 2000), point(2100, 2000), point(2000, 2100))");
    EXPECT_EQ(Terrain().PassBits(40, 40), TOK::kPassBlocked);
    // Emptied first, so that the whole-map box seen afterwards can only come from
    // UpdateTerrainDebugDraw.
    Terrain().ResetPassabilityDirtyBox();
    Run("terrain.UpdateTerrainDebugDraw()");
    EXPECT_EQ(Terrain().GetPassabilityDirtyBox(), Terrain().MapBox());
}

TEST_F(TerrainLibTest, GrassVectorsArePlacedThroughTheClassRemap)
{
    TOK::GrassRecord record;
    // Grass cells are 3200 units wide on this map, so x = 3210 falls just inside column 1, the
    // cell index used below.
    record.x = 3210;
    record.y = 100;
    record.classKey = BAS::StringKey("Grass");
    int32_t cx, cy;
    const uint32_t uGrass = TOK::PackGrassInstance(record, Terrain(), cx, cy);
    record.classKey = BAS::StringKey("Flower");
    const uint32_t uFlower = TOK::PackGrassInstance(record, Terrain(), cx, cy);
    // Packed instances are unsigned, but scripts see them as signed 32-bit numbers; the comparison
    // with GetGrassVector below casts the same way.
    lua_pushinteger(L, int32_t(uGrass));
    lua_setglobal(L, "grass");
    lua_pushinteger(L, int32_t(uFlower));
    lua_setglobal(L, "flower");
    // Saved index 0 named "Flower" now; index 1 "Gone"; index 2 beyond the names.
    Run("terrain.PlaceGrassVector(1, 0, {grass, flower, 'x', grass + 4096}, {'Flower', 'Gone'})");
    const TOK::GrassCell& cell = Terrain().m_pGrassCells[1];
    // One of four entries survives. The first is repacked from saved index 0 to "Flower"; "Gone"
    // is no offered class, 'x' is no number, and the last entry's index has no name.
    ASSERT_EQ(cell.size(), 1u);
    EXPECT_EQ(cell[0], uFlower);
    Run("terrain.PlaceGrassVector(1, 0, {grass, flower}, {'Grass', 'Flower'})");
    // Two entries, not three: placing replaces what the cell held.
    EXPECT_EQ(Terrain().m_pGrassCells[1], (TOK::GrassCell{uGrass, uFlower}));
    EXPECT_EQ(Eval("show(unpack(terrain.GetGrassVector(1, 0)))"), std::to_string(int32_t(uGrass)) + " " + std::to_string(int32_t(uFlower)));
    EXPECT_EQ(Eval("unpack(terrain.GetGrassClassList())"), "Grass Flower");
    TOK::ClearGrassChangedList(Terrain());
    // Without a vector the call still marks cell (1, 1) as changed, while column 257 adds no
    // second entry to the list.
    Run("terrain.PlaceGrassVector(1, 1, nil, nil) terrain.PlaceGrassVector(257, 1, nil, nil)");
    std::vector<TOK::GrassCellRef> changed;
    TOK::CopyGrassCell(Terrain(), changed);
    EXPECT_EQ(changed, (std::vector<TOK::GrassCellRef>{{1, 1}}));
    // Column 2 is outside the 2 x 2 cells, so nothing is placed and cell 1 keeps its two entries.
    Run("terrain.PlaceGrassVector(2, 0, {grass}, {'Grass'})");
    EXPECT_EQ(Terrain().m_pGrassCells[1].size(), 2u);
}

// At file scope because the reload hook is a plain function pointer, and a lambda with captures
// would not convert to one.
std::vector<bool> s_reloads;

TEST_F(TerrainLibTest, SetNewRealmTerrainRebuildsTheGrids)
{
    g_pfnEditorReload = [](bool bRecreate) { s_reloads.push_back(bRecreate); };
    // Sizes are in metres with two metres to a tile: 1024 / 2 + 1 = 513 vertices. The third
    // argument is the height in metres, so 3 gives 300 units.
    Run("terrain.SetNewRealmTerrain(1024, 1024, 3, 0)");
    EXPECT_TRUE(s_reloads.empty()) << "no editor, no reload";
    EXPECT_EQ(Terrain().m_nVertsX, 513);
    EXPECT_EQ(Terrain().m_nVertsY, 513);
    EXPECT_EQ(Vertex(Terrain().m_pHeight, 200, 100), 300);
    EXPECT_EQ(Vertex(Terrain().m_pVisibleHeight, 512, 512), 300);
    EXPECT_EQ(Terrain().GetHeightsDirtyBox(), Terrain().MapBox());
    EXPECT_EQ(m_engine.m_calls, std::vector<std::string>{"InitMap"});
    {
        // The reload hook is called only while an editor exists; this one lives to the end of the
        // block.
        TestEditor editor;
        Run("terrain.SetNewRealmTerrain(1000, 500, 0, 1)");
    }
    g_pfnEditorReload = nullptr;
    EXPECT_EQ(s_reloads, std::vector<bool>{true});
    // 1000 and 500 are not taken as they are but raised to 1024 and 512, which gives 513 and 257
    // vertices. The last argument fills the type grid.
    EXPECT_EQ(Terrain().m_nVertsX, 513);
    EXPECT_EQ(Terrain().m_nVertsY, 257);
    EXPECT_EQ(Terrain().m_pType[77], 1);
    EXPECT_EQ(Eval("terrain.GetHeight(point(5000, 5000))"), "0");
    // An unsupported size is refused as a whole, and the grids from the call before stay.
    Run("terrain.SetNewRealmTerrain(5000, 10, 0, 1)");
    EXPECT_TRUE(Reported("not supported"));
    EXPECT_EQ(Terrain().m_nVertsX, 513);
}

TEST_F(TerrainLibTest, GridFilesRoundTrip)
{
    // A different value in each vertex shows up any shift or swapped axis; the largest, 1088 * 3 =
    // 3264, fits in 16 bits.
    for (size_t k = 0; k < Terrain().m_pHeight.size(); ++k) Terrain().m_pHeight[k] = uint16_t(k * 3);
    Terrain().m_pVisibleHeight = Terrain().m_pHeight;
    // One vertex differs from the ground, so the saved delta is not empty.
    Terrain().m_pVisibleHeight[40] = 7777;
    const std::vector<uint16_t> height = Terrain().m_pHeight, visible = Terrain().m_pVisibleHeight;
    // Ground plain, visible heights as a delta; then an uncompressed copy.
    Run("terrain.SaveHeightMap('R/g.terrain', false) terrain.SaveHeightMap('R/v.visible.terrain', true)");
    Run("terrain.SaveHeightMapUncompressed('R/raw.terrain', false)");
    EXPECT_EQ(std::filesystem::file_size("R/raw.terrain"), height.size() * 2);
    EXPECT_NE(std::filesystem::file_size("R/g.terrain"), height.size() * 2);
    Fill(Terrain().m_pHeight, 1);
    Fill(Terrain().m_pVisibleHeight, 1);
    // The order matters: the visible file holds differences from the ground, so the ground has to
    // be restored first.
    Run("terrain.LoadHeightMap('R/g.terrain', false) terrain.LoadHeightMap('R/v.visible.terrain', true)");
    EXPECT_EQ(Terrain().m_pHeight, height);
    EXPECT_EQ(Terrain().m_pVisibleHeight, visible);
    Fill(Terrain().m_pHeight, 1);
    // The same load function also accepts the uncompressed form, two bytes for each of the 1089
    // vertices.
    Run("terrain.LoadHeightMap('R/raw.terrain', false)");
    EXPECT_EQ(Terrain().m_pHeight, height);
    Terrain().m_pWater[5] = 55;
    Terrain().m_pType[6] = 66;
    // The shown types are set to something else on purpose: the file carries m_pType, and loading
    // writes its 66 into both grids.
    Terrain().m_pTypeShown[6] = 99;
    Terrain().m_pPass[7] = 0x77;
    Run("terrain.SaveWaterHeightMap('R/w.water') terrain.SaveTypeMap('R/t.type') terrain.SaveRoadMap('R/r.road')");
    Fill(Terrain().m_pWater, 0);
    Terrain().m_pType[6] = 0;
    Terrain().m_pPass[7] = 0;
    Run("terrain.LoadWaterHeightMap('R/w.water') terrain.LoadTypeMap('R/t.type') terrain.LoadRoadMap('R/r.road')");
    EXPECT_EQ(Terrain().m_pWater[5], 55);
    EXPECT_EQ(Terrain().m_pType[6], 66);
    EXPECT_EQ(Terrain().m_pTypeShown[6], 66);
    EXPECT_EQ(Terrain().m_pPass[7], 0x77);
    EXPECT_TRUE(Report().empty());
    // The temporary file used while saving is gone after a successful save.
    EXPECT_FALSE(std::filesystem::exists("R/t.type.tmp"));
}

TEST_F(TerrainLibTest, DamagedAndMissingGridFilesKeepTheGrids)
{
    // A full copy taken before the bad loads, so even a partly applied file would be noticed.
    const TOK::Terrain before = Terrain();
    MakeFile("R/bad.type", "not a grid");
    Run("terrain.LoadTypeMap('R/bad.type')");
    EXPECT_TRUE(Reported("R/bad.type"));
    MakeFile("R/short.water", std::string(100, 'x'));
    Run("terrain.LoadWaterHeightMap('R/short.water')");
    EXPECT_TRUE(Reported("R/short.water"));
    // The realm's own 5 x 5 heights do not fit this terrain.
    Run("terrain.LoadHeightMap('R/r.terrain', false)");
    EXPECT_TRUE(Reported("R/r.terrain"));
    Run("terrain.LoadRoadMap('R/missing.road')");
    EXPECT_TRUE(Reported("Failed to open file R/missing.road"));
    EXPECT_EQ(Terrain().m_pType, before.m_pType);
    EXPECT_EQ(Terrain().m_pWater, before.m_pWater);
    EXPECT_EQ(Terrain().m_pHeight, before.m_pHeight);
    EXPECT_EQ(Terrain().m_pPass, before.m_pPass);
}

TEST_F(TerrainLibTest, AFailedSaveKeepsTheOldFile)
{
    MakeFile("R/keep.type", "old");
    // Saving goes through a file named after the target with ".tmp" added. A directory with
    // something in it cannot be replaced by that file, so the save fails before the old file is
    // touched.
    std::filesystem::create_directories("R/keep.type.tmp/inside");
    Run("terrain.SaveTypeMap('R/keep.type')");
    EXPECT_TRUE(Reported("R/keep.type"));
    EXPECT_EQ(ReadHostFile("R/keep.type"), "old");
}

TEST_F(TerrainLibTest, ImportHeightMapReportsTwiceAndAnswersTheFailure)
{
    MakeFile("R/small.raw", std::string(100, 'x'));
    const std::vector<uint16_t> before = Terrain().m_pHeight;
    // The picture has one pixel per tile, 32 x 32, not one per vertex. The failure text is also
    // the call's return value, and a success returns an empty string.
    EXPECT_EQ(Eval("terrain.ImportHeightMap('R/small.raw', 0, 255)"),
              "Error importing R/small.raw: incorrect file size, must be 32 x 32 pixels - this is 1024 bytes (8-bit, "
              "single channel RAW) or 2048 bytes (16-bit, single channel RAW)");
    const std::vector<std::string> reports = Report();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[1].find("false"), std::string::npos);
    EXPECT_EQ(Terrain().m_pHeight, before);
    EXPECT_EQ(Eval("terrain.ImportHeightMap('R/none.raw', 0, 255)"), "Failed to open file R/none.raw");
    std::string pixels(1024, '\0');
    for (size_t k = 0; k < pixels.size(); ++k) pixels[k] = char(k % 200);
    MakeFile("R/ok.raw", pixels);
    EXPECT_EQ(Eval("terrain.ImportHeightMap('R/ok.raw', 0, 255)"), "");
    // The file has 32 pixels to a row, so pixel (5, 1) is byte 37, though the vertex of that name
    // is at 38 in the grid. The range 0 to 255 maps 8-bit pixels to heights unchanged.
    EXPECT_EQ(Vertex(Terrain().m_pHeight, 5, 1), uint16_t((32 + 5) % 200));
}

TEST_F(TerrainLibTest, RendererFilesGoToTheRenderEngine)
{
    Run("terrain.LoadTerrainVb('R/') terrain.SaveTerrainVb('R/') terrain.LoadSplatTextures('R/') "
        "terrain.SaveSplatTextures('R/') terrain.LoadBakedTexture('R/') terrain.SaveBakedTexture('R/') "
        "terrain.SaveBakedTerrainToFile('baked.png')");
    // Paths are passed on exactly as the script wrote them, in call order. SaveBakedTexture only
    // requests the save from the engine, while the others call a load or save directly.
    EXPECT_EQ(m_engine.m_calls,
              (std::vector<std::string>{"LoadTerrainVertexCaches R/", "SaveTerrainVertexCaches R/", "LoadSplatTextures R/",
                                        "SaveSplatTextures R/", "LoadBakedTerrainTexture R/", "RequestBakedTextureSave R/",
                                        "SaveBakedTerrainToFile baked.png"}));
}

} // namespace
