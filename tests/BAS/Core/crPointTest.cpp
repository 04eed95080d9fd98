// Points and boxes: what happens to a missing z, rounding, and box growth.
#include <gtest/gtest.h>

#include "BAS/Core/crPoint.h"

using namespace BAS;

namespace {
// As a coordinate this marks a missing height; as the third argument of Grow it leaves the heights
// alone.
constexpr int32_t NZ = Point::kNoZ;
}

TEST(Point, ZSurvivesOnlyWhenBothHaveIt)
{
    EXPECT_EQ(Point(1, 2, 3) + Point(4, 5), Point(5, 7));
    EXPECT_EQ(Point(1, 2, 3) + Point(4, 5, 6), Point(5, 7, 9));
    EXPECT_EQ(Point(1, 2, 3) - Point(4, 5, 6), Point(-3, -3, -3));
    EXPECT_EQ(Point(1, 2) - Point(4, 5, 6), Point(-3, -3));

    Point p(1, 2);
    p += Point(1, 1, 5);
    EXPECT_EQ(p, Point(2, 3));
    // += is not the same as + here: a left side with a height keeps it when the right side has
    // none, while + drops it, as the first check shows. A left side without a height gains none.
    Point q(1, 2, 3);
    q += Point(1, 1);
    EXPECT_EQ(q, Point(2, 3, 3));

    // A height of 0 is a real height, so this point differs from one without any, though EqualXY
    // sees no difference.
    EXPECT_NE(Point(1, 2, 0), Point(1, 2));
    EXPECT_TRUE(Point(1, 2, 0).EqualXY(Point(1, 2)));
    EXPECT_TRUE(Point(1, 2, 0).DiffersXY(Point(1, 3, 0)));
    EXPECT_EQ(Point::Max(Point(1, 5, 2), Point(3, 4, 9)), Point(3, 5, 9));
    EXPECT_EQ(Point::Min(Point(1, 5, 2), Point(3, 4)), Point(1, 4));
    EXPECT_EQ(Point(0x7FFFFFFF, 0) + Point(1, 0), Point(INT32_MIN, 0));  // wraps
}

TEST(Point, DivisionTruncatesTowardZero)
{
    EXPECT_EQ(Point(7, -7, 3) / 2, Point(3, -3, 1));
    // Division by zero gives the origin without a height, even though the point had one.
    EXPECT_EQ(Point(7, 7, 7) / 0, Point(0, 0));
    EXPECT_EQ(Point(7, 7) / -2, Point(-3, -3));
    // The true quotient 2^31 does not fit in 32 bits and a plain division would overflow, so the
    // value has to come back unchanged.
    EXPECT_EQ(Point(INT32_MIN, 0) / -1, Point(INT32_MIN, 0));
}

TEST(Point, LengthsAndDistances)
{
    EXPECT_EQ(Point(3, 4).Len2(), 25);
    EXPECT_EQ(Point(3, 4, 12).Len2(), 169);
    EXPECT_EQ(Point(3, 4, 12).Len(), 13);
    EXPECT_EQ(Point(3, 4, 12).Len2D2(), 25);
    // The squares add up to 8e18, which fits only in a signed 64-bit result.
    EXPECT_EQ(Point(2000000000, 2000000000).Len2(), 8000000000000000000);
    EXPECT_EQ(Point::Dist2(Point(0, 0, 0), Point(3, 4, 12)), 169);
    // If one point lacks a height, only x and y count: 9 + 16 = 25, not 169.
    EXPECT_EQ(Point::Dist2(Point(0, 0), Point(3, 4, 12)), 25);
    EXPECT_EQ(Point::Dist(Point(0, 0, 0), Point(3, 4, 12)), 13);
    EXPECT_EQ(Point::Dist2D(Point(0, 0, 0), Point(3, 4, 12)), 5);
}

TEST(Point, SetLength)
{
    // The zero vector has no direction and is sent along +y. Otherwise each coordinate is
    // multiplied by the new length and divided by the whole-number length: (2, 3) has length 3.6,
    // cut to 3, so x becomes 2 * 100 / 3 = 66 and y 100. A negative length turns the vector round.
    const struct {
        Point p;
        int32_t length;
        Point result;
    } cases[] = {
        {Point(0, 0), 100, Point(0, 100)},
        {Point(0, 0, 0), 100, Point(0, 100, 0)},
        {Point(3, 4), 10, Point(6, 8)},
        {Point(3, 4), -10, Point(-6, -8)},
        {Point(0, 3, 4), 10, Point(0, 6, 8)},
        {Point(1, 1), 10, Point(10, 10)},  // Len 1: integer length
        {Point(2, 3), 100, Point(66, 100)},  // Len 3
    };
    for (const auto& c : cases) {
        Point p = c.p;
        p.SetLen(c.length);
        EXPECT_EQ(p, c.result) << c.p.x << "," << c.p.y;
    }
}

TEST(Box, CellsContainmentAndCentre)
{
    // The minimum corner belongs to the box and the maximum corner does not, so this box covers 0
    // to 9. FromPoint therefore sets the maximum one past the point, and gives it no height.
    const Box box(Point(0, 0), Point(10, 10));
    EXPECT_TRUE(box.Contains2D(Point(0, 0)));
    EXPECT_TRUE(box.Contains2D(Point(9, 9, 5)));
    EXPECT_FALSE(box.Contains2D(Point(10, 5)));
    EXPECT_FALSE(box.Contains2D(Point(-1, 5)));
    EXPECT_EQ(Box::FromPoint(Point(5, 5, 3)), Box(Point(5, 5, 3), Point(6, 6)));
    EXPECT_TRUE(Box().IsEmpty());
    EXPECT_FALSE(Box(Point(0, 0, 0), Point(0, 0)).IsEmpty());
    // Halves are cut: x from -3 to 4 gives 0, and z from 2 to 5 gives 3.
    EXPECT_EQ(Box(Point(-3, 0, 2), Point(4, 10, 5)).Center(), Point(0, 5, 3));
    EXPECT_EQ(box.Center(), Point(5, 5));
    // Adding these two x values in 32 bits would overflow, so the midpoint has to be found without
    // that.
    EXPECT_EQ(Box(Point(INT32_MAX - 1, 0), Point(INT32_MAX, 2)).Center(), Point(INT32_MAX - 1, 1));
}

// Equal corners are still valid. Heights are compared only when both corners have one, which is
// why the last box passes.
TEST(Box, Validity)
{
    EXPECT_TRUE(Box(Point(0, 0), Point(0, 0)).IsValid());
    EXPECT_FALSE(Box(Point(1, 0), Point(0, 5)).IsValid());
    EXPECT_FALSE(Box(Point(0, 0, 5), Point(1, 1, 4)).IsValid());
    EXPECT_TRUE(Box(Point(0, 0, 5), Point(1, 1)).IsValid());
}

TEST(Box, GrowKeepsMissingHeights)
{
    Box a(Point(0, 0, 0), Point(10, 10));
    // Each corner moves on its own: the minimum's height drops to -1, while the maximum has none
    // and gains none.
    a.Grow(2, 3, 1);
    EXPECT_EQ(a, Box(Point(-2, -3, -1), Point(12, 13)));
    Box b(Point(0, 0, 0), Point(10, 10, 10));
    b.Grow(1, 1, NZ);
    EXPECT_EQ(b, Box(Point(-1, -1, 0), Point(11, 11, 10)));
}

TEST(Box, AddPointAndBox)
{
    Box box;
    // Adding to an empty box gives the cell of that point, whose maximum has no height. That is
    // why the next point costs the box its remaining height.
    box.AddPoint(Point(5, 5, 0));
    EXPECT_EQ(box, Box(Point(5, 5, 0), Point(6, 6)));
    box.AddPoint(Point(2, 8, 0));
    EXPECT_EQ(box, Box(Point(2, 5), Point(6, 9)));  // max had no z: both z go

    Box withZ(Point(0, 0, 0), Point(2, 2, 2));
    // The maximum goes one past the point on all three axes, so 5 and 7 become 6 and 8.
    withZ.AddPoint(Point(5, -1, 7));
    EXPECT_EQ(withZ, Box(Point(0, -1, 0), Point(6, 2, 8)));

    Box grown(Point(0, 0, 0), Point(2, 2, 2));
    // An empty box adds nothing and must not strip the heights, whereas the box without heights
    // added further down does.
    grown.AddBox(Box());
    EXPECT_EQ(grown, Box(Point(0, 0, 0), Point(2, 2, 2)));
    grown.AddBox(Box(Point(-1, 1, -5), Point(1, 4, 1)));
    EXPECT_EQ(grown, Box(Point(-1, 0, -5), Point(2, 4, 2)));
    grown.AddBox(Box(Point(0, 0), Point(9, 1)));
    EXPECT_EQ(grown, Box(Point(-1, 0), Point(9, 4)));

    Box empty;
    empty.AddBox(Box(Point(1, 1, 1), Point(3, 3, 3)));
    EXPECT_EQ(empty, Box(Point(1, 1, 1), Point(3, 3, 3)));
}

TEST(Box, IntersectionIsNotNormalised)
{
    const Box a(Point(0, 0, 0), Point(10, 10, 10)), b(Point(5, -5, 2), Point(20, 5, 20));
    EXPECT_EQ(a.Intersection(b), Box(Point(5, 0, 2), Point(10, 5, 10)));
    EXPECT_EQ(a.Intersection(Box(Point(5, 5), Point(6, 6))), Box(Point(5, 5), Point(6, 6)));
    // The result takes the larger minimum and the smaller maximum, so boxes that lie apart give
    // crossed corners, 20 against 10. Callers must ask IsValid before using it.
    const Box apart = a.Intersection(Box(Point(20, 20, 0), Point(30, 30, 1)));
    EXPECT_EQ(apart, Box(Point(20, 20, 0), Point(10, 10, 1)));
    EXPECT_FALSE(apart.IsValid());
    Box c = a;
    c.Intersect(b);
    EXPECT_EQ(c, a.Intersection(b));
}

// The result depends on which box is asked: 1 when this box lies wholly within the other, equality
// included, 2 for any other overlap, 0 for none. Shared edges do not count, in keeping with the
// exclusive maximum.
TEST(Box, Overlap)
{
    const Box box(Point(0, 0), Point(10, 10));
    const struct {
        Box other;
        int result;
    } cases[] = {
        {Box(Point(-5, -5), Point(20, 20)), 1},  // this box lies inside
        {Box(Point(0, 0), Point(10, 10)), 1},
        {Box(Point(5, 5), Point(20, 20)), 2},
        {Box(Point(2, 2), Point(3, 3)), 2},      // the other lies inside this
        {Box(Point(10, 0), Point(20, 10)), 0},   // touching
        {Box(Point(-10, 0), Point(0, 10)), 0},
        {Box(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(box.Overlap(c.other), c.result) << c.other.min.x << "," << c.other.min.y;
    EXPECT_EQ(Box().Overlap(box), 0);
}
