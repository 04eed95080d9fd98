// The debug view's script functions in "pf": exact-case mode keys, the
// debug vertices, the chosen mesh and the reading rules of the path query
// parameters.
#include <gtest/gtest.h>

#include "tests/TOK/LogCapture.h"
#include "tests/TOK/LuaStateFixture.h"
#include "BAS/Core/crPoint.h"
#include "TOK/Path/pfNavDebug.h"
#include "TOK/Path/pfNavMesh.h"
#include "TOK/Script/luaCollisionLib.h"
#include "TOK/Script/luaPathDebugLib.h"
#include "TOK/Script/luaPointLib.h"

namespace {

using namespace TOK;

// The debug settings and the navigation state live outside the Lua state, so a fresh state alone
// would not isolate the tests. Both are reset before and after each test.
class PathDebugLibTest : public LuaStateFixture {
protected:
    void SetUp() override
    {
        LuaStateFixture::SetUp();
        // The reset has to be explicit: opening the debug library clears only the mode flags and
        // keeps the other settings, as the first test shows.
        ResetNavDebug();
        ResetNavigation();
        OpenPointLib(L);
        RegisterCollisionScriptFunctions(L);
        OpenPathfindDebugLib(L);
    }

    void TearDown() override
    {
        ResetNavDebug();
        ResetNavigation();
        LuaStateFixture::TearDown();
    }

    // Going through tostring keeps false and nil apart, as the words "false" and "nil". The
    // expression must yield a value, since tostring raises an error when it gets none.
    std::string Shown(const std::string& strExpression)
    {
        Run("shown = tostring(" + strExpression + ")");
        return Global("shown");
    }

    // Compares exactly, which suits the small whole numbers used here because floats hold them
    // without rounding. The checks are non-fatal, so one call can report all three coordinates.
    static void ExpectPoint(const NavPoint& actual, const NavPoint& expected, const char* szWhat)
    {
        EXPECT_EQ(actual.x, expected.x) << szWhat;
        EXPECT_EQ(actual.y, expected.y) << szWhat;
        EXPECT_EQ(actual.z, expected.z) << szWhat;
    }

    LogCapture m_log;
};

TEST_F(PathDebugLibTest, ModeKeysMatchExactly)
{
    // A known mode that is off answers false, while a key that differs only in case answers nil.
    EXPECT_EQ(Shown("pf.GetDebugDrawMode('Enabled')"), "false");
    EXPECT_EQ(Shown("pf.GetDebugDrawMode('enabled')"), "nil");
    for (const char* szKey : {"Enabled", "CameraRay", "Collide3DVis", "3DPolygonIntersectionTest"}) {
        Run(std::string("pf.SetDebugDrawMode('") + szKey + "', true)");
        EXPECT_EQ(Shown(std::string("pf.GetDebugDrawMode('") + szKey + "')"), "true") << szKey;
    }
    Run("pf.SetDebugDrawMode('passable', true)");
    EXPECT_FALSE(NavDebug().IsOn(NavDebugMode::Passable)) << "a key outside the table changes nothing";
    EXPECT_TRUE(m_log.Take("expected").empty());

    // A number for the flag, a missing key and a surplus argument give one message each. All three
    // calls stand in one chunk, so the count of 3 also shows that such an error does not end the
    // chunk.
    Run("pf.SetDebugDrawMode('Passable', 1) pf.GetDebugDrawMode() pf.GetDebugDrawMode('Enabled', 1)");
    EXPECT_EQ(m_log.Take("expected").size(), 3u);
    EXPECT_FALSE(NavDebug().IsOn(NavDebugMode::Passable));

    // Enabled was switched on by the loop above, so finding it off after the second opening proves
    // the clearing.
    NavDebug().params.iStep = 9;
    OpenPathfindDebugLib(L);
    EXPECT_FALSE(NavDebug().IsOn(NavDebugMode::Enabled)) << "opening clears the flags";
    EXPECT_EQ(NavDebug().params.iStep, 9) << "and keeps the rest";
}

TEST_F(PathDebugLibTest, DebugVertsAreReplaced)
{
    Run("pf.SetDebugVerts({point(1, 2, 3)})");
    ASSERT_EQ(NavDebug().verts.size(), 1u);
    ExpectPoint(NavDebug().verts[0], {1, 2, 3}, "converted to floats");
    // An argument that is no table empties the list, just as an empty table does further down.
    Run("pf.SetDebugVerts(5)");
    EXPECT_TRUE(NavDebug().verts.empty());
    Run("pf.SetDebugVerts({point(1, 2, 3), point(4, 5, 6)})");
    EXPECT_EQ(NavDebug().verts.size(), 2u);
    Run("pf.SetDebugVerts({})");
    EXPECT_TRUE(NavDebug().verts.empty());

    // A wrong element raises a real Lua error, so the chunk is run directly here. The message
    // stays on the stack until it is popped.
    EXPECT_NE(luaL_dostring(L, "pf.SetDebugVerts({point(1, 2), 7})"), 0);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("'point' expected"), std::string::npos) << lua_tostring(L, -1);
    lua_pop(L, 1);
}

TEST_F(PathDebugLibTest, MeshChoiceOutsideTheTableIsRefused)
{
    EXPECT_EQ(Nav().m_iDebugMesh, -1) << "none chosen yet";
    Run("pf.SetDebugNavMesh(6)");
    EXPECT_EQ(Nav().m_iDebugMesh, 6);
    // 6 is the last index taken. As -1 is refused too, a script cannot go back to "none chosen"
    // this way.
    Run("pf.SetDebugNavMesh(7) pf.SetDebugNavMesh(-1)");
    EXPECT_EQ(m_log.Take("Navigation mesh").size(), 2u);
    EXPECT_EQ(Nav().m_iDebugMesh, 6) << "the choice kept";
}

TEST_F(PathDebugLibTest, ParamsStoreNumbersAsReadAndTheRestOnlyWhenAllFit)
{
    NavDebugParams& params = NavDebug().params;
    // A snap point other than zero lets the checks below tell "left alone" from "overwritten with
    // zeros".
    params.snap = {1, 2, 0};
    Run("pf.SetDebugParams(point(10, 20, 30), point(1, 0), 2, 3, 1)");
    ExpectPoint(params.start, {10, 20, 30}, "start");
    EXPECT_EQ(params.iStep, 2);
    EXPECT_EQ(params.iPolygon, 3);
    EXPECT_EQ(params.iVariant, 1);
    ExpectPoint(params.snap, {1, 2, 0}, "five arguments keep the snap point");
    // A sixth argument that is a point or some other table, or a container followed by a seventh
    // argument, leaves the snap point alone without an error. The rest of the call still takes
    // effect: start becomes (5, 5, 5).
    for (const char* szOther : {"point(9, 9, 9)", "io", "CollideRealPosContainer(), 1"}) {
        Run(std::string("pf.SetDebugParams(point(5, 5, 5), point(2, 0), 4, 5, 0, ") + szOther + ")");
        ExpectPoint(params.snap, {1, 2, 0}, szOther);
    }
    ExpectPoint(params.start, {5, 5, 5}, "start");
    Run("pf.SetDebugParams(point(5, 5, 5), point(2, 0), 4, 5, 0, CollideRealPosContainer())");
    ExpectPoint(params.snap, {0, 0, 0}, "from a container");
    EXPECT_TRUE(m_log.Take("expected").empty());

    // The three missing numbers are stored as 0 although the call fails, while both points keep
    // the values of the previous call.
    Run("pf.SetDebugParams(point(7, 7, 7), point(3, 0))");
    EXPECT_EQ(m_log.Take("expected").size(), 1u) << "the first error alone";
    EXPECT_EQ(params.iStep, 0);
    EXPECT_EQ(params.iPolygon, 0);
    EXPECT_EQ(params.iVariant, 0);
    ExpectPoint(params.start, {5, 5, 5}, "start kept");
    // A point made from two coordinates carries kNoZ as its z, and that value is stored as a
    // float.
    ExpectPoint(params.move, {2, 0, float(BAS::Point::kNoZ)}, "move kept");

    Run("pf.SetDebugParams(point(7, 7, 7), 'x', 8, 9, 1)");
    EXPECT_EQ(params.iStep, 8) << "numbers stored before the failure is reported";
    ExpectPoint(params.start, {5, 5, 5}, "start kept");
}

} // namespace
