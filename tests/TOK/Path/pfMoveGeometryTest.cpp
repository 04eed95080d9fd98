// The movement queries' small operations and the gathering of collision
// polygons on tiny text-drawn realms.
#include <gtest/gtest.h>

#include "TOK/Path/pfCollisionGather.h"
#include "TOK/Path/pfMoveGeometry.h"
#include "TOK/Path/pfNavGeometry.h"
#include "tests/TOK/Path/NavFixture.h"

namespace {

using TOK::NavPlane;
using TOK::NavPoint;
using TOK::NavPolygon;

void ExpectNear(const NavPoint& a, const NavPoint& b, float tol = 0.01f) { ExpectNearPoint(a, b, tol); }

NavPlane Ground(float z = 0) { return TOK::PlaneFromPoints({0, 0, z}, {1, 0, z}, {0, 1, z}); }

using MoveGeometry = NavFixture;

TEST_F(MoveGeometry, SlideKeepsThePartAlongThePlaneFromEitherSide)
{
    ExpectNear(TOK::SlideVector({3, 0, -4}, {0, 0, 0}, Ground(), 10), {10, 0, 0});
    // From below the plane is turned around; the slide still lies in it.
    const NavPoint v = TOK::SlideVector({3, 4, 12}, {0, 0, -5}, Ground(), 5);
    ExpectNear(v, {3, 4, 0});
    EXPECT_LE(v.z, 0.0f);
    // Straight into the plane leaves nothing to slide.
    ExpectNear(TOK::SlideVector({0, 0, -5}, {0, 0, 1}, Ground(), 7), {0, 0, 0});
}

TEST_F(MoveGeometry, SlideNeverPointsIntoThePlane)
{
    const NavPlane slope = TOK::PlaneFromPoints({0, 0, 0}, {1, 0, 0.3f}, {0, 1, 0.7f});
    const NavPoint above{10, 10, 100};
    const NavPoint v = TOK::SlideVector({-1, 2, -9}, above, slope, 250);
    NavPoint n = slope.Normal();
    if (TOK::Dot(n, above) < slope.d) n = n * -1.0f;
    EXPECT_GE(TOK::Dot(n, v), 0.0f);
    EXPECT_NEAR(TOK::Length(v), 250.0f, 0.1f);
}

TEST_F(MoveGeometry, FloorNearestInHeightThatHoldsThePoint)
{
    TOK::NavPolygonList list{NavPolygonOf({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, 0),
                             NavPolygonOf({{0, 0, 300}, {100, 0, 300}, {100, 100, 300}, {0, 100, 300}}, 4),
                             NavPolygonOf({{0, 0, 210}, {100, 0, 210}, {100, 100, 210}, {0, 100, 210}}, -1),
                             NavPolygonOf({{200, 0, 200}, {300, 0, 200}, {300, 100, 200}, {200, 100, 200}}, 4)};
    NavPolygon floor;
    NavPoint x;
    ASSERT_TRUE(TOK::FindFloorAtPoint(list, {50, 50, 200}, floor, x));
    EXPECT_EQ(floor.m_iKind, 4);  // the surface at 210 is no floor
    ExpectNear(x, {50, 50, 300});
    ASSERT_TRUE(TOK::FindFloorAtPoint(list, {50, 50, 100}, floor, x));
    EXPECT_EQ(floor.m_iKind, 0);
    EXPECT_FALSE(TOK::FindFloorAtPoint(list, {150, 50, 100}, floor, x));
}

TEST_F(MoveGeometry, FarthestEdgeCrossing)
{
    const NavPolygon square = NavPolygonOf({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    struct Case {
        NavPoint d, p;
        int32_t edge;
        NavPoint x;
    };
    const Case cases[] = {
        {{10, 0, 5}, {50, 50, 0}, 1, {100, 50, 25}},      // the height follows the ray
        {{1, 1, 0}, {50, 50, 7}, 2, {100, 100, 7}},       // through a corner: the later edge
        {{0, -1, 0}, {50, 50, 0}, 0, {50, 0, 0}},
        {{1, 0, 0}, {-50, 50, 0}, 1, {100, 50, 0}},       // from outside, the far side
        {{-1, 0, 0}, {-50, 50, 0}, -1, {}},               // pointing away
    };
    for (const Case& c : cases) {
        NavPoint x;
        EXPECT_EQ(TOK::FarthestEdgeCrossing(c.d, square, c.p, x), c.edge);
        if (c.edge >= 0) ExpectNear(x, c.x);
    }
}

TEST_F(MoveGeometry, CreaseTurnsAlongTheMovement)
{
    const NavPlane wall = TOK::PlaneFromPoints({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    ExpectNear(TOK::CreaseDirection(wall, Ground(), {0.2f, 1, 0}, 30), {0, 30, 0});
    ExpectNear(TOK::CreaseDirection(wall, Ground(), {0.2f, -1, 0}, 30), {0, -30, 0});
}

TEST_F(MoveGeometry, LevelLineOfAPlane)
{
    // Vertical x + y = 100, an x-facing slope, a y-facing one, and a plane
    // whose level line passes through the origin.
    const NavPlane diagonal = TOK::PlaneFromPoints({100, 0, 0}, {0, 100, 0}, {100, 0, 1});
    ExpectNear(TOK::ProjectOntoPlaneAtHeight(diagonal, {0, 0, 5}), {50, 50, 5});
    const NavPlane facingX = TOK::PlaneFromPoints({0, 0, 0}, {0, 1, 0}, {1, 0, 1});
    ExpectNear(TOK::ProjectOntoPlaneAtHeight(facingX, {3, 40, 20}), {20, 40, 20});
    const NavPlane facingY = TOK::PlaneFromPoints({0, 0, 0}, {0, 1, 2}, {1, 0, 0});
    ExpectNear(TOK::ProjectOntoPlaneAtHeight(facingY, {7, 0, 20}), {7, 10, 20});
    const NavPlane throughOrigin = TOK::PlaneFromPoints({0, 0, 0}, {1, -1, 0}, {0, 0, 1});
    ExpectNear(TOK::ProjectOntoPlaneAtHeight(throughOrigin, {10, 0, 3}), {5, -5, 3});
}

class CollisionGather : public NavFixture {
protected:
    // Cell 0 flat at 0, cell 1 rising to 900 at its far side: steep.
    void SetUp() override
    {
        NavFixture::SetUp();
        Realm({"....9", "....9", "....9"});
    }
    TOK::NavPolygonList Gather(const TOK::NavBounds& box, bool bFlat)
    {
        TOK::NavPolygonList out{NavPolygon(7)};
        TOK::GatherCollisionPolygons(box, out, bFlat);
        return out;
    }
};

TEST_F(CollisionGather, EightTrianglesACellAndWallsHangingFromTheFloorBesideSteepGround)
{
    const TOK::NavPolygonList out = Gather({0, 0, -10, 800, 400, 1000}, false);
    ASSERT_EQ(out.size(), 20u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(out[i].m_iKind, TOK::kCollisionTerrainFloor);
    for (size_t i = 8; i < 20; ++i)
        EXPECT_EQ(out[i].m_iKind, TOK::kCollisionTerrainWall);
    // T1 of cell 0 runs (200,0) (400,0) (400,200).
    EXPECT_EQ(CornersOf(out[1]), (std::vector<NavPoint>{{200, 0, 0}, {400, 0, 0}, {400, 200, 0}}));
    // The hanging walls stand on the border x = 400, from the floor's edge down 2000.
    for (size_t i = 16; i < 20; ++i)
        for (const NavPoint& p : CornersOf(out[i])) {
            EXPECT_EQ(p.x, 400.0f);
            EXPECT_TRUE(p.z == 0.0f || p.z == -2000.0f);
        }
    EXPECT_EQ(CornersOf(out[16]), (std::vector<NavPoint>{{400, 0, 0}, {400, 200, 0}, {400, 0, -2000}}));
}

TEST_F(CollisionGather, FlatGatheringIgnoresHeightsButWallsStillNeedThem)
{
    EXPECT_EQ(Gather({0, 0, 500, 800, 400, 600}, true).size(), 16u);
    const TOK::NavPolygonList raised = Gather({0, 0, 500, 800, 400, 600}, false);
    for (const NavPolygon& p : raised)
        EXPECT_EQ(p.m_iKind, TOK::kCollisionTerrainWall);
    EXPECT_FALSE(raised.empty());
    EXPECT_LT(raised.size(), 8u);
}

TEST_F(CollisionGather, OutsideTheGridOrWithoutARealmNothing)
{
    EXPECT_TRUE(Gather({900, 0, -10, 2000, 400, 1000}, false).empty());
    // Only the cell whose nine samples lie in the grid: one row of two cells.
    EXPECT_EQ(Gather({0, 0, -10, 5000, 5000, 1000}, false).size(), 20u);
    TOK::g_pGameSession = nullptr;
    EXPECT_TRUE(Gather({0, 0, -10, 800, 400, 1000}, false).empty());
}

TEST_F(CollisionGather, AlongMovementAddsObstacleFloorsAndWallsNearTheMovement)
{
    TOK::NavGlobals& nav = TOK::Nav();
    TOK::NavMesh& mesh = TOK::GetNavMesh(0);
    nav.m_obstacles.push_back({});
    nav.m_obstacles.back().m_polygons = {NavPolygonOf({{100, 100, 50}, {150, 100, 50}, {150, 150, 50}}, -1),
                                         NavPolygonOf({{5000, 100, 50}, {5050, 100, 50}, {5050, 150, 50}}, -1)};
    mesh.m_obstacles.push_back({});
    mesh.m_obstacles.back().m_polygons = {NavPolygonOf({{300, 300, 0}, {320, 300, 0}, {320, 320, 0}}, -2)};
    mesh.m_obstacles.push_back({});
    mesh.m_obstacles.back().m_polygons = {NavPolygonOf({{3000, 300, 0}, {3020, 300, 0}, {3020, 320, 0}}, -2)};
    TOK::NavPolygonList out;
    // The margin reaches from x = 700 back to 97; the walls meet the box at height 0.
    TOK::GatherAlongMovement({700, 100, 0}, {700, 150, 0}, mesh, out, true);
    ASSERT_EQ(out.size(), 22u);  // 16 triangles, 4 walls, the near obstacle of each list
    EXPECT_EQ(out[20].m_iKind, TOK::kCollisionObstacleFloor);
    EXPECT_EQ(CornersOf(out[20]).front(), (NavPoint{100, 100, 50}));
    EXPECT_EQ(out[21].m_iKind, TOK::kCollisionObstacleWall);
    EXPECT_TRUE(mesh.m_obstacles.front().m_bounds.IsValid());  // recomputed from its polygons
}

} // namespace
