// Area tests of the map: circles and thick lines against points and boxes.
#include <gtest/gtest.h>

#include "BAS/Core/crArea.h"

using namespace BAS;

TEST(CircleArea, BoundaryCountsOnBothPaths)
{
    const struct {
        Point centre;
        int32_t radius;
        Point p;
        bool inside;
    } cases[] = {
        {{0, 0}, 5, {3, 4}, true},
        {{0, 0}, 5, {3, 5}, false},
        {{10, 10, 7}, 5, {13, 14}, true},
        {{0, 0}, 50000, {30000, 40000}, true},  // 64-bit path
        {{0, 0}, 50000, {30000, 40001}, false},
        {{0, 0}, 100, {46000, 1000}, false},    // small radius, far point
        {{0, 0}, 46340, {46340, 0}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(CircleAreaContains(c.centre, c.radius, c.p), c.inside) << c.p.x;
}

TEST(CircleArea, AgainstBoxes)
{
    const Box box(Point(0, 0), Point(10, 10));
    const struct {
        Point centre;
        int32_t radius;
        int result;
    } cases[] = {
        {{5, 5}, 100, 1},    // box wholly inside
        {{5, 5}, 3, 2},      // circle inside the box
        {{-3, 5}, 4, 2},     // over the left edge, no corner reached
        {{-3, -3}, 5, 2},    // over a corner
        {{-4, -4}, 5, 0},    // square overlaps, circle misses the corner
        {{30, 5}, 5, 0},
        {{15, 5}, 5, 0},     // reaches only the exclusive max edge
        {{14, 5}, 5, 2},
        {{-5, 5}, 5, 2},     // touches the min edge
        {{-6, 5}, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CircleBoxOverlap(c.centre, c.radius, box), c.result) << c.centre.x << "," << c.centre.y;
}

TEST(LineArea, PointsAndBoxes)
{
    EXPECT_TRUE(LineAreaContains({0, 0}, {100, 0}, 10, {50, 10}));
    EXPECT_FALSE(LineAreaContains({0, 0}, {100, 0}, 10, {50, 11}));
    EXPECT_TRUE(LineAreaContains({0, 0}, {100, 0}, 10, {106, 8}));
    EXPECT_FALSE(LineAreaContains({0, 0}, {100, 0}, 10, {108, 8}));

    const Box box(Point(0, 0), Point(10, 10));
    const struct {
        Point a, b;
        int32_t radius;
        int result;
    } cases[] = {
        {{2, 2}, {8, 8}, 1, 2},          // both ends inside
        {{-100, 5}, {100, 5}, 20, 1},    // the box lies within the thick line
        {{-100, 5}, {100, 5}, 2, 2},     // passes through, every corner out of reach
        {{-100, 5}, {100, 5}, 5, 2},     // some corners within reach
        {{-100, 30}, {100, 30}, 5, 0},
        {{-100, 14}, {100, 14}, 5, 2},   // misses the box but crosses its grown outline
    };
    for (const auto& c : cases) EXPECT_EQ(LineAreaBoxOverlap(c.a, c.b, c.radius, box), c.result) << c.a.y << " r " << c.radius;
}
