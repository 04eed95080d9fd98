// Whole-degree turns and directions of ground points.
#include <gtest/gtest.h>

#include "TOK/World/geAngles.h"

using BAS::Point;

// Both functions are checked against tables of integer results, and a failing row prints its
// input. Positive degrees turn x towards y, z is kept, and fractions are dropped towards zero: (3,
// 0) by 1 degree gives (2, 0) and (-3, 0) gives (-2, 0).
TEST(RotatePointZ, QuarterTurnsAndTurnsBeyondACircle)
{
    const struct {
        Point p;
        int32_t degrees;
        Point result;
    } cases[] = {
        {{1000, 0}, 90, {0, 1000}},       {{1000, 0}, -90, {0, -1000}},    {{1000, 0}, 180, {-1000, 0}},
        {{1000, 0}, 270, {0, -1000}},     {{1000, 0}, 360, {1000, 0}},     {{100, 0, 7}, 450, {0, 100, 7}},
        {{0, 1000}, 90, {-1000, 0}},      {{1000, 0}, -720, {1000, 0}},    {{1000, 0}, 45, {707, 707}},
        {{-1000, 0}, 45, {-707, -707}},   {{3, 0}, 1, {2, 0}},             {{-3, 0}, 1, {-2, 0}},
    };
    for (const auto& c : cases) {
        const Point r = TOK::RotatePointZ(c.p, c.degrees);
        EXPECT_EQ(r, c.result) << c.p.x << "," << c.p.y << " by " << c.degrees << " gave " << r.x << "," << r.y;
    }
}

TEST(RotatePointZ, ProductsWrapIn32Bits)
{
    // 2^20 * 4096 wraps to 0 before the division.
    EXPECT_EQ(TOK::RotatePointZ({1 << 20, 0}, 0), Point(0, 0));
}

// The angle is that of a as seen from b. Points below b get 360 minus the whole degrees of their
// mirror image: (3, 4) gives 53 and (3, -4) gives 307, (-3, 4) gives 126 and (-3, -4) gives 234.
TEST(AngleBetweenPoints, EachQuadrantAndCoincidence)
{
    const struct {
        Point a, b;
        int32_t degrees;
    } cases[] = {
        {{10, 0}, {0, 0}, 0},      {{0, 10}, {0, 0}, 90},    {{-10, 0}, {0, 0}, 180},  {{0, -10}, {0, 0}, 270},
        {{3, 4}, {0, 0}, 53},      {{-3, 4}, {0, 0}, 126},   {{-3, -4}, {0, 0}, 234},  {{3, -4}, {0, 0}, 307},
        {{5, 5}, {5, 5}, 0},       {{1, 1}, {0, 0}, 44},  // the series arc tangent lands just below 45     {{INT32_MIN, 0}, {INT32_MAX, 0}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TOK::AngleBetweenPoints(c.a, c.b), c.degrees) << c.a.x << "," << c.a.y;
}
