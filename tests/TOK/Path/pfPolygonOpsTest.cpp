// Polygon operations: merges, plane splits, box cuts, hulls, offsets and the
// operations in space, on flat and on tilted squares.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "TOK/Path/pfListNeighbourhood.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/Path/pfPolygonMerge.h"
#include "TOK/Path/pfPolygonShape.h"
#include "TOK/Path/pfPolygonSplit.h"
#include "TOK/Path/pfPolygonSubtract.h"
#include "TOK/Path/pfUnfold.h"
#include "tests/TOK/Path/NavFixture.h"
#include "tests/TOK/Path/NavOracle.h"

namespace {

using TOK::NavPoint;
using TOK::NavPolygon;
using TOK::NavPolygonList;

// Corners run counter-clockwise from the smallest corner, and edge i goes from corner i to the
// next one, so edge 1 is the right side and edge 3 the left.
NavRing Square(float x, float y, float size, float z = 0)
{
    return {{x, y, z}, {x + size, y, z}, {x + size, y + size, z}, {x, y + size, z}};
}

// The plane z = y over x and y from 0 to 100.
const NavRing kTilted{{0, 0, 0}, {100, 0, 0}, {100, 100, 100}, {0, 100, 100}};

class PolygonOps : public NavFixture {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the base one has to be called from
        // here.
        NavFixture::SetUp();
        // A level square at z = 0, wider than the other shapes around the origin;
        // UnfoldLaysATiltedSquareFlat lays its tilted square into this plane.
        TOK::Nav().m_ground = NavPolygonOf(Square(0, 0, 100000), 0);
    }
};

TEST_F(PolygonOps, MergesOnlyEqualKinds)
{
    NavPolygonList row{NavPolygonOf(Square(0, 0, 10), 1), NavPolygonOf(Square(10, 0, 10), 1),
                       NavPolygonOf(Square(20, 0, 10), 1)};
    // The list is edited in place. The corners at x = 10 and x = 20 lie on straight sides of the
    // union and have to go, which leaves four corners.
    TOK::MergePolygonList(row);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_TRUE(SameRing(RingOf(row[0]), {{0, 0}, {30, 0}, {30, 10}, {0, 10}})) << RingText(RingOf(row[0]));
    // Kind 1 touches kind 2 at x = 10 and stays apart; the two of kind 2 join into one strip from
    // x = 10 to 30.
    NavPolygonList mixed{NavPolygonOf(Square(0, 0, 10), 1), NavPolygonOf(Square(10, 0, 10), 2),
                         NavPolygonOf(Square(20, 0, 10), 2)};
    TOK::MergePolygonList(mixed);
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].m_iKind, 1);
    EXPECT_EQ(mixed[1].Size(), 4u);
    // An L of three squares: one merge keeps it convex, the other would not.
    NavPolygonList l{NavPolygonOf(Square(0, 0, 10)), NavPolygonOf(Square(10, 0, 10)), NavPolygonOf(Square(0, 10, 10))};
    // Joining the corner square with either neighbour gives a 20 by 10 rectangle. Taking in the
    // last square too would make a reflex corner at (10, 10), so two polygons stay; which pair
    // joins is left open.
    TOK::MergePolygonList(l);
    EXPECT_EQ(l.size(), 2u);
    for (const NavPolygon& polygon : l)
        EXPECT_TRUE(TOK::IsConvexCCW(polygon));
}

TEST_F(PolygonOps, MergeSkipsANeighbourSeenFromOneSideOnly)
{
    // The square's edge (0, 0)-(10, 0) is a diagonal of the second polygon, which thus has no edge towards it.
    NavPolygonList list{NavPolygonOf(Square(0, 0, 10)), NavPolygonOf({{0, 0}, {5, -5}, {10, 0}, {5, 5}})};
    // Corners 0 and 2 of the second polygon match the ends of the square's edge, but they do not
    // follow each other in its ring. A match of points alone is therefore not enough for a merge.
    TOK::MergePolygonList(list);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(PolygonOps, MergeKeepsSliversWhoseUnionWouldCollapse)
{
    // Two slivers a clipping left along one line: merged, every corner but two is collinear.
    const NavPoint a{44651.9375f, 44017.363281f, 0}, b{44697, 44010, 0}, c{44655.269531f, 44017.1875f, 0},
        d{44629.207031f, 44021.078125f, 0};
    // The triangles share the edge between a and c, which makes them candidates for a merge. The
    // corner c lies less than half a unit off the line from d to b, so the union would have almost
    // no width.
    NavPolygonList list{NavPolygonOf({a, b, c}), NavPolygonOf({a, c, d})};
    TOK::MergePolygonList(list);
    ASSERT_EQ(list.size(), 2u);
    // The corner count shows that the triangles themselves survive, not just that two entries are
    // left.
    for (const NavPolygon& polygon : list)
        EXPECT_EQ(polygon.Size(), 3u);
}

TEST_F(PolygonOps, ListNeighbourhoodLinksSharedEdges)
{
    NavPolygonList list{NavPolygonOf(Square(0, 0, 10)), NavPolygonOf(Square(10, 0, 10)), NavPolygonOf(Square(30, 0, 10))};
    TOK::RebuildListNeighbourhood(list);
    // The key is the index of the neighbour and the value is the polygon's own edge towards it:
    // square 0 meets square 1 over its edge 1, and square 1 meets square 0 over its edge 3.
    EXPECT_EQ(list[0].m_neighbours, (std::map<int32_t, int32_t>{{1, 1}}));
    EXPECT_EQ(list[1].m_neighbours, (std::map<int32_t, int32_t>{{0, 3}}));
    // The third square starts at x = 30, ten units past the end of the second, and has no shared
    // edge.
    EXPECT_TRUE(list[2].m_neighbours.empty());
    // The rebuild also numbers each polygon by its place in the list and sets its centre, here the
    // middle of 10 to 20 and of 0 to 10.
    EXPECT_EQ(list[1].m_iId, 1);
    EXPECT_EQ(list[1].m_centre, (NavPoint{15, 5, 0}));
}

TEST_F(PolygonOps, PlaneSplits)
{
    const NavPolygon square = NavPolygonOf(Square(0, 0, 100));
    NavPolygon positive, negative;
    // After the leading 50 the plane holds its normal (1, 0, 0) and a point on it, (50, 0, 0). The
    // positive part is the one the normal points to, here x from 50 to 100.
    TOK::SplitPolygonByPlane(square, {50, 1, 0, 0, 50, 0, 0}, positive, negative);
    EXPECT_TRUE(SameRing(RingOf(positive), {{50, 0}, {100, 0}, {100, 100}, {50, 100}})) << RingText(RingOf(positive));
    EXPECT_TRUE(SameRing(RingOf(negative), {{0, 0}, {50, 0}, {50, 100}, {0, 100}})) << RingText(RingOf(negative));
    // Within 1.0 of the plane: all of it on the positive side.
    TOK::SplitPolygonByPlane(NavPolygonOf(Square(0, 0, 100, 0.9f)), {0, 0, 0, 1, 0, 0, 0}, positive, negative);
    EXPECT_EQ(positive.Size(), 4u);
    // The outputs are reused from the split above, where this one had four corners, so a split
    // must also empty the side that gets nothing.
    EXPECT_EQ(negative.Size(), 0u);
    // A tilted square cut by a level plane.
    TOK::SplitPolygonByPlane(NavPolygonOf(kTilted, -1), {50, 0, 0, 1, 0, 0, 50}, positive, negative);
    // On this square z equals y, so the level z = 50 meets the two sloping sides at y = 50, and
    // both parts get the new corners (100, 50, 50) and (0, 50, 50).
    EXPECT_TRUE(SameRing(RingOf(positive), {{100, 50, 50}, {100, 100, 100}, {0, 100, 100}, {0, 50, 50}}))
        << RingText(RingOf(positive));
    EXPECT_TRUE(SameRing(RingOf(negative), {{0, 0, 0}, {100, 0, 0}, {100, 50, 50}, {0, 50, 50}}))
        << RingText(RingOf(negative));
    // The parts take over the kind of the polygon they were cut from.
    EXPECT_EQ(negative.m_iKind, -1);
}

TEST_F(PolygonOps, BoxCuts)
{
    NavPolygon square = NavPolygonOf(Square(0, 0, 100));
    NavPolygonList out;
    // Touching the box still cuts, along the box grown by 20.
    TOK::CutPolygonByBox(square, {100, 0, 0, 200, 100, 0}, out);
    ASSERT_EQ(out.size(), 2u);
    // The grown box spans x from 80 to 220 and y from -20 to 120, so only its side x = 80 crosses
    // the square. The part inside the box comes first, the rest after it.
    EXPECT_TRUE(SameRing(RingOf(out[0]), {{80, 0}, {100, 0}, {100, 100}, {80, 100}})) << RingText(RingOf(out[0]));
    EXPECT_TRUE(SameRing(RingOf(out[1]), {{0, 0}, {80, 0}, {80, 100}, {0, 100}})) << RingText(RingOf(out[1]));
    out.clear();
    // One unit of gap and nothing is cut, although the box grown by 20 would still reach the
    // square: whether they touch is decided with the box as given.
    TOK::CutPolygonByBox(square, {101, 0, 0, 200, 100, 0}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].m_vertices, square.m_vertices);
    NavPolygonList inner{square};
    // Here the list keeps only the part inside the box, cut along the box itself: 25 to 75,
    // without the 20 units of growth.
    TOK::CutPolygonsByBox(inner, {25, 25, 0, 75, 75, 0}, true);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_TRUE(SameRing(RingOf(inner[0]), Square(25, 25, 50))) << RingText(RingOf(inner[0]));
}

TEST_F(PolygonOps, HullDropsInnerAndCollinearPoints)
{
    // The points come in no order: (5, 5) is inside, (5, 0) and (0, 5) lie on sides, and the other
    // four are the hull.
    const NavPolygon points = NavPolygonOf({{5, 5}, {0, 10}, {10, 0}, {5, 0}, {10, 10}, {0, 0}, {0, 5}}, 4);
    NavPolygon hull;
    TOK::ConvexHull(points, hull);
    EXPECT_TRUE(SameRing(RingOf(hull), Square(0, 0, 10))) << RingText(RingOf(hull));
    EXPECT_EQ(hull.m_iKind, 4);
}

TEST_F(PolygonOps, OffsetCutsEveryCorner)
{
    NavPolygon grown;
    TOK::OffsetPolygon(NavPolygonOf(Square(0, 0, 100)), 10, grown);
    // Every corner turns into three points, so four corners give twelve.
    ASSERT_EQ(grown.Size(), 12u);
    const float c = 10 / std::sqrt(2.0f);
    // Around the corner (0, 0) the points are the corner moved out by 10 along the normal of each
    // side, and between them one 10 away on the diagonal, at about -7.07 in x and y.
    EXPECT_TRUE(SameRing({grown.Point(0), grown.Point(1), grown.Point(2)}, {{-10, 0}, {-c, -c}, {0, -10}}, 0.001f))
        << RingText(RingOf(grown));
    EXPECT_TRUE(IsConvexRing(RingOf(grown)));
    TOK::Nav().m_outlines = {NavPolygonOf(Square(0, 0, 100))};
    // The list version reads m_outlines and fills m_grownOutlines with one entry for each outline;
    // the result has to equal the single call exactly.
    TOK::OffsetPolygonList(10);
    ASSERT_EQ(TOK::Nav().m_grownOutlines.size(), 1u);
    EXPECT_EQ(TOK::Nav().m_grownOutlines[0].m_vertices, grown.m_vertices);
}

TEST_F(PolygonOps, RelationOfTouchingAndNestedPolygons)
{
    NavPolygon a = NavPolygonOf(Square(0, 0, 100)), corner = NavPolygonOf(Square(100, 100, 100));
    NavPolygon inner = NavPolygonOf(Square(20, 20, 10)), far = NavPolygonOf(Square(300, 0, 10));
    // The squares share just the point (100, 100), and that already counts as an overlap.
    EXPECT_EQ(TOK::PolygonRelation(a, corner), TOK::prOverlap);
    // The answer describes the second polygon as seen from the first, so swapping the arguments
    // turns a hole into inside.
    EXPECT_EQ(TOK::PolygonRelation(a, inner), TOK::prHole);
    EXPECT_EQ(TOK::PolygonRelation(inner, a), TOK::prInside);
    EXPECT_EQ(TOK::PolygonRelation(a, far), TOK::prApart);
}

TEST_F(PolygonOps, SubtractionInATiltedPlane)
{
    NavPolygon a = NavPolygonOf(kTilted, -1);
    NavPolygon hole = NavPolygonOf({{25, 25, 25}, {75, 25, 25}, {75, 75, 75}, {25, 75, 75}}, -1);
    NavPolygon level = NavPolygonOf(Square(25, 25, 50, 25), -1);
    EXPECT_TRUE(TOK::IsCoplanar(a, hole));
    // The level square at z = 25 meets the plane z = y only along y = 25.
    EXPECT_FALSE(TOK::IsCoplanar(a, level));
    NavPolygonList out;
    TOK::SubtractPolygon3D(a, hole, out);
    double area = 0;
    for (const NavPolygon& piece : out) {
        EXPECT_EQ(piece.m_iKind, -1);
        // Each corner of a piece, new ones included, must still lie on the plane z = y, within one
        // unit.
        for (uint32_t i = 0; i < piece.Size(); ++i)
            EXPECT_NEAR(piece.Point(i).z, piece.Point(i).y, 1.0f) << RingText(RingOf(piece));
        area += RingArea(RingOf(piece));
    }
    // The area is that of the outline in x and y: 100 x 100 less 50 x 50. Measured along the slope
    // it would be larger by the square root of 2.
    EXPECT_NEAR(area, 10000 - 2500, 50);
    out.clear();
    // A polygon in another plane takes nothing away, and the first one comes back whole.
    TOK::SubtractPolygon3D(a, level, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].m_vertices, a.m_vertices);
}

TEST_F(PolygonOps, CrossingOfTwoPolygonsInSpace)
{
    NavPolygon a = NavPolygonOf(kTilted, -1), level = NavPolygonOf(Square(-50, -50, 200, 50), -1);
    uint32_t start = 0, end = 0;
    ASSERT_TRUE(TOK::PolygonIntersection3D(a, level, start, end));
    // The results are vertex indices, which NavVertex turns into points. The level square reaches
    // past the tilted one on all sides, so the crossing ends at the sides of the tilted square.
    EXPECT_TRUE(SameRing({TOK::NavVertex(start), TOK::NavVertex(end)}, {{100, 50, 50}, {0, 50, 50}}))
        << RingText({TOK::NavVertex(start), TOK::NavVertex(end)});
    // The tilted square ends at z = 100, far below z = 500.
    NavPolygon above = NavPolygonOf(Square(-50, -50, 200, 500), -1);
    EXPECT_FALSE(TOK::PolygonIntersection3D(a, above, start, end));
}

TEST_F(PolygonOps, TiltTurnsAboutTheCrossingOfTheSegment)
{
    NavPolygon flat = NavPolygonOf(Square(0, 0, 100), -1);
    // The segment meets z = 0 at (100, 50, 0), so the square turns about the line x = 100. Its
    // corner (0, 0, 0) is 100 from that line and, at 45 degrees, lands at x = 100 - 70.7 and z =
    // 70.7, while (100, 0, 0) stays in place.
    const NavPolygon tilted = TOK::TiltPolygonBySegment(flat, {0, 50, 100}, {100, 50, 0});
    const float c = 100 / std::sqrt(2.0f);
    EXPECT_NEAR(tilted.Point(0).x, 100 - c, 0.01f);
    EXPECT_NEAR(tilted.Point(0).z, c, 0.01f);
    EXPECT_EQ(tilted.Point(1), (NavPoint{100, 0, 0}));
    // A segment parallel to the plane leaves a copy.
    EXPECT_EQ(TOK::TiltPolygonBySegment(flat, {0, 0, 10}, {10, 0, 10}).m_vertices, flat.m_vertices);
}

TEST_F(PolygonOps, UnfoldLaysATiltedSquareFlat)
{
    NavPolygon a = NavPolygonOf(kTilted, -1);
    const NavPolygon flat = TOK::TransformPolygon(a, TOK::Unfold(TOK::Nav().m_ground, a));
    for (uint32_t i = 0; i < flat.Size(); ++i)
        EXPECT_NEAR(flat.Point(i).z, 0.0f, 0.01f) << RingText(RingOf(flat));
    // Laying flat keeps lengths: the sloping side of 100 times the square root of 2 now counts in
    // full, so the area is about 14142 instead of 10000.
    EXPECT_NEAR(RingArea(RingOf(flat)), 100 * 100 * std::sqrt(2.0), 5);
    NavPolygon g1 = NavPolygonOf(Square(0, 0, 10), 3), g2 = NavPolygonOf(Square(0, 0, 10, 50), 4);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Both squares are level with kinds of 0 or more, and the result is the exact identity in
    // spite of the 50 units between them. With kind -1, as for the square below, the height is
    // taken out.
    const D3DXMATRIX m = TOK::Unfold(g1, g2);
    EXPECT_EQ(std::memcmp(&m, &identity, sizeof m), 0);
    NavPolygon high = NavPolygonOf(Square(0, 0, 10, 50), -1);
    EXPECT_NEAR(TOK::TransformPolygon(high, TOK::Unfold(g1, high)).Point(0).z, 0.0f, 0.001f);
    const NavPolygon raised = TOK::FlattenPolygon(a, 7);
    // Flattening sets z to 7 and keeps x and y; the square of kind 4 below is left at its own
    // height.
    EXPECT_EQ(raised.Point(2), (NavPoint{100, 100, 7}));
    EXPECT_EQ(TOK::FlattenPolygon(g2, 7).m_vertices, g2.m_vertices);
}

TEST_F(PolygonOps, PointsAgainstSurfaces)
{
    NavPolygon a = NavPolygonOf(kTilted, -1);
    EXPECT_TRUE(TOK::PointInPolygon3D(a, {50, 50, 50}));
    // This point lies in the plane z = y but past the side y = 100, so being in the plane is not
    // enough.
    EXPECT_FALSE(TOK::PointInPolygon3D(a, {50, 150, 150}));
    EXPECT_EQ(TOK::DistanceToPolygon(a, {50, 50, 50}), 0.0f);
    // The nearest point is (50, 0, 0) on the border, 10 away. The distance to the endless plane
    // would be only about 7.07.
    EXPECT_NEAR(TOK::DistanceToPolygon(a, {50, -10, 0}), 10.0f, 0.01f);
    NavPolygonList list{NavPolygonOf(Square(0, 0, 10)), NavPolygonOf(Square(50, 0, 10))}, found;
    // The box starts at x = 10, where the first square ends, so touching counts; the second square
    // starts at 50, past the box's end at 20.
    TOK::PolygonsInBox(list, {10, 0, 0, 20, 10, 0}, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].m_vertices, list[0].m_vertices);
    NavPolygon level = NavPolygonOf(Square(0, 0, 100, 0), -1);
    const NavPolygon projected = TOK::ProjectIntoPlane(level, a);
    EXPECT_TRUE(IsConvexRing(RingOf(projected))) << RingText(RingOf(projected));
}

TEST_F(PolygonOps, BorderWallsLeanOverTheirPolygon)
{
    // The same square near the origin and far from it: the lean must not depend on where it lies.
    for (float origin : {0.0f, 50000.0f}) {
        NavPolygonList list{NavPolygonOf(Square(origin, origin, 100), 2), NavPolygonOf(Square(origin + 100, origin, 100), 2)};
        NavPolygonList walls;
        TOK::BorderWalls(list, 10, walls);
        // Two squares have eight sides, and the shared one would count twice, which leaves six.
        ASSERT_EQ(walls.size(), 6u);  // the shared edge has no wall
        const NavPolygon both = NavPolygonOf({{origin, origin}, {origin + 200, origin}, {origin + 200, origin + 100},
                                              {origin, origin + 100}});
        for (const NavPolygon& wall : walls) {
            ASSERT_EQ(wall.Size(), 4u);
            EXPECT_EQ(wall.m_iKind, 2);
            // Corners 1 and 2 are the upper edge. A wall of height 10 leaning at 45 degrees rises
            // about 7.07 and moves inwards by as much, so the middle of that edge is above the two
            // squares.
            const NavPoint top = (wall.Point(1) + wall.Point(2)) * 0.5f;
            EXPECT_NEAR(top.z, 10 / std::sqrt(2.0f), 0.01f);
            EXPECT_TRUE(TOK::PointInConvexPolygon(both, top)) << RingText(RingOf(wall));
        }
    }
}

} // namespace
