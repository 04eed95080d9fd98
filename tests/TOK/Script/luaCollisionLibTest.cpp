// The movement collision globals over the objects of a 6400-unit realm:
// the containers, the argument forms and their errors, hits reported with
// their owners, and obstacles far from the map's origin.
#include <gtest/gtest.h>

#include "tests/TOK/World/SurfaceFixture.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaCollisionLib.h"
#include "TOK/Script/luaStaticClassManager.h"

namespace {

using namespace TOK;
using BAS::Point;

// Calls the collision functions from Lua and compares their results as text. SetUp registers the
// functions and defines the Lua helper show and a container c; Shown sends a call's results
// through show and reads the string back. PlaceOf adds tagged objects, so that a hit can be
// recognised by its tag. A container carries a position from one Collide to the next, so the order
// of calls on it matters.
constexpr const char* kNoContainer = "No real position container found at argument #6";

class CollisionLibTest : public SurfaceFixture {
protected:
    void SetUp() override
    {
        SurfaceFixture::SetUp();
        // A flat blockpass triangle with its long edge at the object's y.
        MakeEntity("Floor", {{skBlockPass, 1, {-100, 0, 0}, {100, 0, 0}, {0, 100, 0}}});
        // Radius 20 plus the mover's 10 puts first contact 30 units from the object's centre.
        MakeEntity("Body", {}).m_pDefaultState->m_nBSphereRadius = 20;
        m_pClasses.reset(NewStaticClassManager());
        SetClassManager(m_pClasses.get());
        RegisterCollisionScriptFunctions(L);
        // select('#', ...) counts nils too, so a returned nil prints as nil while a call without
        // results gives an empty string. Objects arrive as tables and print their tag; points
        // print through tostring.
        Run("function show(...)\n"
            "  local t = {}\n"
            "  for i = 1, select('#', ...) do\n"
            "    local v = select(i, ...)\n"
            "    t[#t + 1] = type(v) == 'table' and ('object ' .. tostring(v.tag)) or tostring(v)\n"
            "  end\n"
            "  return table.concat(t, ' ')\n"
            "end\n"
            "c = CollideRealPosContainer()\n");
    }

    void TearDown() override
    {
        // The global pointer is cleared before m_pClasses frees the manager it points to.
        SetClassManager(nullptr);
        m_pClasses.reset();
        SurfaceFixture::TearDown();
    }

    // The tag goes into the object's class instance, where Lua filters read it as o.tag and show
    // prints it.
    GameObject& PlaceOf(const char* szClass, const char* szEntity, const Point& pt, int iTag)
    {
        m_objects.emplace_back(CreateGameObject(szClass));
        m_objects.back()->BindEntity(BAS::StringKey(szEntity), false);
        m_objects.back()->PlaceAt(pt);
        m_objects.back()->m_pClassInstance->SetIntMember(BAS::StringKey("tag"), iTag);
        return *m_objects.back();
    }

    std::string Shown(const std::string& strCall)
    {
        Run("shown = show(" + strCall + ")");
        return Global("shown");
    }

    std::unique_ptr<IClassManager> m_pClasses;
};

TEST_F(CollisionLibTest, FreeMovesFromTheContainerNearPosElsePos)
{
    // The first Collide of each round leaves (1050, 1007) in c. From (1052, 1008) the distance is
    // sqrt(5), about 2.24, so the 10-unit move starts at the held point and ends at x = 1060; at
    // exactly 3 it starts from pos.
    struct Case {
        const char* szPos;
        const char* szResult;
    } cases[] = {
        {"point(1052, 1008)", "(1060, 1007)"},        // within 3 of the container's (1050, 1007)
        {"point(1053, 1007)", "(1063, 1007)"},        // 3 away: pos
        {"point(1051, 1008, 5000)", "(1060, 1007)"},  // heights take no part
    };
    for (const Case& k : cases) {
        Run("c = CollideRealPosContainer()");
        EXPECT_EQ(Shown("Collide(point(1000, 1000), 10, point(50, 7), true, false, c)"), "(1050, 1007)");
        EXPECT_EQ(Shown(std::string("Collide(") + k.szPos + ", 10, point(10, 0), 'Unit', false, c)"), k.szResult)
            << k.szPos;
    }
    EXPECT_TRUE(m_log.Take(kNoContainer).empty());
}

TEST_F(CollisionLibTest, OnlyRealContainersCount)
{
    // The move still happens without a real container, and each call logs one message. A refused
    // clone returns no value, so that call gets only five arguments.
    for (const char* szContainer : {"", ", point(1, 1)", ", io", ", {}", ", CloneRealPosContainer(point(1, 1))"}) {
        EXPECT_EQ(Shown(std::string("Collide(point(1000, 1000), 10, point(5, 0), true, true") + szContainer + ")"),
                  "(1005, 1000)")
            << szContainer;
        EXPECT_EQ(m_log.Take(kNoContainer).size(), 1u) << szContainer;
    }
    for (const char* szClone : {"CloneRealPosContainer(c, c)", "CloneRealPosContainer(point(1, 1))",
                                "CloneRealPosContainer()", "CloneRealPosContainer(io)"})
        EXPECT_EQ(Shown(szClone), "") << szClone;
    EXPECT_TRUE(m_log.Take("").empty()) << "a clone refused reports nothing";

    // The literals join without separators, which Lua accepts because a name after a closing
    // parenthesis starts a new statement. d is cloned while c holds (1005, 1000); if the two
    // shared a position, the zero move below would answer (1004, 1000).
    Run("Collide(point(1000, 1000), 10, point(5, 0), true, true, c)"
        "d = CloneRealPosContainer(c)"
        "Collide(point(0, 0), 10, point(5, 0), true, true, c)");
    EXPECT_EQ(Shown("Collide(point(1004, 1000), 10, point(0, 0), true, false, d)"), "(1005, 1000)")
        << "the clone kept its copy while the original moved on";
}

TEST_F(CollisionLibTest, BadArgumentsAnswerTheZeroPoint)
{
    // One argument per call has the wrong type: the radius, the slide flag or the offset. The
    // error result prints three coordinates, a completed move two.
    for (const char* szCall : {"Collide(point(1, 2), 'x', point(5, 0), true, false, c)",
                               "Collide(point(1, 2), 10, point(5, 0), true, 'x', c)",
                               "GetTeleportPoint(point(1, 2), 10, 7, true)"}) {
        EXPECT_EQ(Shown(szCall), "(0, 0, 0)") << szCall;
        EXPECT_FALSE(m_log.Take("expected").empty()) << szCall;
    }
}

TEST_F(CollisionLibTest, HitsFarFromTheOriginReportTheirOwner)
{
    PlaceOf("Unit", "Body", Point(5000, 5000), 1);
    PlaceOf("CObject", "Floor", Point(3000, 3000), 2);
    PlaceOf("Unit", "Body", Point(4900, 5000), 3);  // the mover
    // The second result is false for Body's sphere and true for the Floor triangle. In the slide
    // case 80 of the 200 units are spent reaching y = 2980, and sqrt(33600), about 183, goes into
    // x.
    struct Case {
        const char* szCall;
        const char* szShown;
        const char* szHeld;
    } cases[] = {
        // Touching at 4970, backed off by 1.
        {"Collide(point(4900, 5000), 10, point(100, 0), true, false, c)", "(4969, 5000) false object 1", "(4969, 5000)"},
        {"Collide(point(4900, 5000), 10, point(100, 0), false, false, c)", "(5000, 5000)", "(5000, 5000)"},
        {"Collide(point(4900, 5000), 10, point(5, 0), true, false, c)", "(4905, 5000)", "(4905, 5000)"},
        {"Collide(point(4900, 5000), 10, point(100, 0), true, false, c, function(o) return o.tag ~= 1 end)",
         "(5000, 5000)", "(5000, 5000)"},
        // Stopped at y = 2990, backed off to 2980, slid sqrt(200² - 80²).
        {"Collide(point(3000, 2900), 10, point(0, 200), true, true, c)", "(3183, 2980) true object 2", "(3183, 2980)"},
        {"Collide(point(3000, 2900), 10, point(0, 200), 'Tree', false, c)", "(3000, 2980) true object 2",
         "(3000, 2980)"},
    };
    for (const Case& k : cases) {
        Run("c = CollideRealPosContainer()");
        EXPECT_EQ(Shown(k.szCall), k.szShown) << k.szCall;
        // The held floats, read back through a move of 0 from a point beside them.
        const std::string strHeld = k.szHeld;
        const std::string strNear = "point" + strHeld.substr(0, strHeld.size() - 1) + ")";
        EXPECT_EQ(Shown("Collide(" + strNear + ", 0, point(0, 0), false, false, c)"), strHeld) << k.szCall;
    }
}

TEST_F(CollisionLibTest, TeleportPointsEvery500Units)
{
    PlaceOf("Unit", "Body", Point(2200, 1000), 1);
    PlaceOf("Unit", "Body", Point(1700, 1000), 2);
    // Results are offsets, not positions. With both units counted, x = 2200 and then 1700 are
    // rejected and 1200 is free, giving (200, 0). A filter accepting only tag 2 ignores the unit
    // at the destination, so the full 1200 stands. From x = 6000 the candidates 7200 and 6700 lie
    // outside, leaving 6200.
    struct Case {
        const char* szCall;
        const char* szShown;
    } cases[] = {
        {"GetTeleportPoint(point(1000, 1000), 10, point(1200, 0), true)", "(200, 0)"},
        {"GetTeleportPoint(point(1000, 1000), 10, point(1200, 0), false)", "(1200, 0)"},
        {"GetTeleportPoint(point(1000, 1000), 10, point(1200, 0), true, nil, function(o) return o.tag == 2 end)",
         "(1200, 0)"},
        {"GetTeleportPoint(point(1000, 1000), 10, point(1200, 0), 'Unit')", "(200, 0)"},
        {"GetTeleportPoint(point(6000, 3000), 10, point(1200, 0), true)", "(200, 0)"},  // the world ends at 6400
        {"GetTeleportPoint(point(1000, 1000), 10, point(0, 0), true)", "(0, 0)"},
    };
    for (const Case& k : cases) EXPECT_EQ(Shown(k.szCall), k.szShown) << k.szCall;
}

TEST_F(CollisionLibTest, WithoutARealmNothingMoves)
{
    // Each of the two calls logs one failed realm check, hence two entries.
    m_session.m_pMain = nullptr;
    EXPECT_EQ(Shown("Collide(point(1000, 1000), 10, point(5, 0), true, false, c)"), "(0, 0, 0)");
    EXPECT_EQ(Shown("GetTeleportPoint(point(1000, 1000), 10, point(5, 0), true)"), "(0, 0, 0)");
    EXPECT_EQ(m_log.Take("pRealm != 0").size(), 2u);
}

} // namespace
