// Ground-plane geometry: crossings, distances, polygons, hull, clipping and
// inflation, with the values and identities the engine relies on.
#include <gtest/gtest.h>

#include <algorithm>

#include "BAS/Core/crGeom2D.h"

using namespace BAS;

namespace {

Box BoundsOf(const Polygon2D& polygon)
{
    // The box's max is exclusive: points from -2 to 12 give a max of 13, which is why the expected
    // bounds below lie one past the last coordinate.
    Box box;
    for (const Point& p : polygon) box.AddPoint(p);
    return box;
}

} // namespace

TEST(LineCrossing, ExactThenTruncated)
{
    // The last case has direction products near 1.2e13, far past 32 bits; its lines meet near
    // (5.5, 7.5), truncated to (5, 7).
    const struct {
        Point p1, p2, p3, p4;
        bool crosses;
        Point at;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
        {{0, 0}, {5, 5}, {0, 5}, {5, 0}, true, {2, 2}},        // 2.5
        {{0, 0}, {-5, -5}, {0, -5}, {-5, 0}, true, {-2, -2}},  // -2.5
        {{0, 0}, {10, 10}, {0, 1}, {10, 11}, false, {}},
        {{0, 0}, {10, 0}, {3, 7}, {3, -7}, true, {3, 0}},
        {{-1000000, 7}, {1000000, 8}, {5, -3000000}, {6, 3000000}, true, {5, 7}},
    };
    for (const auto& c : cases) {
        // The preset z shows whether the function touches it. When the lines do not cross, the
        // contents of out are not checked.
        Point out(99, 99, 42);
        EXPECT_EQ(IntersectLines2D(c.p1, c.p2, c.p3, c.p4, out), c.crosses);
        if (c.crosses) {
            EXPECT_EQ(out, Point(c.at.x, c.at.y, 42));  // z is not written
            // Swapping the two lines must give the same x and y. Only those are compared, because
            // this point did not start with z at 42.
            Point swapped;
            IntersectLines2D(c.p3, c.p4, c.p1, c.p2, swapped);
            EXPECT_TRUE(swapped.EqualXY(out));
        }
    }
}

TEST(LineCrossing, LineAgainstSegment)
{
    // t is the position along the first line, 0 at its first point and 1 at its second. Only the
    // second pair of points is treated as a bounded segment.
    float t = -1;
    EXPECT_TRUE(IntersectLineSegment2D({0, 0}, {10, 0}, {5, -5}, {5, 5}, t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_TRUE(IntersectLineSegment2D({0, 0}, {0, 4}, {-1, 8}, {1, 8}, t));  // beyond p2: t not clamped
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_TRUE(IntersectLineSegment2D({0, 0}, {10, 0}, {5, 0}, {5, 5}, t));  // end of q inclusive
    EXPECT_FALSE(IntersectLineSegment2D({0, 0}, {10, 0}, {5, 1}, {5, 5}, t));
    // Two equal points give the first line no direction, so there is no crossing to report.
    EXPECT_FALSE(IntersectLineSegment2D({3, 3, 1}, {3, 3, 1}, {5, -5}, {5, 5}, t));
    EXPECT_FALSE(IntersectLineSegment2D({0, 0}, {10, 0}, {0, 1}, {10, 1}, t));
}

TEST(LineCrossing, ClosestPointsIn3D)
{
    ClosestPoints3D r;
    // The lines pass 3 apart in z, so each gets its own closest point. s and t are fractions along
    // the first and second line, 5 / 10 for both.
    ASSERT_TRUE(ClosestPointsOfLines3D({0, 0, 0}, {10, 0, 0}, {5, -5, 3}, {5, 5, 3}, r));
    EXPECT_EQ(r.onP, Point(5, 0, 0));
    EXPECT_EQ(r.onQ, Point(5, 0, 3));
    EXPECT_DOUBLE_EQ(r.s, 0.5);
    EXPECT_DOUBLE_EQ(r.t, 0.5);
    // Parallel lines have no single closest pair, and a line given by two equal points has no
    // direction; both return false.
    EXPECT_FALSE(ClosestPointsOfLines3D({0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, r));
    EXPECT_FALSE(ClosestPointsOfLines3D({1, 1, 1}, {1, 1, 1}, {0, 1, 0}, {10, 1, 0}, r));
}

TEST(LineCrossing, LineAndCircle)
{
    Point a, b;
    // Touching is not crossing: the distance from the centre equals the radius, the root is zero
    // and the call returns false.
    EXPECT_FALSE(IntersectLineCircle2D({-10, 5}, {10, 5}, {0, 0}, 5, a, b));  // tangent
    EXPECT_FALSE(IntersectLineCircle2D({-10, 9}, {10, 9}, {0, 0}, 5, a, b));
    ASSERT_TRUE(IntersectLineCircle2D({-10, 0}, {10, 0}, {0, 0}, 5, a, b));
    EXPECT_EQ(a, Point(-5, 0));  // dy = 0 takes sigma -1: the first point is on the left
    EXPECT_EQ(b, Point(5, 0));
    ASSERT_TRUE(IntersectLineCircle2D({-10, 1}, {10, 1}, {0, 0}, 5, a, b));
    EXPECT_EQ(a, Point(-5, 1));  // +-4.899 rounded away from zero
    EXPECT_EQ(b, Point(5, 1));
    // The circle lies away from the origin, so this also checks that the centre is added back to
    // the results.
    ASSERT_TRUE(IntersectLineCircle2D({100, -10}, {100, 10}, {100, 0}, 3, a, b));
    EXPECT_EQ(a, Point(100, 3));
    EXPECT_EQ(b, Point(100, -3));
}

TEST(SegmentDistance, Regions)
{
    // For the diagonal case the nearest point is (5, 5), giving 25 + 25 = 50. In the last case
    // 46341 squared is 2147488281, just over the int32_t maximum, so the expected value is
    // -2147479015; multiplying as unsigned keeps the test itself clear of signed overflow.
    const struct {
        Point a, b, p;
        int32_t dist2;
    } cases[] = {
        {{0, 0}, {10, 0}, {5, 3}, 9},
        {{0, 0}, {10, 0}, {-3, 4}, 25},   // before a
        {{0, 0}, {10, 0}, {13, 4}, 25},   // beyond b
        {{2, 2}, {2, 2}, {5, 6}, 25},     // degenerate segment
        {{0, 0}, {10, 10}, {0, 10}, 50},
        {{0, 0}, {3, 0}, {1, 1}, 1},
        {{0, 0}, {0, 0}, {46341, 0}, static_cast<int32_t>(46341u * 46341u)},  // wraps in 32 bits
    };
    for (const auto& c : cases) EXPECT_EQ(DistSqPointSegment2D(c.a, c.b, c.p), c.dist2) << c.p.x << "," << c.p.y;
}

TEST(SegmentCrossing, Cases)
{
    // A crossing has to be a proper one: sharing an end point or lying on the same line does not
    // count.
    const struct {
        Point p1, p2, q1, q2;
        bool cross;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {{0, 0}, {10, 0}, {10, 0}, {20, 5}, false},  // shared end point
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, false},   // parallel
        {{0, 0}, {10, 0}, {0, 0}, {10, 0}, false},   // collinear
        {{0, 0}, {10, 0}, {5, 1}, {5, 10}, false},   // short of the line
        {{0, 0}, {10, 0}, {5, -1}, {5, 1}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(SegmentsCross2D(c.p1, c.p2, c.q1, c.q2), c.cross);
}

TEST(Polygons, PointInsideDependsOnOrder)
{
    // Each edge gives a side value, dx * (py - ay) - dy * (px - ax). Edge (0, 0) to (10, 0) with
    // point (5, 5) gives 10 * 5 = 50. In this order a value of zero counts as inside, so edge
    // points belong to the polygon; in the reversed order they do not.
    const Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};  // interior gives non-negative values
    const Point reversed[] = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    EXPECT_TRUE(PointInConvexPolygon2D({5, 5}, square, 4));
    EXPECT_TRUE(PointInConvexPolygon2D({5, 5}, reversed, 4));
    EXPECT_TRUE(PointInConvexPolygon2D({5, 0}, square, 4));
    EXPECT_FALSE(PointInConvexPolygon2D({5, 0}, reversed, 4));
    EXPECT_FALSE(PointInConvexPolygon2D({11, 5}, square, 4));
    // Fewer than three vertices, or no vertex array, contain nothing.
    EXPECT_FALSE(PointInConvexPolygon2D({5, 5}, square, 2));
    EXPECT_FALSE(PointInConvexPolygon2D({5, 5}, nullptr, 4));
}

TEST(Polygons, CrossingsAndCentroid)
{
    const Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(PolygonCrossesSegment2D(square, 4, {5, 5}, {5, 20}));
    // A segment wholly inside meets no edge, so this is no test of containment.
    EXPECT_FALSE(PolygonCrossesSegment2D(square, 4, {2, 2}, {8, 8}));
    EXPECT_FALSE(PolygonCrossesSegment2D(square, 2, {5, 5}, {5, 20}));
    EXPECT_EQ(PolygonCentroid2D(square, 4), Point(5, 5));
    // The exact centroid is a third on each axis and truncates to 0.
    const Point three[] = {{0, 0}, {1, 0}, {0, 1}};
    EXPECT_EQ(PolygonCentroid2D(three, 3), Point(0, 0));
    // No points give the origin instead of a division by zero.
    EXPECT_EQ(PolygonCentroid2D(nullptr, 0), Point(0, 0));

    const Point crossing[] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    const Point inner[] = {{2, 2}, {4, 2}, {4, 4}, {2, 4}};
    const Point apart[] = {{20, 20}, {30, 20}, {30, 30}};
    EXPECT_TRUE(ConvexPolygonsIntersect2D(square, 4, crossing, 4));
    // One polygon inside the other has no crossing edges, so the overlap must be found by
    // containment, whichever of the two is passed first.
    EXPECT_TRUE(ConvexPolygonsIntersect2D(square, 4, inner, 4));
    EXPECT_TRUE(ConvexPolygonsIntersect2D(inner, 4, square, 4));
    EXPECT_FALSE(ConvexPolygonsIntersect2D(square, 4, apart, 3));
    EXPECT_FALSE(ConvexPolygonsIntersect2D(square, 4, apart, 2));
}

TEST(ConvexHull, CornersFromTheTopLeft)
{
    // The interior point (5, 5) and the edge point (5, 0) must both be dropped, leaving the four
    // corners.
    const Point points[] = {{0, 0}, {5, 5}, {10, 0}, {5, 0}, {10, 10}, {0, 10}};
    Polygon2D hull;
    ConvexHull(points, 6, hull);
    ASSERT_EQ(hull.size(), 4u);
    EXPECT_EQ(hull[0], Point(0, 10));
    for (const Point& corner : {Point(0, 0), Point(10, 0), Point(10, 10)})
        EXPECT_NE(std::find(hull.begin(), hull.end(), corner), hull.end());
    // The hull's order gives negative values inside; a point on an edge is outside.
    EXPECT_TRUE(PointInConvexPolygon2D({5, 5}, hull.data(), 4));
    EXPECT_FALSE(PointInConvexPolygon2D({5, 0}, hull.data(), 4));

    // Points on one line reduce to their two ends, and identical points to one, so a caller can
    // get fewer than three vertices back.
    const Point collinear[] = {{0, 0}, {2, 0}, {1, 0}};
    ConvexHull(collinear, 3, hull);
    EXPECT_EQ(hull, (Polygon2D{{0, 0}, {2, 0}}));
    const Point same[] = {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}};
    ConvexHull(same, 3, hull);
    EXPECT_EQ(hull, (Polygon2D{{1, 1, 0}}));
}

TEST(ConvexHull, FewPoints)
{
    // The stale point shows that the output is cleared even when there is no input.
    Polygon2D hull{{9, 9}};
    ConvexHull(nullptr, 0, hull);
    EXPECT_TRUE(hull.empty());
    // These differ only in z and count as duplicates; the first one is kept.
    const Point two[] = {{1, 2, 3}, {1, 2, 4}};
    ConvexHull(two, 2, hull);
    EXPECT_EQ(hull, (Polygon2D{{1, 2, 3}}));
    const Point pair[] = {{1, 2}, {3, 4}};
    ConvexHull(pair, 2, hull);
    EXPECT_EQ(hull, (Polygon2D{{1, 2}, {3, 4}}));
}

TEST(Clipping, KeepsTheNegativeSide)
{
    // Kept corners retain their z of 7, while the crossings made by the cut are expected without
    // one.
    const Point square[] = {{0, 0, 7}, {10, 0, 7}, {10, 10, 7}, {0, 10, 7}};
    // For the line (5, 0) to (5, 10), corner (10, 0) has the side value 0 * 0 - 10 * 5 = -50 and
    // is kept; corner (0, 0) gives +50 and is cut away.
    Polygon2D out;
    // Side values against (5,0)->(5,10) are negative for x > 5.
    ClipPolygonByLine2D({5, 0}, {5, 10}, square, 4, out);
    EXPECT_EQ(out, (Polygon2D{{5, 0}, {10, 0, 7}, {10, 10, 7}, {5, 10}}));
    // The other way round the closing edge's crossing comes first.
    ClipPolygonByLine2D({5, 10}, {5, 0}, square, 4, out);
    EXPECT_EQ(out, (Polygon2D{{0, 0, 7}, {5, 0}, {5, 10}, {0, 10, 7}}));
    // The whole square lies on the positive side and vanishes. With the line reversed below, it
    // comes through unchanged.
    ClipPolygonByLine2D({20, 0}, {20, 10}, square, 4, out);
    EXPECT_TRUE(out.empty());
    ClipPolygonByLine2D({20, 10}, {20, 0}, square, 4, out);
    EXPECT_EQ(out, Polygon2D(std::begin(square), std::end(square)));
}

TEST(Inflation, GrowsAndShrinksConvexPolygons)
{
    // The vertex order matters: here the inside has negative side values, as in the output of
    // ConvexHull. A positive distance moves the edges outward.
    const Point square[] = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    const struct {
        int32_t distance;
        Box bounds;
    } cases[] = {
        {2, Box(Point(-2, -2), Point(13, 13))},  // x and y from -2 to 12
        {-2, Box(Point(2, 2), Point(9, 9))},     // from 2 to 8
        {0, Box(Point(0, 0), Point(11, 11))},
    };
    Polygon2D out;
    for (const auto& c : cases) {
        InflateConvexPolygon2D(square, 4, c.distance, out);
        EXPECT_EQ(BoundsOf(out), c.bounds) << c.distance;
    }
    // The square is 10 wide, so moving each side in by 6 carries opposite edges past each other
    // and nothing is left.
    InflateConvexPolygon2D(square, 4, -6, out);
    EXPECT_TRUE(out.empty());
}

TEST(Inflation, GrownBoxCutsSharpCorners)
{
    const Point triangle[] = {{0, 10}, {5, 0}, {-5, 0}};
    Polygon2D out;
    InflateConvexPolygon2D(triangle, 3, 1, out);
    const auto [lo, hi] = std::minmax_element(out.begin(), out.end(), [](const Point& a, const Point& b) { return a.y < b.y; });
    EXPECT_EQ(hi->y, 12);  // the grown box's edge, well below where the moved edges meet
    // The base is horizontal, so growing by 1 moves it straight down from 0 to -1.
    EXPECT_EQ(lo->y, -1);
}

TEST(Inflation, HullThenGrowContainsTheFootprint)
{
    // The last point lies inside the others, so it drops out of the hull but must still be inside
    // the grown polygon.
    const Point footprint[] = {{0, 0}, {40, 10}, {30, 50}, {-10, 30}, {10, 20}};
    Polygon2D hull, grown;
    ConvexHull(footprint, 5, hull);
    InflateConvexPolygon2D(hull.data(), static_cast<uint32_t>(hull.size()), 5, grown);
    // Crossings truncated to the same point can repeat; a repeated point would
    // read as a zero-length edge.
    grown.erase(std::unique(grown.begin(), grown.end()), grown.end());
    // A zero-length edge has a side value of zero for each point, which this vertex order counts
    // as outside, so a repeat would make the containment check below fail.
    ASSERT_GE(grown.size(), 3u);
    for (const Point& p : footprint) EXPECT_TRUE(PointInConvexPolygon2D(p, grown.data(), uint32_t(grown.size())));
    const Box b = BoundsOf(grown), h = BoundsOf(hull);
    // The polygon grows by 5 but only 4 is required, which leaves one unit for truncated
    // crossings. Both max values are exclusive, so their difference is unaffected.
    EXPECT_LE(b.min.x, h.min.x - 4);
    EXPECT_GE(b.max.x, h.max.x + 4);
}
