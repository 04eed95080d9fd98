// The navigation predicates just inside and just outside their tolerances,
// and their tie rules.
#include <algorithm>
#include <cmath>

#include "TOK/Path/pfNavPolygonGeometry.h"
#include "tests/TOK/Path/NavFixture.h"

namespace {

using TOK::NavPoint;

TEST(NavGeometry, OrientationTolerances)
{
    // A point exactly on the line separates the two tests: it counts for left-or-on but not for
    // strictly left.
    EXPECT_TRUE(TOK::IsLeftOrOn({0, 0}, {1, 0}, {2, 0}));
    EXPECT_FALSE(TOK::IsStrictlyLeft({0, 0}, {1, 0}, {2, 0}));
    // Cross values of -0.00005 and -0.0002 (IsLeftOrOn) and 0.00005 and 0.0002 (IsStrictlyLeft).
    EXPECT_TRUE(TOK::IsLeftOrOn({0, 0}, {1, 0}, {0.5f, -0.00005f}));
    // The base has length 1, so the cross value equals the y of the tested point. Both limits lie
    // between 0.00005 and 0.0002, and each test gives way towards its own side: left-or-on accepts
    // a little too much, strictly left a little too little.
    EXPECT_FALSE(TOK::IsLeftOrOn({0, 0}, {1, 0}, {0.5f, -0.0002f}));
    EXPECT_FALSE(TOK::IsStrictlyLeft({0, 0}, {1, 0}, {0.5f, 0.00005f}));
    EXPECT_TRUE(TOK::IsStrictlyLeft({0, 0}, {1, 0}, {0.5f, 0.0002f}));
}

TEST(NavGeometry, WedgeAnswers)
{
    // The wedge opens upwards from p between a on the left and b on the right. The answers are 0
    // inside or on a side, -1 beyond the left side, 1 beyond the right side, and 2 behind the
    // apex.
    const NavPoint p{0, 0}, a{-1, 1}, b{1, 1};
    struct Case {
        NavPoint q;
        int iAnswer;
    } cases[] = {
        {{0, 5}, 0}, {{-3, 3}, 0} /* on the ray through a */, {{3, 3}, 0}, {{-5, 1}, -1}, {{5, 1}, 1}, {{0, -5}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TOK::ClassifyInWedge(p, a, b, c.q), c.iAnswer) << c.q.x << "," << c.q.y;
        // The sides are put in order first.
        EXPECT_EQ(TOK::ClassifyInWedge(p, b, a, c.q), c.iAnswer) << c.q.x << "," << c.q.y;
    }
    // With all three points the same there is no wedge, and the answer is 0.
    EXPECT_EQ(TOK::ClassifyInWedge(p, p, p, {7, -3}), 0);
}

TEST(NavGeometry, LineAndExtentTolerances)
{
    // NearLine compares half the distance to the line: 5.9 away is near with 3, 6.1 is not.
    EXPECT_TRUE(TOK::NearLine({0, 0}, {50, 5.9f}, {100, 0}, 3.0f));
    // The tested point is the middle argument. Half of 6.1 is 3.05 and above the limit of 3, while
    // half of 5.9 is 2.95 and below it. The tolerance therefore reaches twice as far as its number
    // says.
    EXPECT_FALSE(TOK::NearLine({0, 0}, {50, 6.1f}, {100, 0}, 3.0f));
    // Only the axis along which the segment is longer is looked at. The point's y of 40 doesn't
    // matter here, and in x it may go past the end by the tolerance.
    EXPECT_TRUE(TOK::WithinSegmentExtent({0, 0}, {100.005f, 40}, {100, 1}, 0.01f));
    EXPECT_FALSE(TOK::WithinSegmentExtent({0, 0}, {100.02f, 40}, {100, 1}, 0.01f));
    EXPECT_TRUE(TOK::WithinSegmentExtent({0, 100}, {3, -0.005f}, {1, 0}, 0.01f));  // y dominant, reversed
    // In 3-D the height has to lie between the ends as well: 20 is outside 0 to 10, although x is
    // right in the middle.
    EXPECT_FALSE(TOK::WithinSegmentExtent3D({0, 0, 0}, {50, 0, 20}, {100, 0, 10}, 0.01f));
    EXPECT_TRUE(TOK::WithinSegmentExtent3D({0, 0, 0}, {50, 0, 5}, {100, 0, 10}, 0.01f));
    EXPECT_TRUE(TOK::WithinSegmentExtent3D({0, 0, 5}, {50, 0, 99}, {100, 0, 5}, 0.01f));  // level: heights free
    // Joins the two tests: being near the line with the given tolerance of 3, and lying within the
    // ends with a slack of its own, which lets 0.005 pass but not 0.02.
    EXPECT_TRUE(TOK::PointOnSegment({0, 0}, {100.005f, 1}, {100, 0}, 3.0f));
    EXPECT_FALSE(TOK::PointOnSegment({0, 0}, {100.02f, 1}, {100, 0}, 3.0f));
}

TEST(NavGeometry, LineAndSegmentCrossings)
{
    NavPoint x;
    // Parallel lines have no crossing, and the call says so by returning false.
    EXPECT_FALSE(TOK::LineIntersection2D({0, 0}, {10, 0}, {0, 5}, {10, 5}, x));
    ASSERT_TRUE(TOK::LineIntersection2D({0, 0, 7}, {10, 10, 7}, {0, 10, 7}, {10, 0, 7}, x));
    // The inputs are all at height 7, yet the crossing has height 0: this is a test in the plane,
    // and a caller that needs the height must get it elsewhere.
    EXPECT_EQ(x, (NavPoint{5, 5, 0}));
    // 0.005 beyond an end counts, 0.02 does not.
    EXPECT_TRUE(TOK::SegmentCrossingPoint({0, 0}, {100, 0}, {100.005f, -10}, {100.005f, 10}, x));
    EXPECT_FALSE(TOK::SegmentCrossingPoint({0, 0}, {100, 0}, {100.02f, -10}, {100.02f, 10}, x));
    EXPECT_TRUE(TOK::SegmentsCrossProperly({0, 0}, {100, 0}, {50, -50}, {50, 50}));
    // A proper crossing needs the ends clear of the other line. 5.9 units is still near by the
    // halved distance, so this pair only touches, as the next check confirms.
    EXPECT_FALSE(TOK::SegmentsCrossProperly({0, 0}, {100, 0}, {50, -5.9f}, {50, 50}));  // an end near the line
    EXPECT_TRUE(TOK::SegmentsTouch({0, 0}, {100, 0}, {50, -5.9f}, {50, 50}));
    // Now the nearer end is clear of the line at 6.1, and both ends lie on the same side of it.
    EXPECT_FALSE(TOK::SegmentsTouch({0, 0}, {100, 0}, {50, -6.1f}, {50, -50}));
}

TEST(NavGeometry, ClipperCrossingKeepsThreeUnitsFromTheEnds)
{
    // The outputs are the places of the crossing as fractions of the first and the second segment,
    // 0.5 for both when they cross in the middle.
    float s = 0, t = 0;
    ASSERT_TRUE(TOK::SegmentsCross3D({0, 0, 0}, {100, 0, 0}, {50, -50, 0}, {50, 50, 0}, s, t));
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_TRUE(TOK::SegmentsCross3D({0, 0, 0}, {100, 0, 0}, {3.1f, -50, 0}, {3.1f, 50, 0}, s, t));
    // A crossing closer than 3 units to an end is refused: 2.9 fails where 3.1 passed.
    EXPECT_FALSE(TOK::SegmentsCross3D({0, 0, 0}, {100, 0, 0}, {2.9f, -50, 0}, {2.9f, 50, 0}, s, t));
    // 2.9 and 3.1 apart in height at the crossing.
    EXPECT_TRUE(TOK::SegmentsCross3D({0, 0, 0}, {100, 0, 0}, {50, -50, 2.9f}, {50, 50, 2.9f}, s, t));
    // Segments that cross in plan only count as crossing when their heights there are within 3
    // units.
    EXPECT_FALSE(TOK::SegmentsCross3D({0, 0, 0}, {100, 0, 0}, {50, -50, 3.1f}, {50, 50, 3.1f}, s, t));
    // An end on the other segment is no strict crossing.
    EXPECT_FALSE(TOK::SegmentsCross3D({0, 0, 0}, {100, 0, 0}, {50, 0, 0}, {50, 50, 0}, s, t));
}

TEST(NavGeometry, TangentCircleHasNoCrossing)
{
    NavPoint x1, x2;
    // The line y = 600 touches the circle of radius 600 in a single point, which is not reported
    // as a crossing.
    EXPECT_FALSE(TOK::LineCircle600({-1000, 600}, {1000, 600}, {0, 0}, x1, x2));
    ASSERT_TRUE(TOK::LineCircle600({-1000, 0}, {1000, 0}, {0, 0}, x1, x2));
    // The order of the two crossings is left open, so only their distance from the centre and
    // their opposite signs are checked.
    EXPECT_FLOAT_EQ(std::fabs(x1.x), 600.0f);
    EXPECT_FLOAT_EQ(x1.x, -x2.x);
    EXPECT_FLOAT_EQ(x1.y, 0.0f);
}

TEST(NavGeometry, Planes)
{
    // Points in counter-clockwise order give a normal that points up, and d is the plane's
    // distance from the origin along it, here the height of 10.
    const TOK::NavPlane ground = TOK::PlaneFromPoints({0, 0, 10}, {1, 0, 10}, {0, 1, 10});
    EXPECT_FLOAT_EQ(ground.nz, 1.0f);
    EXPECT_FLOAT_EQ(ground.d, 10.0f);
    // A point up to 1 unit from the plane counts as on it, with the limit included: 11 gives 0 and
    // 11.1 gives 1.
    EXPECT_EQ(TOK::PlaneSide(ground, {5, 5, 11}), 0);
    EXPECT_EQ(TOK::PlaneSide(ground, {5, 5, 11.1f}), 1);
    EXPECT_EQ(TOK::PlaneSide(ground, {5, 5, 8.9f}), -1);
    EXPECT_TRUE(TOK::IsOnPlane(ground, {5, 5, 9}));
    NavPoint x;
    float t = 0;
    ASSERT_TRUE(TOK::LinePlaneIntersection({3, 4, 0}, {3, 4, -1000}, ground, x, t));
    EXPECT_NEAR(x.z, 10.0f, 1e-4f);
    // The line runs down from height 0 while the plane is at 10, so the crossing lies behind the
    // start: 10 / -1000 = -0.01. The whole line is met, not only the stretch between the two
    // points.
    EXPECT_FLOAT_EQ(t, -0.01f);
    EXPECT_FALSE(TOK::LinePlaneIntersection({0, 0, 0}, {1, 0, 0}, ground, x, t));
    const TOK::NavPlane wall = TOK::PlaneFromPoints({5, 0, 0}, {5, 1, 0}, {5, 0, 1});
    NavPoint point, dir;
    ASSERT_TRUE(TOK::PlanesLine(ground, wall, point, dir));
    // The point may lie anywhere along the common line, which runs in y, so only x and z can be
    // checked.
    EXPECT_NEAR(point.x, 5.0f, 1e-5f);
    EXPECT_NEAR(point.z, 10.0f, 1e-5f);
    // A plane has no single line in common with itself, so the call fails.
    EXPECT_FALSE(TOK::PlanesLine(ground, ground, point, dir));
}

// Polygons hold ids of corners in the shared vertex pool, so their tests need the fixture; the
// predicates above take plain points.
class NavPolygonGeometry : public NavFixture {};

TEST_F(NavPolygonGeometry, AreaPlaneBoundsAndConvexity)
{
    TOK::NavPolygon square = NavPolygonOf({{0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 10, 5}});
    // This is twice the area, 200 for a square of 10 by 10.
    EXPECT_FLOAT_EQ(TOK::PolygonArea2(square), 200.0f);
    EXPECT_FLOAT_EQ(TOK::PolygonPerimeter(square), 40.0f);
    const TOK::NavPlane& plane = TOK::PolygonPlane(square);
    EXPECT_FLOAT_EQ(plane.nz, 1.0f);
    EXPECT_FLOAT_EQ(plane.d, 5.0f);
    EXPECT_EQ(square.m_centre, (NavPoint{5, 5, 5}));
    EXPECT_FLOAT_EQ(TOK::PolygonBounds(square).maxX, 10.0f);
    EXPECT_TRUE(TOK::IsConvexCCW(square));
    EXPECT_TRUE(TOK::AllVerticesOnPlane(square));
    TOK::NavPolygon reversed = NavPolygonOf({{0, 10, 5}, {10, 10, 5}, {10, 0, 5}, {0, 0, 5}});
    EXPECT_FALSE(TOK::IsConvexCCW(reversed));
    // A plane through the origin keeps d = 0 and is computed again at every use.
    TOK::NavPolygon wall = NavPolygonOf({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    EXPECT_EQ(TOK::PolygonPlane(wall).d, 0.0f);
    // Only the size of the normal is checked, as its sign depends on the direction of the ring.
    EXPECT_FLOAT_EQ(std::fabs(TOK::PolygonPlane(wall).ny), 1.0f);
}

TEST_F(NavPolygonGeometry, PointInConvexPolygon)
{
    const TOK::NavPolygon square = NavPolygonOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_TRUE(TOK::PointInConvexPolygon(square, {5, 5}));
    EXPECT_TRUE(TOK::PointInConvexPolygon(square, {10, 5}));   // on an edge
    // The border isn't treated alike all round: a point on an edge is inside, the polygon's first
    // corner is not.
    EXPECT_FALSE(TOK::PointInConvexPolygon(square, {0, 0}));   // the first corner
    EXPECT_FALSE(TOK::PointInConvexPolygon(square, {10.1f, 5}));
}

TEST_F(NavPolygonGeometry, CornerChoices)
{
    // Corners 0 and 2 share the lowest y, and the tie goes to the smaller x. Corners 2, 3 and 4
    // share the smallest x, and the lowest of them is taken. The farthest pair is (5, 0) and (0,
    // 20), about 20.6 apart against 20 for corners 2 and 4.
    const TOK::NavPolygon p = NavPolygonOf({{5, 0}, {10, 5}, {0, 0}, {0, 10}, {0, 20}});
    EXPECT_EQ(TOK::LowestVertex(p), 2u);
    EXPECT_EQ(TOK::LeftmostVertex(p), 2u);
    uint32_t i = 99, j = 99;
    TOK::FarthestVertexPair(p.m_vertices, i, j);
    EXPECT_EQ(i, 0u);
    EXPECT_EQ(j, 4u);
    const uint32_t same = TOK::FindOrAddNavVertex(50, 50, 0);
    // When the corners are all the same no pair is found and the indexes keep their old values, so
    // a caller has to set them beforehand.
    i = j = 99;
    TOK::FarthestVertexPair({same, same}, i, j);
    EXPECT_EQ(i, 99u);
}

// Rings that go out to a corner and straight back: the tip and the repeat
// go, again where the corner before becomes a tip, across the ring's wrap.
TEST_F(NavPolygonGeometry, SpikesAreCutOff)
{
    const struct {
        const char* szCase;
        std::vector<NavPoint> ring, expected;
    } cases[] = {
        {"a plain square stays", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"out and back alone", {{100, 100}, {150, 100}, {190, 110}, {150, 100}}, {{190, 110}, {150, 100}}},
        {"a spike on a square", {{0, 0}, {10, 0}, {20, 5}, {10, 0}, {10, 10}, {0, 10}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"a spike of two corners", {{0, 0}, {10, 0}, {20, 5}, {30, 5}, {20, 5}, {10, 0}, {10, 10}},
         {{0, 0}, {10, 0}, {10, 10}}},
        {"the tip at the ring's start", {{20, 5}, {10, 0}, {10, 10}, {0, 10}, {10, 0}}, {{10, 10}, {0, 10}, {10, 0}}},
    };
    // In the spike of two corners, (30, 5) goes with one of the two (20, 5); the other is then a
    // tip itself and goes with one (10, 0). A ring that is nothing but a spike ends with two
    // corners, so the result needn't be a polygon any more.
    for (const auto& c : cases) {
        TOK::NavPolygon ring = NavPolygonOf(c.ring);
        TOK::RemoveSpikes(ring);
        EXPECT_EQ(CornersOf(ring), c.expected) << c.szCase;
    }
}

TEST_F(NavPolygonGeometry, RepeatedAndCollinearCorners)
{
    // The last corner repeats the first across the wrap. Of the three equal corners the last one
    // stays, and the ring now starts at (10, 0).
    TOK::NavPolygon ring = NavPolygonOf({{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 0}});
    TOK::RemoveRepeatedVertices(ring);
    EXPECT_EQ(CornersOf(ring), (std::vector<NavPoint>{{10, 0}, {10, 10}, {0, 0}}));
    TOK::NavPolygon same = NavPolygonOf({{1, 1}, {1, 1}, {1, 1}});
    TOK::RemoveRepeatedVertices(same);
    // One corner always remains, even when all of them are equal.
    EXPECT_EQ(same.Size(), 1u);
    std::vector<uint32_t> line = NavPolygonOf({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {5, 10, 1}, {0, 10}}).m_vertices;
    TOK::RemoveCollinearVertices(line);
    // (5, 0) goes; (5, 10) is raised, so it stays.
    EXPECT_EQ(line.size(), 5u);
    EXPECT_EQ(TOK::NavVertex(line[1]), (NavPoint{10, 0}));
    // Two corners 3.3 apart, each within 2 of the line from the other to its far
    // neighbour: one of them goes, never both, and the true corners stay.
    std::vector<uint32_t> pair = NavPolygonOf({{54193.058594f, 45446.433594f}, {53713.621094f, 45191.21875f},
                                               {53863.21875f, 45118.5f}, {54780, 45394}, {54196, 45448}}).m_vertices;
    // The ids are kept before the call, as the removal shifts the positions in the list. The three
    // corners that must survive are afterwards looked up by id.
    const std::vector<uint32_t> corners{pair[1], pair[2], pair[3]};
    TOK::RemoveCollinearVertices(pair);
    ASSERT_EQ(pair.size(), 4u);
    for (uint32_t corner : corners)
        EXPECT_NE(std::find(pair.begin(), pair.end(), corner), pair.end());
}

TEST_F(NavPolygonGeometry, AngleOrders)
{
    const uint32_t east = TOK::FindOrAddNavVertex(10, 0, 0), north = TOK::FindOrAddNavVertex(0, 10, 0);
    const uint32_t far = TOK::FindOrAddNavVertex(20, 0, 0);
    EXPECT_TRUE((TOK::PolarAngleLess{{0, 0, 0}}(east, north)));
    // Angles are measured around the first point, starting from the given direction. Two points at
    // the same angle are ordered by distance, so the one 10 away comes before the one 20 away, and
    // not the other way round.
    const TOK::DirectionAngleLess byDirection{{0, 0, 0}, {1, 0, 0}};
    EXPECT_TRUE(byDirection(east, north));
    EXPECT_TRUE(byDirection(east, far));
    EXPECT_FALSE(byDirection(far, east));
}

} // namespace
