// The obstacle model: the plane tests, clearance at its limits, the three
// sweeps worked out by hand, and what the collector takes from the objects
// of a realm.
#include <gtest/gtest.h>

#include "tests/TOK/World/SurfaceFixture.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaStaticClassManager.h"
#include "TOK/World/geMapArea.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geObstacles.h"
#include "lauxlib.h"

namespace {

using namespace TOK;
using BAS::Point;

// Small figures with answers worked out by hand check the geometry, then a realm with placed
// objects checks what the collector gathers for it. The sweeps take the end of a move by
// reference: on a hit they pull it back and write a direction to slide along, and on a miss they
// leave both alone, so the tests refill these variables between calls. The collector tests go
// through Collect, which empties both result lists and walks the map once. Results of float
// arithmetic are compared to within 0.001, untouched values exactly.
void ExpectNear(const NavPoint& actual, const NavPoint& expected, const char* szWhat)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << szWhat;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << szWhat;
}

TEST(Obstacles, PlaneTests)
{
    // A right triangle whose long side is x + y = 10, so {8, 8} with a sum of 16 lies outside.
    const NavPoint a{0, 0}, b{10, 0}, c{0, 10};
    EXPECT_TRUE(PointInTriangle2D({2, 2}, a, b, c));
    EXPECT_TRUE(PointInTriangle2D({5, 0}, a, b, c)) << "on an edge";
    EXPECT_FALSE(PointInTriangle2D({8, 8}, a, b, c));
    EXPECT_FALSE(PointInTriangle2D({0, 0}, a, a, c)) << "two corners alike";

    // The bounds round outwards: x runs from -0.5 down to -1 and from 5.2 up to 6, y from -2.5
    // down to -3 and from 3.9 up to 4.
    EXPECT_EQ(TriangleBounds2D({1.7f, -2.5f}, {5.2f, 3.9f}, {-0.5f, 1}), BAS::Box(Point(-1, -3), Point(6, 4)));

    // A crossing slightly past the end of the first segment still counts: 0.005 beyond either end
    // meets, 0.02 does not.
    struct Case {
        float x;
        bool bMeets;
    } cases[] = {{5, true}, {10.005f, true}, {10.02f, false}, {-0.005f, true}, {-0.02f, false}};
    for (const Case& k : cases) {
        // The end of the second segment is both input and output. A meeting replaces it with the
        // crossing point and a miss keeps it, so each case starts with a fresh one.
        NavPoint q2{k.x, 5};
        EXPECT_EQ(SegmentsIntersect2D({0, 0}, {10, 0}, {k.x, -5}, q2), k.bMeets) << k.x;
        ExpectNear(q2, k.bMeets ? NavPoint{k.x, 0} : NavPoint{k.x, 5}, "crossing");
    }
    NavPoint q2{10, 1};
    EXPECT_FALSE(SegmentsIntersect2D({0, 0}, {10, 0}, {0, 1}, q2)) << "parallel";
}

TEST(Obstacles, ClearanceAtTheLimits)
{
    const std::vector<ObstacleTriangle> small{{{0, 0}, {100, 0}, {0, 100}, nullptr}};
    // The point (100, 100) is 100 from the two short sides and about 566 from the long one. Edge
    // distances alone would call a circle of radius 10 clear there, so the inside test has to
    // refuse it.
    const std::vector<ObstacleTriangle> big{{{0, 0}, {1000, 0}, {0, 1000}, nullptr}};
    // The limit is the sum of the radii, 10 + 30 = 40: from x = 160 the centres are exactly 40
    // apart and clear, from 161 they are 39 apart and blocked.
    const std::vector<ObstacleCircle> circle{{200, 0, 30, nullptr}};
    EXPECT_TRUE(IsCircleClearOfObstacles({50, -10}, 10, small, {})) << "exactly r from an edge";
    EXPECT_FALSE(IsCircleClearOfObstacles({50, -9.9f}, 10, small, {}));
    EXPECT_FALSE(IsCircleClearOfObstacles({100, 100}, 10, big, {})) << "inside, far from every edge";
    EXPECT_TRUE(IsCircleClearOfObstacles({160, 0}, 10, {}, circle)) << "touching";
    EXPECT_FALSE(IsCircleClearOfObstacles({161, 0}, 10, {}, circle));
    EXPECT_TRUE(IsCircleClearOfObstacles({0, 0}, 10, {}, {}));
}

// A wall along y = 100 from x = 0 to 100, a radius of 10.
TEST(Obstacles, WallSweeps)
{
    const NavPoint w0{0, 100}, w1{100, 100};
    // The odd direction {7, 7} is a marker that shows whether a sweep wrote to it.
    NavPoint p1{50, 200}, dir{7, 7};
    ASSERT_TRUE(SweepCircleVsSegment(w0, w1, {50, 0}, p1, 10, dir));
    ExpectNear(p1, {50, 80}, "stopped at y = 90, backed off one step");
    ExpectNear(dir, {100, 0}, "along the wall");

    // A move ending at y = 50 stays 50 short of the wall, so neither the end nor the direction may
    // change.
    p1 = {50, 50};
    dir = {7, 7};
    EXPECT_FALSE(SweepCircleVsSegment(w0, w1, {50, 0}, p1, 10, dir));
    EXPECT_EQ(p1, (NavPoint{50, 50}));
    EXPECT_EQ(dir, (NavPoint{7, 7}));

    // Alongside the wall, 12 away: 25, then 15, then 5, which is no move.
    p1 = {35, 88};
    ASSERT_TRUE(SweepCircleVsSegment(w0, w1, {10, 88}, p1, 10, dir));
    // What is left after backing off is shorter than a step, so the end falls back exactly onto
    // the start and the call still reports a hit.
    EXPECT_EQ(p1, (NavPoint{10, 88}));

    p1 = {50, 200};
    // The move runs straight through the point where both ends lie, yet a wall without length
    // stops nothing here. Wall ends are the business of SweepCircleVsSegmentEnd.
    EXPECT_FALSE(SweepCircleVsSegment({50, 100}, {50, 100}, {50, 0}, p1, 10, dir)) << "a wall of no length";
    EXPECT_EQ(p1, (NavPoint{50, 200}));
}

TEST(Obstacles, CornerAndCircleSweeps)
{
    // The path x = 50 comes within 10 of the corner at y = 90 and leaves it at y = 110. The sweep
    // takes 90 and backs off by 10 to 80.
    const NavPoint v{50, 100};
    NavPoint p1{50, 200}, dir;
    ASSERT_TRUE(SweepCircleVsSegmentEnd({50, 0}, p1, 10, v, dir));
    ExpectNear(p1, {50, 80}, "the nearer crossing, y = 90, backed off");
    ExpectNear(dir, {20, 0}, "across the line to the corner");
    p1 = {50, 50};
    EXPECT_FALSE(SweepCircleVsSegmentEnd({50, 0}, p1, 10, v, dir)) << "both crossings beyond the move";
    EXPECT_EQ(p1, (NavPoint{50, 50}));

    p1 = {50, 200};
    // The end of the move decides: (50, 200) is 100 from the obstacle's centre, more than the
    // radii's sum of 30, so passing through on the way is no hit.
    EXPECT_FALSE(SweepCircleVsCircle({50, 0}, p1, v, 10, 20, dir)) << "through the obstacle, ending outside";
    p1 = {50, 110};
    // The end is now 10 from the centre, inside the sum of 30. The move is cut where the distance
    // is exactly 30, at y = 100 - 30 = 70, without the extra step back of the wall and corner
    // sweeps.
    ASSERT_TRUE(SweepCircleVsCircle({50, 0}, p1, v, 10, 20, dir));
    ExpectNear(p1, {50, 70}, "where the circles touch");
    ExpectNear(dir, {30, 0}, "tangent");
}

// Places objects in a realm and collects obstacles around them. It adds a class manager to the
// surface fixture, since the tests create objects by class name and filter them by class.
class ObstacleCollectorTest : public SurfaceFixture {
protected:
    void SetUp() override
    {
        SurfaceFixture::SetUp();
        // A wall from the ground up, and one hanging high above it.
        MakeEntity("Wall", {{skBlockPass, 1, {-50, 0, 0}, {50, 0, 0}, {0, 0, 200}},
                            {skBlockPass, 1, {-50, 0, 900}, {50, 0, 900}, {0, 0, 1000}}})
            .m_pDefaultState->m_nBSphereRadius = 30;
        // This radius comes back as the radius of the collected circle.
        MakeEntity("Body", {}).m_pDefaultState->m_nBSphereRadius = 20;
        m_pClasses.reset(NewStaticClassManager());
        SetClassManager(m_pClasses.get());
    }

    void TearDown() override
    {
        // The global pointer is cleared before the manager is deleted, so it is not left pointing
        // at freed memory.
        SetClassManager(nullptr);
        m_pClasses.reset();
        SurfaceFixture::TearDown();
    }

    // The object stays owned by m_objects, which holds pointers, so the returned reference
    // survives later calls that grow the list.
    GameObject& PlaceOf(const char* szClass, const char* szEntity, const Point& pt)
    {
        m_objects.emplace_back(CreateGameObject(szClass));
        m_objects.back()->BindEntity(BAS::StringKey(szEntity), false);
        m_objects.back()->PlaceAt(pt);
        return *m_objects.back();
    }

    // Collects afresh over a box that holds every object these tests place. With a predicate, the
    // Lua function has to be on top of the stack when this is called.
    void Collect(bool bUnits, BAS::StringKey cls = {}, lua_State* pPredicate = nullptr)
    {
        m_triangles.clear();
        m_circles.clear();
        const CMapAreaBox area(BAS::Box(Point(0, 0), Point(3000, 3000)));
        EnumCollectObstacles collector(area, m_triangles, m_exclude, m_circles, bUnits, cls, pPredicate);
        m_pRealm->m_pMap->Enum(&area, collector);
    }

    std::unique_ptr<IClassManager> m_pClasses;
    std::vector<ObstacleTriangle> m_triangles;
    std::vector<ObstacleCircle> m_circles;
    // Exclusion goes by position. No test object stands at (1, 1), so by default none is left out.
    Point m_exclude{1, 1};
};

TEST_F(ObstacleCollectorTest, TrianglesInTheBandAndUnitCircles)
{
    GameObject& wall = PlaceOf("CObject", "Wall", Point(1000, 1000));
    GameObject& unit = PlaceOf("Unit", "Body", Point(1500, 1500));
    PlaceOf("CObject", "Body", Point(1600, 1600)); // not a unit
    Collect(false);
    ASSERT_EQ(m_triangles.size(), 1u) << "the high wall lies outside the band";
    EXPECT_EQ(m_triangles[0].pOwner, &wall);
    EXPECT_TRUE(m_circles.empty()) << "no unit class";

    Collect(true);
    ASSERT_EQ(m_circles.size(), 1u);
    // The circle is centred on the visual position, which is also the value that excludes a unit
    // further down.
    const Point pos = unit.GetVisualPosNow();
    EXPECT_EQ(m_circles[0].x, float(pos.x));
    EXPECT_EQ(m_circles[0].radius, 20.0f);
    EXPECT_EQ(m_circles[0].pOwner, &unit);
    Collect(false, BAS::StringKey("CObject"));
    // The wall, the unit and the plain body: a class name admits objects even with units switched
    // off.
    EXPECT_EQ(m_circles.size(), 3u) << "descendants of the class count";

    m_exclude = pos;
    Collect(true);
    EXPECT_TRUE(m_circles.empty()) << "the mover itself";

    unit.m_gofFlags |= gofDontCollideAgainst;
    wall.m_gofFlags |= gofDontCollideAgainst;
    // The exclusion is undone first, so the empty lists below come from the flag alone.
    m_exclude = Point(1, 1);
    Collect(true);
    EXPECT_TRUE(m_triangles.empty());
    EXPECT_TRUE(m_circles.empty());
}

TEST_F(ObstacleCollectorTest, BandWithoutItsSwitch)
{
    PlaceOf("CObject", "Wall", Point(1000, 1000));
    // The low wall starts at height 0 and was collected in the test before; with the band narrowed
    // by 1 it drops out too.
    g_varIgnoreHeightHackMax.Set(-1);
    Collect(false);
    EXPECT_TRUE(m_triangles.empty()) << "a negative offset narrows the band, it does not switch it off";
}

TEST_F(ObstacleCollectorTest, PredicateVetoesUnits)
{
    // The tag gives the two units something a script filter can tell them apart by.
    PlaceOf("Unit", "Body", Point(1500, 1500)).m_pClassInstance->SetIntMember(BAS::StringKey("tag"), 1);
    PlaceOf("Unit", "Body", Point(1700, 1700)).m_pClassInstance->SetIntMember(BAS::StringKey("tag"), 2);
    struct Case {
        // Only a true answer keeps a unit: nil, false and an error each drop it. An error does not
        // end the walk, so with two units it is reported twice.
        const char* szFilter;
        size_t nCircles;
        size_t nReports;
    } cases[] = {
        {"return function(o) return o.tag == 2 end", 1, 0},
        {"return function(o) return nil end", 0, 0},
        {"return function(o) return false end", 0, 0},
        {"return function(o) error('no filter here') end", 0, 2},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(luaL_dostring(L, c.szFilter), 0);
        // Taken with the filter function already on the stack, so the check below demands that the
        // collector leaves that function in place and nothing above it, even after an error.
        const int iTop = lua_gettop(L);
        Collect(true, {}, L);
        EXPECT_EQ(lua_gettop(L), iTop) << c.szFilter;
        lua_pop(L, 1);
        EXPECT_EQ(m_circles.size(), c.nCircles) << c.szFilter;
        EXPECT_EQ(m_log.Take("no filter here").size(), c.nReports) << c.szFilter;
    }
}

} // namespace
