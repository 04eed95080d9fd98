// The plane geometry globals, worked by hand: crossings of lines, segments
// and circles, the closest point, squared distances and box clipping with
// coordinates past 46,341, where 32-bit squares would wrap, and rotations.
#include <gtest/gtest.h>

#include "tests/TOK/Script/EngineGlobalsFixture.h"
#include "TOK/Script/luaExports.h"

namespace {

// Each case pairs a Lua expression with the text its results print as, several results being
// joined by commas.
class PlaneGeometry : public EngineGlobalsFixture {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first: the exports are registered in L, which this class does
        // not create itself.
        EngineGlobalsFixture::SetUp();
        RegisterLuaExports(L);
    }
};

// The line function extends both arguments without end; the segment function also wants the
// crossing inside both segments' rectangles. For (0, 0)-(4, 4) and (0, 10)-(10, 0) the lines meet
// at (5, 5), past the first rectangle's 4, so the answer is false followed by that point. Parallel
// input has no crossing to add and gives false alone.
TEST_F(PlaneGeometry, LinesAndSegmentsCrossWhereTheirRectanglesAllow)
{
    // In the 100000 case the products reach 10,000,000,000, which needs more than 32 bits. A
    // number in place of a point, or missing points, answers false rather than raising an error.
    EXPECT_CASES(
        {"IntersectLineWithLine2D(point(0, 0), point(10, 10), point(0, 10), point(10, 0))", "(5, 5)"},
        // (0.75, 0.25) truncated.
        {"IntersectLineWithLine2D(point(0, 0), point(3, 1), point(0, 1), point(1, 0))", "(0, 0)"},
        {"IntersectLineWithLine2D(point(0, 0), point(10, 0), point(0, 5), point(10, 5))", "false"},
        {"IntersectLineWithLine2D(point(0, 0), point(100000, 100000), point(0, 100000), point(100000, 0))",
         "(50000, 50000)"},
        {"IntersectLineWithLine2D(point(0, 0), point(1, 1), 3, point(1, 0))", "false"},
        // Touching ends cross: the rectangles are closed.
        {"IntersectSegmentWithSegment2D(point(0, 0), point(10, 0), point(10, 0), point(10, 10))", "(10, 0)"},
        {"IntersectSegmentWithSegment2D(point(0, 0), point(4, 4), point(0, 10), point(10, 0))", "false, (5, 5)"},
        {"IntersectSegmentWithSegment2D(point(6, 4), point(10, 0), point(0, 0), point(4, 4))", "false, (5, 5)"},
        {"IntersectSegmentWithSegment2D(point(0, 0), point(10, 0), point(0, 1), point(10, 1))", "false"},
        {"IntersectSegmentWithSegment2D(point(0, 0))", "false"});
}

// A segment keeps just the crossings between its ends: (0, 0)-(20, 0) drops (-10, 0), and a
// segment wholly inside the circle gives false. Touching the circle at one point, as y = 10 does
// with radius 10, counts as no crossing.
TEST_F(PlaneGeometry, CirclesGiveTheirCrossingsInTheWorkersOrder)
{
    // The line (0, 24)-(11, 0) passes the centre at 264 / sqrt(697), about 9.9997, just under the
    // radius. Its crossings lie near (9.06, 4.24) and (9.12, 4.10); both come out as (10, 5), and
    // equal points are given once. A missing or mistyped radius gives no result at all, which
    // select('#') counts as 0, where a miss gives false.
    EXPECT_CASES(
        // dy = 0 counts as negative: the smaller x comes first.
        {"IntersectLineWithCircle2D(point(-20, 0), point(20, 0), point(0, 0), 10)", "(-10, 0), (10, 0)"},
        {"IntersectLineWithCircle2D(point(0, -20), point(0, 20), point(0, 0), 10)", "(0, 10), (0, -10)"},
        {"IntersectLineWithCircle2D(point(-20, 10), point(20, 10), point(0, 0), 10)", "false"},
        {"IntersectLineWithCircle2D(point(-20, 30), point(20, 30), point(0, 0), 10)", "false"},
        // Two crossings that round to one point.
        {"IntersectLineWithCircle2D(point(0, 24), point(11, 0), point(0, 0), 10)", "(10, 5)"},
        {"IntersectLineWithCircle2D(point(-100000, 0), point(100000, 0), point(0, 0), 50000)",
         "(-50000, 0), (50000, 0)"},
        {"IntersectLineWithCircle2D(point(-100000, 0), point(100000, 0), point(7, 7), 1)", "false"},
        {"IntersectSegmentWithCircle2D(point(0, 0), point(20, 0), point(0, 0), 10)", "(10, 0)"},
        {"IntersectSegmentWithCircle2D(point(-20, 0), point(0, 0), point(0, 0), 10)", "(-10, 0)"},
        {"IntersectSegmentWithCircle2D(point(-20, 0), point(20, 0), point(0, 0), 10)", "(-10, 0), (10, 0)"},
        {"IntersectSegmentWithCircle2D(point(-5, 0), point(5, 0), point(0, 0), 10)", "false"},
        {"IntersectSegmentWithCircle2D(point(0, 24), point(11, 0), point(0, 0), 10)", "(10, 5)"},
        {"IntersectSegmentWithCircle2D(point(-20, 10), point(20, 10), point(0, 0), 10)", "false"},
        {"select('#', IntersectLineWithCircle2D(point(0, 0), point(1, 1), point(0, 0)))", "0"},
        {"select('#', IntersectSegmentWithCircle2D(point(0, 0), point(1, 1), point(0, 0), 'r'))", "0"});
}

// The closest point is not clamped to the two points given, the segment distance is. For (10, 0,
// 5) on the diagonal the projection is 150 / 300, half way, so (5, 5, 5). For (-3, 4) the nearest
// point is the start, so the distance is 9 + 16 = 25 and not 16.
TEST_F(PlaneGeometry, ClosestPointsAndSquaredDistances)
{
    // With equal ends there is no direction to project on: the closest point is then the start,
    // and the distance is measured to it, 9 + 16 = 25. 50000 squared is 2,500,000,000, over the
    // signed 32-bit limit, so the answer stops at 2147483647, while 40000 squared still fits.
    EXPECT_CASES(
        {"ClosestPtPointRay(point(0, 0, 0), point(10, 0, 0), point(5, 5, 0))", "(5, 0, 0)"},
        // The whole line, beyond either end.
        {"ClosestPtPointRay(point(0, 0, 0), point(10, 0, 0), point(20, 3, 7))", "(20, 0, 0)"},
        {"ClosestPtPointRay(point(0, 0, 0), point(10, 10, 10), point(10, 0, 5))", "(5, 5, 5)"},
        {"ClosestPtPointRay(point(0, 0), point(10, 0), point(4, 9))", "(4, 0)"},
        {"ClosestPtPointRay(point(3, 4, 5), point(3, 4, 5), point(9, 9, 9))", "(3, 4, 5)"},
        {"ClosestPtPointRay(point(3, 4, 5))", "0"},
        {"DistSegmentToPt2D2(point(0, 0), point(10, 0), point(5, 3))", "9"},
        {"DistSegmentToPt2D2(point(0, 0), point(10, 0), point(-3, 4))", "25"},
        {"DistSegmentToPt2D2(point(0, 0), point(10, 0), point(13, 4))", "25"},
        {"DistSegmentToPt2D2(point(2, 2), point(2, 2), point(5, 6))", "25"},
        {"DistSegmentToPt2D2(point(0, 0), point(100000, 0), point(50000, 40000))", "1600000000"},
        {"DistSegmentToPt2D2(point(0, 0), point(100000, 0), point(50000, 50000))", "2147483647"},
        {"DistSegmentToPt2D2(point(0, 0), point(10, 0), 'p')", "0"});
}

// Toward (150, 200, 50) the x face is reached after 50/100 of the way and the y face after 50/150,
// so y cuts. That makes x 50 + 33.3, given as 83, while y comes out as 99, just short of the face.
TEST_F(PlaneGeometry, ASegmentIsCutWhereItLeavesTheBoxInsideEndFirst)
{
    Run("b = box(point(0, 0, 0), point(100, 100, 100))");
    // A segment with both ends inside comes back unchanged, and so does one with both ends
    // outside: (-1, 0, 0)-(100, 0, 0) is not cut although it runs through the box.
    EXPECT_CASES(
        {"BoundSegmentInBox(point(50, 50, 50), point(150, 50, 50), b)", "(50, 50, 50), (100, 50, 50)"},
        {"BoundSegmentInBox(point(150, 50, 50), point(50, 50, 50), b)", "(50, 50, 50), (100, 50, 50)"},
        {"BoundSegmentInBox(point(50, 50, 50), point(-50, 50, 50), b)", "(50, 50, 50), (0, 50, 50)"},
        // Two faces: the nearer one cuts.
        {"BoundSegmentInBox(point(50, 50, 50), point(150, 200, 50), b)", "(50, 50, 50), (83, 99, 50)"},
        // The maximum face is outside.
        {"BoundSegmentInBox(point(50, 50, 50), point(100, 50, 50), b)", "(50, 50, 50), (100, 50, 50)"},
        {"BoundSegmentInBox(point(0, 0, 0), point(99, 99, 99), b)", "(0, 0, 0), (99, 99, 99)"},
        {"BoundSegmentInBox(point(-1, 0, 0), point(100, 0, 0), b)", "(-1, 0, 0), (100, 0, 0)"},
        {"BoundSegmentInBox(point(1000000, 1000000, 1000000), point(7000000, 1000000, 1000000), "
         "box(point(0, 0, 0), point(4000000, 4000000, 4000000)))",
         "(1000000, 1000000, 1000000), (4000000, 1000000, 1000000)"},
        {"select('#', BoundSegmentInBox(point(1, 1, 1), b))", "0"});
}

// Turning by 45 about -z is turning by -45 about z, hence 30 - 45 = -15. A result without any turn
// has no axis of its own, so z with angle 0 stands for it, also when two zero angles came with
// different axes.
TEST_F(PlaneGeometry, RotationsComposeAndVerticalOnesAddTheirAngles)
{
    // For the two quarter turns the cosine of the half angle is cos 45 * cos 45 = 0.5, which makes
    // 120 degrees. An exact axis component would be 4096 / sqrt(3), about 2365; the expected 2360
    // and 2356 hold the approximation in place, so a change to the normalisation shows here.
    EXPECT_CASES(
        {"ComposeRotation(point(0, 0, 4096), 30, point(0, 0, 4096), 45)", "(0, 0, 4096), 75"},
        {"ComposeRotation(point(0, 0, 4096), 30, point(0, 0, -4096), 45)", "(0, 0, 4096), -15"},
        {"ComposeRotation(point(4096, 0, 0), 0, point(0, 4096, 0), 0)", "(0, 0, 4096), 0"},
        // Rotations that cancel are none, about z.
        {"ComposeRotation(point(4096, 0, 0), 90, point(4096, 0, 0), -90)", "(0, 0, 4096), 0"},
        {"ComposeRotation(point(4096, 4096, 0), 30, point(4096, 4096, 0), -30)", "(0, 0, 4096), 0"},
        {"select('#', ComposeRotation(point(0, 0, 4096), 30, point(0, 0, 4096)))", "0"});
    // A quarter turn about x then one about y: 120 degrees about (1, 1, -1),
    // given as -120 about the reversed axis to keep z up (the axis through
    // the approximate normalisation).
    EXPECT_EQ(Eval("ComposeRotation(point(4096, 0, 0), 90, point(0, 4096, 0), 90)"), "(-2360, -2360, 2356), -120");
}

} // namespace
