/*
 * Checks three clipping helpers against results worked out by hand. ClipSpan cuts a
 * one-dimensional span and its texture range in place, ClipLine cuts a segment to a box, and
 * ClipPolygon cuts a polygon by one half-plane. The tests share no state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "GFX/UI/uilClip.h"
#include "tests/GFX/UI/UiRect.h"

using namespace GFX::UIL;

namespace {


TEST(UilClipSpan, CutsAndMovesTheTextureInProportion)
{
    // Both bounds are inclusive: a span at 100 with iMax 100 is still visible, while one starting
    // at 101 is not. A rejected span keeps all four of its values.
    const struct {
        int32_t iMin, iMax, p0, p1, t0, t1;
        bool bVisible;
        int32_t p0Out, p1Out, t0Out, t1Out;
    } cases[] = {
        {0, 100, -10, 30, 0, 40, true, 0, 30, 10, 40},       // cut at min
        {0, 20, -10, 30, 0, 40, true, 0, 20, 10, 30},        // both ends
        {0, 100, 10, 30, 5, 6, true, 10, 30, 5, 6},          // inside untouched
        {0, 100, 101, 130, 0, 40, false, 101, 130, 0, 40},   // right of it
        {0, 100, -30, -1, 0, 40, false, -30, -1, 0, 40},     // left of it
        {0, 100, 100, 100, 0, 0, true, 100, 100, 0, 0},      // empty on the edge
        {0, 10, -10, 30, 40, 0, true, 0, 10, 30, 20},        // reversed texture
        {0, 3, -1, 5, 0, 1, true, 0, 3, 0, 1},               // fractions truncate
        // The unbounded clip box with distant points needs 64-bit products.
        {-10000000, 10000000, -20000000, 20000000, 0, 40000000, true, -10000000, 10000000, 10000000, 30000000},
    };
    // The texture cut at an end is texture length * cut / span length, taken off that end. For
    // -10..30 with texture 40..0 clipped to 0..10, t0 = 40 - 40 * 10 / 40 = 30 and t1 = 0 + 40 *
    // 20 / 40 = 20. It is the amount removed that truncates, so in the -1..5 case t1 stays 1.
    for (const auto& c : cases) {
        int32_t p0 = c.p0, p1 = c.p1, t0 = c.t0, t1 = c.t1;
        EXPECT_EQ(ClipSpan(c.iMin, p0, p1, t0, t1, c.iMax), c.bVisible) << c.p0 << ".." << c.p1;
        EXPECT_EQ(p0, c.p0Out);
        EXPECT_EQ(p1, c.p1Out);
        EXPECT_EQ(t0, c.t0Out) << c.p0 << ".." << c.p1;
        EXPECT_EQ(t1, c.t1Out) << c.p0 << ".." << c.p1;
    }
}

TEST(UilClipLine, CohenSutherland)
{
    const BAS::Box box = Rect(0, 0, 10, 10);
    FloatPoint a, b;
    ASSERT_TRUE(ClipLine(box, BAS::Point(-5, 5), BAS::Point(5, 5), a, b));
    // The end points may come back swapped.
    EXPECT_TRUE((a == FloatPoint{0, 5} && b == FloatPoint{5, 5}) || (b == FloatPoint{0, 5} && a == FloatPoint{5, 5}));
    EXPECT_FALSE(ClipLine(box, BAS::Point(-5, 0), BAS::Point(-1, 10), a, b));
    ASSERT_TRUE(ClipLine(box, BAS::Point(10, 10), BAS::Point(10, 0), a, b)) << "the max edges are inside";
    // The diagonal crosses the box from corner to corner, and min and max make the checks
    // independent of the order of the end points.
    ASSERT_TRUE(ClipLine(box, BAS::Point(-10, -10), BAS::Point(20, 20), a, b));
    EXPECT_FLOAT_EQ(std::min(a.x, b.x), 0.0f);
    EXPECT_FLOAT_EQ(std::max(a.y, b.y), 10.0f);
    // A diagonal that passes the corner outside.
    EXPECT_FALSE(ClipLine(box, BAS::Point(-5, 5), BAS::Point(5, -6), a, b));
    ASSERT_TRUE(ClipLine(box, BAS::Point(3, 3), BAS::Point(3, 3), a, b)) << "a point";
    EXPECT_EQ(a, (FloatPoint{3, 3}));
}

TEST(UilClipLine, FarPointsEnd)
{
    FloatPoint a, b;
    const BAS::Box box = Rect(0, 0, 10000000, 10000000);
    // The x distance here is 4294967294, more than 32 bits signed can hold. The results are not
    // compared; the test passes when both calls return. The second box is the single point (5, 5).
    ClipLine(box, BAS::Point(-2147483647, 3), BAS::Point(2147483647, 2147483000), a, b);
    ClipLine(Rect(5, 5, 5, 5), BAS::Point(-2147483647, -2147483647), BAS::Point(2147483647, 2147483647), a, b);
}

TEST(UilClipPolygon, OneCornerOutsideMakesAQuadrilateral)
{
    const FloatPoint triangle[3] = {{-5, 0}, {5, 0}, {5, 10}};
    // Cutting a convex polygon by one line adds at most one corner, so three points need room for
    // four.
    FloatPoint out[4];
    // The three numbers a, b, c keep the side where a * x + b * y + c >= 0. With 1, 0, 0 that is x
    // >= 0: the corner at x = -5 is replaced by (0, 0) and (0, 5), which makes four.
    ASSERT_EQ(ClipPolygon(triangle, 3, 1.0f, 0.0f, 0.0f, out), 4);
    for (const FloatPoint& p : out)
        EXPECT_GE(p.x, 0.0f);
    EXPECT_EQ(ClipPolygon(triangle, 3, 1.0f, 0.0f, 10.0f, out), 3) << "wholly inside";
    // This keeps x >= 6, and the largest x of the triangle is 5.
    EXPECT_EQ(ClipPolygon(triangle, 3, 1.0f, 0.0f, -6.0f, out), 0) << "wholly outside";
    EXPECT_EQ(ClipPolygon(triangle, 0, 1.0f, 0.0f, 0.0f, out), 0);
}

} // namespace
