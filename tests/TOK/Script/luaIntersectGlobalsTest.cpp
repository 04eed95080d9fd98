// The script intersection tests: inputs in hundredths, hits back through
// times 100 plus 0.1 truncated, the results in each function's order. The
// expected hits were worked out step by step in single precision.
#include <gtest/gtest.h>

#include "tests/TOK/Script/EngineGlobalsFixture.h"

using LuaIntersectGlobalsTest = EngineGlobalsFixture;

TEST_F(LuaIntersectGlobalsTest, RaysAndSegmentsAgainstSpheres)
{
    // The second point is one the ray passes through, not a direction. A start outside the sphere
    // gives the entry, 500 - 100 = 400; a start at the centre gives the exit, 600. A sphere wholly
    // behind the start is a miss. The slanted ray enters at about 0.4058 of the way, so x is -1234
    // + 0.4058 * 3234, about 78.5, and is cut to 78. A segment also has to reach the surface:
    // ending at 300 misses, ending exactly at 400 hits.
    EXPECT_CASES(
        {"RayIntersectsSphere(point(0, 0, 0), point(1000, 0, 0), point(500, 0, 0), 100)", "true, (400, 0, 0)"},
        {"RayIntersectsSphere(point(500, 0, 0), point(600, 0, 0), point(500, 0, 0), 100)", "true, (600, 0, 0)"},
        {"RayIntersectsSphere(point(-1234, 567, 89), point(2000, -300, 50), point(300, 100, 60), 250)",
         "true, (78, 215, 73)"},
        {"RayIntersectsSphere(point(1000, 0, 0), point(2000, 0, 0), point(500, 0, 0), 100)", "false"},
        {"SegmentIntersectsSphere(point(0, 0, 0), point(300, 0, 0), point(500, 0, 0), 100)", "false"},
        {"SegmentIntersectsSphere(point(0, 0, 0), point(400, 0, 0), point(500, 0, 0), 100)", "true, (400, 0, 0)"},
        // Points without z give a hit without z.
        {"RayIntersectsSphere(point(0, 0), point(1000, 0), point(500, 0), 100)", "true, (400, 0)"},
        // Coinciding points make no ray.
        {"RayIntersectsSphere(point(500, 0, 0), point(500, 0, 0), point(500, 0, 0), 100)", "false"},
        {"SegmentIntersectsSphere(point(7, 7, 7), point(7, 7, 7), point(500, 0, 0), 100)", "false"});
}

TEST_F(LuaIntersectGlobalsTest, TheClassificationAcceptsEveryAnswerButAMiss)
{
    // Here the second argument is a direction, unlike in RayIntersectsSphere. The last case proves
    // it: from (0, 100, 0) along x the ray grazes the sphere at (500, 100, 0), exactly one radius
    // from the centre, and touching counts. Read as a target point, (1, 0, 0) would send the ray
    // steeply down past the sphere.
    EXPECT_CASES({"TestRaySphere(point(0, 0, 0), point(1, 0, 0), point(500, 0, 0), 100)", "true"},
                 {"TestRaySphere(point(0, 0, 0), point(-1, 0, 0), point(500, 0, 0), 100)", "false"},
                 {"TestRaySphere(point(0, 300, 0), point(1, 0, 0), point(500, 0, 0), 100)", "false"},
                 // Inside, whatever the direction, even none.
                 {"TestRaySphere(point(520, 0, 0), point(0, 0, 0), point(500, 0, 0), 100)", "true"},
                 {"TestRaySphere(point(0, 100, 0), point(1, 0, 0), point(500, 0, 0), 100)", "true"});
}

TEST_F(LuaIntersectGlobalsTest, RaysAndSegmentsAgainstBoxesAnswerInTheirOwnOrder)
{
    // The ray function returns the hit before the flag and the segment function the flag before
    // the hit, so callers cannot swap one for the other; a miss is a lone false from both. A start
    // inside the box gives the exit, as 250 gives 300. In the slanted case y enters its range at
    // 261/911 of the way and x at 417/840; the later one is the entry, so x is 100 and y is -211 +
    // 452.25, cut to 241. The -5 becomes -4.9 once 0.1 is added, and truncation makes that -4.
    EXPECT_CASES(
        {"RayIntersectsAABB(point(0, 0, 0), point(1000, 0, 0), box(point(200, -10, -10), point(300, 10, 10)))",
         "(200, 0, 0), true"},
        {"SegmentIntersectsAABB(point(0, 0, 0), point(1000, 0, 0), box(point(200, -10, -10), point(300, 10, 10)))",
         "true, (200, 0, 0)"},
        {"RayIntersectsAABB(point(250, 0, 0), point(260, 0, 0), box(point(200, -10, -10), point(300, 10, 10)))",
         "(300, 0, 0), true"},
        {"RayIntersectsAABB(point(-317, -211, 40), point(523, 700, 33), box(point(100, 50, 0), point(400, 300, 100)))",
         "(100, 241, 36), true"},
        // An exact -5 comes back one nearer zero.
        {"RayIntersectsAABB(point(-100, 0, 0), point(0, 0, 0), box(point(-5, -10, -10), point(5, 10, 10)))",
         "(-4, 0, 0), true"},
        {"RayIntersectsAABB(point(0, 0, 0), point(0, 1000, 0), box(point(100, -10, -10), point(300, 10, 10)))", "false"},
        {"SegmentIntersectsAABB(point(0, 0, 0), point(150, 0, 0), box(point(200, -10, -10), point(300, 10, 10)))",
         "false"},
        {"SegmentIntersectsAABB(point(0, 0, 0), point(200, 0, 0), box(point(200, -10, -10), point(300, 10, 10)))",
         "true, (200, 0, 0)"},
        {"RayIntersectsAABB(point(3, 3, 3), point(3, 3, 3), box(point(0, 0, 0), point(10, 10, 10)))", "false"});
}

TEST_F(LuaIntersectGlobalsTest, OverlapsOfSpheresAndBoxesIncludeTouching)
{
    // Spheres touch when the distance equals the sum of the radii: 300 against 100 + 200 is an
    // overlap, 301 is not. For boxes a gap on a single axis is enough to separate them, as z does
    // in the last box pair. AABBTestSphere compares the box with the cube around the sphere:
    // centre 20 and radius 10 span 10 to 30 and meet the corner at 10, though that corner is about
    // 17.3 from the centre.
    EXPECT_CASES({"SphereTestSphere(point(0, 0, 0), 100, point(300, 0, 0), 200)", "true"},
                 {"SphereTestSphere(point(0, 0, 0), 100, point(301, 0, 0), 200)", "false"},
                 {"SphereTestSphere(point(0, 0, 0), 100, point(0, 0, 0), 0)", "true"},
                 {"AABBTestAABB(box(point(0, 0, 0), point(10, 10, 10)), box(point(10, 0, 0), point(20, 10, 10)))", "true"},
                 {"AABBTestAABB(box(point(0, 0, 0), point(10, 10, 10)), box(point(10, 10, 10), point(20, 20, 20)))", "true"},
                 {"AABBTestAABB(box(point(0, 0, 0), point(10, 10, 10)), box(point(11, 0, 0), point(20, 10, 10)))", "false"},
                 {"AABBTestAABB(box(point(0, 0, 0), point(10, 10, 10)), box(point(0, 0, -20), point(10, 10, -1)))", "false"},
                 // The sphere's bounding cube touches the box's corner; the sphere does not.
                 {"AABBTestSphere(box(point(0, 0, 0), point(10, 10, 10)), point(20, 20, 20), 10)", "true"},
                 {"AABBTestSphere(box(point(0, 0, 0), point(10, 10, 10)), point(21, 5, 5), 10)", "false"});
}

TEST_F(LuaIntersectGlobalsTest, BadArgumentsAreReportedAndAnswerFalse)
{
    // Wrong counts and wrong types both answer false, with no hit beside it. A numeric string is
    // not taken as a radius, nor a point as a box.
    EXPECT_CASES({"TestRaySphere(point(0, 0), point(1, 0), point(5, 0))", "false"},
                 {"RayIntersectsSphere(point(0, 0), 5, point(5, 0), 1)", "false"},
                 {"SegmentIntersectsSphere()", "false"}, {"SphereTestSphere(point(0, 0), 1, point(0, 0), '1')", "false"},
                 {"RayIntersectsAABB(point(0, 0), point(1, 0), point(1, 1))", "false"},
                 {"SegmentIntersectsAABB(point(0, 0), point(1, 0))", "false"}, {"AABBTestAABB(box(0, 0, 1, 1))", "false"},
                 {"AABBTestSphere(box(0, 0, 1, 1), point(0, 0), nil)", "false"});
    // The reports of all the calls above are fetched together, so the first line belongs to the
    // first case; reordering the cases would break the check below.
    const std::vector<std::string> lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("function 'TestRaySphere' - Invalid number of arguments - 4 expected, got 3"),
              std::string::npos)
        << lines[0];
}
