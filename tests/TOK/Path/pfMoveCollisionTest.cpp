// Moves of a circle of radius 10 among obstacles worked out by hand: the
// wall is the long lower edge of a triangle along y = 100, whose other
// corners lie far from every move.
#include <gtest/gtest.h>

#include "TOK/Path/pfMoveCollision.h"

namespace {

using namespace TOK;

const std::vector<ObstacleTriangle> kWall{{{-1000, 100}, {1000, 100}, {0, 1000}, nullptr}};

void ExpectNear(const NavPoint& actual, const NavPoint& expected, const char* szWhat)
{
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << szWhat;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << szWhat;
}

TEST(MoveCollision, ShrinkingFreesTheStart)
{
    std::vector<ObstacleCircle> circles{{20, 0, 30, nullptr}, {5, 0, 30, nullptr}, {100, 0, 30, nullptr}};
    ShrinkOverlappingCircles(circles, {0, 0}, 10);
    EXPECT_NEAR(circles[0].radius, 9.999f, 1e-4f);
    EXPECT_EQ(circles[1].radius, 0.0f) << "never below 0";
    EXPECT_EQ(circles[2].radius, 30.0f) << "touching nothing";
}

TEST(MoveCollision, CircleStopsOneUnitShortAndAtMostOneUnitStaysPut)
{
    const std::vector<ObstacleCircle> circles{{200, 0, 30, nullptr}};
    CollideResult moved = CollideMove({0, 0}, {180, 0}, 10, false, {}, circles);
    ExpectNear(moved.end, {159, 0}, "touching at 160, backed off by 1");
    EXPECT_EQ(moved.hit.iCircle, 0);
    EXPECT_EQ(moved.hit.iTriangle, -1);

    moved = CollideMove({0, 0}, {5, 0}, 10, false, {}, {{41, 0, 30, nullptr}});
    EXPECT_EQ(moved.end, (NavPoint{0, 0})) << "contact 1 unit away";
    EXPECT_EQ(moved.hit.iCircle, 0);

    moved = CollideMove({0, 0}, {50, 7}, 10, true, kWall, circles);
    EXPECT_EQ(moved.end, (NavPoint{50, 7}));
    EXPECT_EQ(moved.hit.iTriangle, -1);
    EXPECT_EQ(moved.hit.iCircle, -1);
}

// The wall stops the move at y = 90 and backs it off to y = 80, a = 80 from
// the start in the upright cases.
TEST(MoveCollision, SlidesAlongTheWall)
{
    const std::vector<ObstacleTriangle> corner{kWall[0], {{120, -500}, {120, 500}, {500, 0}, nullptr}};
    struct Case {
        const char* szWhat;
        NavPoint delta;
        bool bSlide;
        const std::vector<ObstacleTriangle>& triangles;
        NavPoint end;
    } cases[] = {
        {"no slide", {0, 200}, false, kWall, {0, 80}},
        {"perpendicular: sqrt(200² - 80²)", {0, 200}, true, kWall, {183.303f, 80}},
        // Stopped at y = 90, x = -67.5, backed off to (-61.5, 82); cos = -0.6.
        {"obtuse: along the reversed tangent", {-150, 200}, true, kWall, {-61.5f - 297.669f, 82}},
        {"the slide meets a second wall", {0, 200}, true, corner, {100, 80}},
    };
    for (const Case& c : cases) {
        const CollideResult moved = CollideMove({0, 0}, c.delta, 10, c.bSlide, c.triangles, {});
        ExpectNear(moved.end, c.end, c.szWhat);
        EXPECT_EQ(moved.hit.iTriangle, 0) << c.szWhat << ": the first contact is reported";
        EXPECT_EQ(moved.hit.iCircle, -1) << c.szWhat;
    }
}

TEST(MoveCollision, ZeroMoveOrTangentSlidesNowhere)
{
    // A circle hit head-on from its contact point gives a tangent; a move
    // of 0 has no direction to slide in.
    const CollideResult moved = CollideMove({0, 0}, {0, 0}, 10, true, {}, {{15, 0, 10, nullptr}});
    EXPECT_EQ(moved.end, (NavPoint{0, 0}));
    EXPECT_EQ(moved.hit.iCircle, 0);
}

TEST(MoveCollision, SweepSkipsObstaclesOutsideItsBox)
{
    NavPoint e{0, 50}, tangent{7, 7};
    ObstacleHit hit{3, 4};
    EXPECT_FALSE(SweepAgainstObstacles({0, 0}, 10, e, tangent, hit, kWall, {{500, 500, 30, nullptr}}));
    EXPECT_EQ(e, (NavPoint{0, 50}));
    EXPECT_EQ(tangent, (NavPoint{7, 7}));
    EXPECT_EQ(hit.iTriangle, -1);
    EXPECT_EQ(hit.iCircle, -1);
}

// From (1000, 1000) along 1200 units of x: the spots at 1200, 700 and 200.
TEST(MoveCollision, ClearPointsEvery500UnitsBackTowardsTheStart)
{
    const BAS::Box world(BAS::Point(0, 0), BAS::Point(6400, 6400));
    struct Case {
        const char* szWhat;
        std::vector<ObstacleCircle> circles;
        NavPoint s, e;
        float fExpectedX;
    } cases[] = {
        {"the end is clear", {}, {1000, 1000}, {2200, 1000}, 2200},
        {"the end blocked", {{2200, 1000, 20, nullptr}}, {1000, 1000}, {2200, 1000}, 1700},
        {"two blocked", {{2200, 1000, 20, nullptr}, {1700, 1000, 20, nullptr}}, {1000, 1000}, {2200, 1000}, 1200},
        {"none clear: the nearest",
         {{2200, 1000, 20, nullptr}, {1700, 1000, 20, nullptr}, {1200, 1000, 20, nullptr}},
         {1000, 1000},
         {2200, 1000},
         1200},
        {"outside the world", {}, {6000, 1000}, {7200, 1000}, 6200},
        {"shorter than 0.001", {{1000, 1000, 20, nullptr}}, {1000, 1000}, {1000.0005f, 1000}, 1000},
    };
    for (const Case& c : cases) {
        const NavPoint clear = FindClearPointAlongLine(c.s, c.e, 10, world, {}, c.circles);
        EXPECT_FLOAT_EQ(clear.x, c.fExpectedX) << c.szWhat;
        EXPECT_FLOAT_EQ(clear.y, 1000) << c.szWhat;
    }
}

} // namespace
