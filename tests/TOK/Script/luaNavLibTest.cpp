// The table "nav" in a script state over a loaded realm: its ten rows in
// order, generation through to the polygon under a point, and the argument
// rules of the query and the class constants.
#include "tests/TOK/RealmFixture.h"
#include "BAS/Data/dtIni.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Path/pfNavMesh.h"
#include "TOK/Script/luaNavLib.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaState.h"
#include "lauxlib.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a realm in a running mission and a Lua state with the point and nav functions.
class NavLibTest : public RealmFixture {
protected:
    void SetUp() override
    {
        RealmFixture::SetUp();
        // Navigation data is shared by the process; the reset makes "no mesh yet" true whichever
        // test ran before.
        TOK::ResetNavigation();
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 8);
        g_LuaState = L = OpenLua();
        OpenPointLib(L);
        TOK::RegisterNavLib(L);
        WriteRealm("R", "r");
        m_pCurrent = new TOK::Realm("R");
        m_session.StartMission(m_pCurrent);
        m_session.m_pRealm = m_pCurrent;
    }
    // Takes things down in the reverse order of SetUp: the realm and mission go while the script
    // state still exists, and the config is released after the state.
    void TearDown() override
    {
        m_session.m_pRealm = nullptr;
        m_session.EndMission();
        DoneLua();
        g_LuaState = nullptr;
        g_Config = nullptr;
        TOK::ResetNavigation();
        RealmFixture::TearDown();
    }
    // The results of the expressions, each through tostring, blank-separated.
    std::string Eval(const std::string& strChunk)
    {
        // The expressions become a table constructor, so several results join into one text, and a
        // call that returns nothing gives an empty string.
        const std::string strRun = "local t = {} local r = {" + strChunk +
                                   "} for i = 1, #r do t[i] = tostring(r[i]) end return table.concat(t, ' ')";
        // A raised error comes back as text, so ArgumentRules can search it for the message.
        if (luaL_dostring(L, strRun.c_str()) != 0) return std::string("error: ") + lua_tostring(L, -1);
        std::string strResult = lua_tostring(L, -1);
        lua_pop(L, 1);
        return strResult;
    }

    lua_State* L = nullptr;
    TOK::Realm* m_pCurrent = nullptr;
};

TEST_F(NavLibTest, TenFunctionsInOrder)
{
    const char* names[] = {"GenerateRealmMeshes", "RestoreRealmBaseMeshes", "ApplyAllObjects", "TryWings",
                           "RebuildGlobalNeighbourhoodInformation", "GetContainingPolygon", "IsPFGeometric",
                           "GetNumPFClasses", "GetPFClassRadius", "GetPFClassHeight"};
    for (const char* szName : names)
        EXPECT_EQ(Eval(std::string("type(nav.") + szName + ")"), "function") << szName;
    // The global IsPFGeometric is nil, so the "and/or" falls through to nav's function and its
    // false; were the name also global, the first result would be 1.
    EXPECT_EQ(Eval("IsPFGeometric and 1 or nav.IsPFGeometric(), nav.GetNumPFClasses()"), "false 1");
}

TEST_F(NavLibTest, GeneratedMeshAnswersThePolygonUnderAPoint)
{
    EXPECT_EQ(Eval("nav.GetContainingPolygon(point(100, 100))"), "") << "no mesh yet";
    const TOK::Terrain& terrain = *m_pCurrent->m_pTerrain;
    // The map's width divided into 16 buckets; 1.5 and 2.5 of them put the point in the middle of
    // bucket (1, 2), away from any border.
    const float cell = float(terrain.m_nVertsX * 200) / 16;
    Eval("nav.GenerateRealmMeshes()");
    EXPECT_FALSE(TOK::Nav().m_bNeighbourhoodDirty);
    // Bucket (1, 2) holds the point: id 1 * 16 + 2 on a dry map.
    const std::string strPoint = "point(" + std::to_string(int(cell * 1.5f)) + ", " + std::to_string(int(cell * 2.5f)) + ")";
    EXPECT_EQ(Eval("nav.GetContainingPolygon(" + strPoint + ")"), "18");
    EXPECT_EQ(Eval("nav.GetContainingPolygon(point(-100, 5))"), "");
    // Run directly because these are statements, which Eval's table constructor cannot take.
    // Together they leave the neighbourhood marked dirty until the rebuild, whereas generation
    // left it clear.
    ASSERT_EQ(luaL_dostring(L, "nav.TryWings() nav.RestoreRealmBaseMeshes() nav.ApplyAllObjects()"), 0);
    EXPECT_TRUE(TOK::Nav().m_bNeighbourhoodDirty);
    Eval("nav.RebuildGlobalNeighbourhoodInformation()");
    EXPECT_FALSE(TOK::Nav().m_bNeighbourhoodDirty);
    EXPECT_EQ(Eval("nav.GetContainingPolygon(" + strPoint + ")"), "18");
}

TEST_F(NavLibTest, ArgumentRules)
{
    EXPECT_NE(Eval("nav.GetContainingPolygon(5)").find("'point' expected"), std::string::npos);
    // There is one class, so 3 lies beyond it. A missing, unknown or non-numeric class raises no
    // error: the call still answers with a value, and its name appears in the log.
    EXPECT_EQ(Eval("nav.GetPFClassRadius(), nav.GetPFClassRadius(3)"), "70 70");
    EXPECT_EQ(Eval("nav.GetPFClassHeight('x')"), "200");
    const std::string strLog = LogText();
    EXPECT_NE(strLog.find("GetPFClassRadius"), std::string::npos) << strLog;
    EXPECT_NE(strLog.find("GetPFClassHeight"), std::string::npos) << strLog;
}

} // namespace
