// The sliding and sweeping queries over the mesh of a tiny flat realm (1800
// units a side), with a
// long wall as a mesh obstacle record.
#include <gtest/gtest.h>

#include "TOK/Path/pfCollisionGather.h"
#include "TOK/Path/pfEngineVars.h"
#include "TOK/Path/pfMeshMoveQueries.h"
#include "TOK/Path/pfNavGenerate.h"
#include "tests/TOK/Path/NavFixture.h"

namespace {

using TOK::NavPoint;

// Each query writes its results into the members, which the tests then read. m_positions starts
// with one dummy point, so a call that writes nothing leaves its size at 1.
class MeshMoveQueries : public NavFixture {
protected:
    void SetUp() override
    {
        NavFixture::SetUp();
        const std::vector<std::string> rows(9, ".........");
        TOK::GenerateRealmNavMeshes(Realm(rows), false);
    }
    void TearDown() override
    {
        // The switch is a global that one sweep test leaves at 0, so it is put back to 1 here for
        // the tests that follow.
        TOK::g_varFallFromEdges.Set(1);
        NavFixture::TearDown();
    }
    // The wall x = 1000, far longer than the map, heights -100 to 300.
    void AddWall()
    {
        TOK::NavMesh& mesh = TOK::GetNavMesh(0);
        mesh.m_obstacles.push_back({});
        // The wall runs from y = -2000 to 4000 while the mesh covers 0 to 1800, so no slide can
        // get round an end. Kind -2 comes back from the slide as kCollisionObstacleWall.
        mesh.m_obstacles.back().m_polygons = {NavPolygonOf(
            {{1000, -2000, -100}, {1000, 4000, -100}, {1000, 4000, 300}, {1000, -2000, 300}}, -2)};
    }
    int32_t Slide(const NavPoint& s, const NavPoint& m)
    {
        return TOK::SlideAlongMesh(s, m, m_e, m_nearby, m_positions, m_segments, m_hits);
    }
    bool Sweep(const NavPoint& s, const NavPoint& m)
    {
        return TOK::SweepAlongMesh(s, m, m_e, m_nearby, m_segments, m_second, m_hits);
    }
    NavPoint m_e;
    TOK::NavPolygonList m_nearby, m_hits;
    std::vector<NavPoint> m_positions{{-1, -1, -1}}, m_segments, m_second;
};

TEST_F(MeshMoveQueries, TooShortAMovementStaysAndTouchesNothing)
{
    EXPECT_EQ(Slide({400, 400, 0}, {0.00005f, 0, 0}), 0);
    EXPECT_EQ(m_e, (NavPoint{400, 400, 0}));
    EXPECT_EQ(m_positions.size(), 1u);
}

TEST_F(MeshMoveQueries, SlideFallsOntoTheTerrainFloor)
{
    // The floor is met after 100 of the 200 units. The rest points straight into it, so no slide
    // follows and m_segments stays empty.
    EXPECT_EQ(Slide({400, 500, 100}, {0, 0, -200}), TOK::kCollisionTerrainFloor);
    ExpectNearPoint(m_e, {400, 500, 0}, 0.01f);
    ASSERT_EQ(m_hits.size(), 1u);
    EXPECT_EQ(m_positions.size(), 2u);
    EXPECT_TRUE(m_segments.empty());
    EXPECT_FALSE(m_nearby.empty());
}

TEST_F(MeshMoveQueries, SlideAlongAWallItComesWithinReachOf)
{
    AddWall();
    // Of the 700 units of x, 300 bring the point to x = 400. The remaining 400 * sqrt(2), about
    // 566, is spent in full along y, not cut to its y part of 400.
    EXPECT_EQ(Slide({100, 800, 0}, {700, 700, 0}), TOK::kCollisionObstacleWall);
    // Stopped 600 short of the wall, then along it for the rest of the length.
    const float rest = 400.0f * std::sqrt(2.0f);
    ExpectNearPoint(m_e, {400, 1100 + rest, 0}, 0.1f);
    ASSERT_EQ(m_positions.size(), 3u);
    ExpectNearPoint(m_positions[1], {400, 1100, 0}, 0.1f);
    ASSERT_EQ(m_segments.size(), 2u);
    ExpectNearPoint(m_segments[1], {400, 1100 + rest, 0}, 0.1f);
    EXPECT_EQ(m_hits.size(), 1u);
}

TEST_F(MeshMoveQueries, SlideLeavingLessThanAUnitEndsAtTheContact)
{
    AddWall();
    // Contact comes after 300 units, which leaves 0.5. The wall is still reported, though nothing
    // is slid.
    EXPECT_EQ(Slide({100, 800, 0}, {300.5f, 0, 0}), TOK::kCollisionObstacleWall);
    ExpectNearPoint(m_e, {400, 800, 0}, 0.01f);
    EXPECT_TRUE(m_segments.empty());
    EXPECT_EQ(m_positions.size(), 2u);
}

TEST_F(MeshMoveQueries, SweepFromOffTheMeshStaysAtItsStart)
{
    EXPECT_TRUE(Sweep({-100, 800, 0}, {300, 0, 0}));
    EXPECT_EQ(m_e, (NavPoint{-100, 800, 0}));
    EXPECT_TRUE(m_second.empty());
}

TEST_F(MeshMoveQueries, SweepOverTheOpenEdgeFallsOnlyWhenAllowed)
{
    for (const int32_t fall : {1, 0}) {
        SCOPED_TRACE(fall);
        TOK::g_varFallFromEdges.Set(fall);
        // Both turns share one fixture, so the list is emptied for the checks below to concern
        // this turn alone.
        m_second.clear();
        // The movement aims at x = 2050, beyond the mesh. The result is true only for the turn
        // that may fall.
        EXPECT_EQ(Sweep({1550, 810, 0}, {500, 0, 0}), fall == 1);
        // Past the gathered terrain (to 1600) on the triangles across, and
        // settled or stopped over the mesh, never past its edge at 1800.
        EXPECT_GT(m_e.x, 1600.0f);
        EXPECT_LE(m_e.x, 1800.0f);
        EXPECT_NE(TOK::FindContainingPolygon(TOK::GetNavMesh(0), m_e), nullptr);
        EXPECT_FALSE(m_second.empty());
        EXPECT_EQ(m_second.size() % 2, 0u);
        if (fall == 0) { EXPECT_LT(m_e.x, 1800.0f); }
    }
}

TEST_F(MeshMoveQueries, SweepAcrossTheMeshEndsWhereTheMovementDoes)
{
    // False also covers a movement that simply arrives: 110 + 150 = 260. The sweep runs 1 unit
    // above the flat ground, hence z = 1 at both ends although the start was given at 0.
    EXPECT_FALSE(Sweep({110, 810, 0}, {150, 0, 0}));
    ExpectNearPoint(m_e, {260, 810, 1}, 0.5f);
    ASSERT_GE(m_segments.size(), 2u);
    EXPECT_EQ(m_segments.front(), (NavPoint{110, 810, 1}));
}

} // namespace
