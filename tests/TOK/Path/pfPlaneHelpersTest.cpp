// The plane helpers of movement collision as tables: ends, parallels,
// tangents and degenerate input.
#include <gtest/gtest.h>

#include "TOK/Path/pfPlaneHelpers.h"

namespace {

using TOK::NavPoint;

TEST(PlaneHelpers, DistanceToSegmentClampsToTheEnds)
{
    struct Case {
        NavPoint p, a, b;
        float fDistance;
    } cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 3},
        {{-3, 4}, {0, 0}, {10, 0}, 5},   // before the start
        {{13, 4}, {0, 0}, {10, 0}, 5},   // beyond the end
        {{10, 5}, {0, 0}, {10, 0}, 5},   // projection exactly at the end
        {{0, 7}, {0, 0}, {10, 0}, 7},    // exactly at the start
        {{5, 3, 100}, {0, 0, -50}, {10, 0, 9}, 3}, // heights take no part
        {{5, 6}, {2, 2}, {2, 2}, 5},     // a segment of length 0
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TOK::DistPointToSegment2D(c.p, c.a, c.b), c.fDistance) << c.p.x << "," << c.p.y;
}

TEST(PlaneHelpers, LineMeetsCircleInAFixedOrder)
{
    struct Case {
        float r;
        NavPoint a, b, c;
        bool bMeets;
        NavPoint x1, x2;
    } cases[] = {
        {5, {-10, 0}, {10, 0}, {0, 0}, true, {-5, 0}, {5, 0}},
        {5, {10, 0}, {-10, 0}, {0, 0}, true, {5, 0}, {-5, 0}},
        // Going up the first point is the far one.
        {5, {0, -10}, {0, 10}, {0, 0}, true, {0, 5}, {0, -5}},
        {5, {-10, 0}, {10, 0}, {0, 3}, true, {-4, 0}, {4, 0}},
        {5, {-10, 0}, {10, 0}, {0, 5}, false, {}, {}}, // tangent
        {5, {-10, 0}, {10, 0}, {0, 6}, false, {}, {}},
        {5, {1, 1}, {1, 1}, {0, 0}, false, {}, {}},    // no line
    };
    for (const Case& c : cases) {
        NavPoint x1{7, 7, 7}, x2{7, 7, 7};
        ASSERT_EQ(TOK::PathIntersectLineCircle(c.r, c.a, c.b, c.c, x1, x2), c.bMeets) << c.c.y;
        if (!c.bMeets) {
            EXPECT_EQ(x1, (NavPoint{7, 7, 7}));
            continue;
        }
        EXPECT_NEAR(x1.x, c.x1.x, 1e-4f);
        EXPECT_NEAR(x1.y, c.x1.y, 1e-4f);
        EXPECT_NEAR(x2.x, c.x2.x, 1e-4f);
        EXPECT_NEAR(x2.y, c.x2.y, 1e-4f);
        EXPECT_EQ(x1.z, 0);
    }
}

TEST(PlaneHelpers, LineCrossingWithItsParameters)
{
    struct Case {
        NavPoint a, b, c, d;
        bool bCrosses;
        double ua, ub;
        NavPoint x;
    } cases[] = {
        {{0, 0}, {10, 0}, {5, -5}, {5, 5}, true, 0.5, 0.5, {5, 0}},
        {{0, 0}, {10, 0}, {5, -5}, {5, 0}, true, 0.5, 1.0, {5, 0}},
        {{0, 0}, {10, 0}, {20, -5, 3}, {20, 5, 3}, true, 2.0, 0.5, {20, 0}}, // beyond a segment
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false, 0, 0, {}},                   // parallel
        {{0, 0}, {10, 0}, {20, 0}, {30, 0}, false, 0, 0, {}},                  // one line
        {{3, 3}, {3, 3}, {5, -5}, {5, 5}, false, 0, 0, {}},                    // no line
    };
    for (const Case& c : cases) {
        NavPoint x{7, 7, 7};
        double ua = -9, ub = -9;
        ASSERT_EQ(TOK::LineIntersectionParams(c.a, c.b, c.c, c.d, x, ua, ub), c.bCrosses) << c.c.x;
        if (!c.bCrosses) {
            EXPECT_EQ(ua, -9);
            EXPECT_EQ(x, (NavPoint{7, 7, 7}));
            continue;
        }
        EXPECT_DOUBLE_EQ(ua, c.ua);
        EXPECT_DOUBLE_EQ(ub, c.ub);
        EXPECT_EQ(x, c.x);
    }
}

TEST(PlaneHelpers, CrossingParametersKeepDoublePrecision)
{
    // 1/3 along a long wall: single precision would give 0.33333334.
    NavPoint x;
    double ua = 0, ub = 0;
    ASSERT_TRUE(TOK::LineIntersectionParams({0, 0}, {30000, 0}, {10000, -1}, {10000, 2}, x, ua, ub));
    EXPECT_DOUBLE_EQ(ua, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(ub, 1.0 / 3.0);
    EXPECT_EQ(x.x, 10000.0f);
}

} // namespace
