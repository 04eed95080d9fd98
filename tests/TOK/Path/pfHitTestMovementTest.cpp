// One movement against hand-made collision polygons over a tiny generated mesh.
#include <gtest/gtest.h>

#include "TOK/Path/pfCollisionGather.h"
#include "TOK/Path/pfHitTestMovement.h"
#include "TOK/Path/pfNavGenerate.h"
#include "tests/TOK/Path/NavFixture.h"

namespace {

using TOK::NavPlane;
using TOK::NavPoint;
using TOK::NavPolygon;

void ExpectNear(const NavPoint& a, const NavPoint& b, float tol = 0.05f) { ExpectNearPoint(a, b, tol); }

NavPolygon Floor(float x0, float z, int32_t iKind = TOK::kCollisionTerrainFloor)
{
    return NavPolygonOf({{x0, 0, z}, {x0 + 800, 0, z}, {x0 + 800, 800, z}, {x0, 800, z}}, iKind);
}

// The wall x = 400 from y 0 to 800, heights -100 to 300.
NavPolygon Wall(int32_t iKind = TOK::kCollisionObstacleWall)
{
    return NavPolygonOf({{400, 0, -100}, {400, 800, -100}, {400, 800, 300}, {400, 0, 300}}, iKind);
}

class HitTestMovement : public NavFixture {
protected:
    void SetUp() override
    {
        NavFixture::SetUp();
        TOK::GenerateRealmNavMeshes(Realm({".....", ".....", ".....", ".....", "....."}), false);
    }
    int32_t Hit(const NavPoint& s, const NavPoint& m, TOK::NavPolygonList polygons, bool bSkipFloors = false,
                bool bNotFirst = false)
    {
        m_plane = {};
        return TOK::HitTestMovement(TOK::GetNavMesh(0), s, m, bNotFirst, m_e, m_plane, polygons, bSkipFloors);
    }
    NavPoint m_e;
    NavPlane m_plane;
};

TEST_F(HitTestMovement, FloorStopsAMovementCrossingItDownwardsOverTheMesh)
{
    EXPECT_EQ(Hit({100, 100, 50}, {0, 0, -100}, {Floor(0, 0)}), 0);
    ExpectNear(m_e, {100, 100, 0});
    EXPECT_EQ(m_plane.nz, 1.0f);
    // Skipped floors, a floor facing along the movement, one too far, one off the mesh.
    const struct {
        NavPoint s, m;
        NavPolygon floor;
        bool bSkip;
    } passes[] = {{{100, 100, 50}, {0, 0, -100}, Floor(0, 0), true},
                  {{100, 100, -50}, {0, 0, 100}, Floor(0, 0), false},
                  {{100, 100, 50}, {0, 0, -40}, Floor(0, 0), false},
                  {{2100, 100, 50}, {0, 0, -100}, Floor(2000, 0), false}};
    for (const auto& c : passes) {
        EXPECT_EQ(Hit(c.s, c.m, {c.floor}, c.bSkip), -1);
        ExpectNear(m_e, c.s + c.m);
        EXPECT_EQ(m_plane.d, 0.0f);  // untouched without a stop
    }
}

TEST_F(HitTestMovement, NearestStopWinsAndTheEarlierOfEqualOnes)
{
    EXPECT_EQ(Hit({100, 100, 50}, {0, 0, -100}, {Floor(0, -20), Floor(0, 0), Floor(0, 0, 3)}), 1);
    ExpectNear(m_e, {100, 100, 0});
    EXPECT_EQ(Hit({100, 100, 50}, {0, 0, -100}, {Wall(), Floor(0, 0, 3), Floor(0, 0)}), 1);
}

TEST_F(HitTestMovement, WallWithinReachAtTheStartStopsAnApproachThere)
{
    EXPECT_EQ(Hit({100, 400, 0}, {100, 0, 0}, {Floor(0, -50), Wall()}), 1);
    EXPECT_EQ(m_e, (NavPoint{100, 400, 0}));
    EXPECT_NEAR(std::fabs(m_plane.nx), 1.0f, 1e-5f);
    // Moving away it lets go.
    EXPECT_EQ(Hit({100, 400, 0}, {-100, 0, 0}, {Wall()}), -1);
    ExpectNear(m_e, {0, 400, 0});
}

TEST_F(HitTestMovement, WallStopsAMovementAtItsReach)
{
    EXPECT_EQ(Hit({-500, 400, 0}, {600, 0, 0}, {Wall(TOK::kCollisionTerrainWall)}), 0);
    ExpectNear(m_e, {-200, 400, 0});
    // Along the wall out of reach nothing stops it.
    EXPECT_EQ(Hit({-300, 100, 0}, {0, 600, 0}, {Wall()}), -1);
}

TEST_F(HitTestMovement, WallStopsADescendingMovementAtItsReach)
{
    // The trace on the wall changes height; the stop is where the movement comes 600 near.
    EXPECT_EQ(Hit({-500, 400, 200}, {600, 0, -100}, {Wall()}), 0);
    ExpectNear(m_e, {-200, 400, 150});
    EXPECT_NEAR(std::fabs(m_plane.nx), 1.0f, 1e-5f);
}

TEST_F(HitTestMovement, LevelWallStopsARisingMovementJustBelowIt)
{
    const NavPolygon ceiling = NavPolygonOf({{0, 0, 200}, {800, 0, 200}, {800, 800, 200}, {0, 800, 200}},
                                            TOK::kCollisionObstacleWall);
    EXPECT_EQ(Hit({100, 100, 0}, {0, 0, 300}, {ceiling}), 0);
    ExpectNear(m_e, {100, 100, 199.99f}, 0.001f);
    // Touching it at the start.
    EXPECT_EQ(Hit({100, 100, 200.005f}, {0, 0, -50}, {ceiling}), 0);
    EXPECT_EQ(m_e, (NavPoint{100, 100, 200.005f}));
    // A level movement never meets a level wall.
    EXPECT_EQ(Hit({100, 100, 199}, {100, 0, 0}, {ceiling}), -1);
}

} // namespace
