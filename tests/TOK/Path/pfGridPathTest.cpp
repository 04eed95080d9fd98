// Stepping along a grid path, its points before and after the start,
// re-planning and collision with boxes.
#include <memory>
#include <vector>

#include "tests/TOK/TextRealm.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfGridPath.h"

#include <gtest/gtest.h>

namespace {

using BAS::Point;

// Tiles are 50 units wide, so this field of 16 by 8 open tiles covers x from 0 up to 800 and y
// from 0 up to 400.
const std::vector<std::string> kOpen = {"................", "................", "................", "................",
                                        "................", "................", "................", "................"};

// A path over chosen points (last first), made through the finder's empty
// shortcut so that it is listed like any other.
std::unique_ptr<TOK::CPath> PathOver(TextRealm& realm, const TOK::PathPoints& points, int32_t iStepLength = 100,
                                     bool bWaypoint = false)
{
    // Points are stored from the destination back to the start, so the last element is where the
    // walker stands. The list must hold at least one point, since back() on an empty vector is
    // undefined.
    const Point start = points.back();
    std::unique_ptr<TOK::CPath> pPath(
        dynamic_cast<TOK::CPath*>(realm.m_pFinder->FindPath(start, start, iStepLength, 1000, 10, 0)));
    // The real route goes in here, before the first step. Once the path has started, SetWaypoints
    // has no effect.
    pPath->SetWaypoints(points, bWaypoint);
    return pPath;
}

struct Step {
    TOK::PathState state;
    Point pos;
    int32_t iDuration;
};

// The outputs are filled with -7 beforehand, a value that differs from the invalid point, so a
// test can tell a call that wrote nothing from one that wrote an invalid result.
Step Next(TOK::IPath& path)
{
    Step step{TOK::pfNotStarted, {-7, -7, -7}, -7};
    step.state = path.GetNextPoint(step.pos, step.iDuration);
    return step;
}

// The last stretch is taken whole when it is at most one and a half step lengths, here 150. A
// route of 140 is one step, while 151 gives a step of 100 and one of 51. Durations scale with
// distance at 1000 per 100 units, so 140 takes 1400 and 51 takes 510.
TEST(GridPathStepping, FullStepsThenOneAndAHalfAsOne)
{
    TextRealm realm(kOpen);
    auto pPath = PathOver(realm, {{140, 0}, {0, 0}});
    Step s = Next(*pPath);
    EXPECT_EQ(s.state, TOK::pfInProgress);
    EXPECT_EQ(s.pos, Point(140, 0)) << "140 is within one and a half steps of 100";
    EXPECT_EQ(s.iDuration, 1400);
    // Arrival is reported by one further call after the last move. That call leaves position and
    // duration alone, so a caller must look at the state before using them.
    s = Next(*pPath);
    EXPECT_EQ(s.state, TOK::pfFinished);
    EXPECT_EQ(s.pos, Point(-7, -7, -7)) << "nothing written";
    EXPECT_EQ(s.iDuration, -7);
    EXPECT_EQ(pPath->GetState(), TOK::pfFinished);

    auto pLonger = PathOver(realm, {{151, 0}, {0, 0}});
    EXPECT_EQ(Next(*pLonger).pos, Point(100, 0));
    s = Next(*pLonger);
    EXPECT_EQ(s.pos, Point(151, 0));
    EXPECT_EQ(s.iDuration, 510);
}

TEST(GridPathStepping, DurationsFollowTheDistanceCovered)
{
    TextRealm realm(kOpen);
    auto pPath = PathOver(realm, {{300, 400, 50}, {0, 0, 10}}, 70);
    // 500 away: steps of 70 scaled per component: (42, 56), length 70.
    Step s = Next(*pPath);
    // 300 * 70 / 500 is 42 and 400 * 70 / 500 is 56. The height difference of 40 between the ends
    // does not enter the distance.
    EXPECT_EQ(s.pos, Point(42, 56));
    EXPECT_EQ(s.iDuration, 1000);
    EXPECT_EQ(pPath->GetStart(), Point(42, 56));
    // Starts at 1 because the first step was taken above. The loop does not count the call that
    // reports the finish.
    int32_t iSteps = 1;
    while (Next(*pPath).state == TOK::pfInProgress)
        ++iSteps;
    EXPECT_EQ(iSteps, 7) << "six of 70 reach 420, the last 80 is one step";
    EXPECT_EQ(pPath->GetDestination(), Point(300, 400, 50));
}

// A step length of 0 does not stop the finder from planning. The failure shows up when the path is
// stepped, again with the outputs untouched.
TEST(GridPathStepping, StepLengthWithoutExtentFailsEachStep)
{
    TextRealm realm(kOpen);
    TOK::IPath* pRaw = realm.m_pFinder->FindPath({25, 25}, {700, 300}, 0, 1000, 10, 0);
    ASSERT_NE(pRaw, nullptr) << "the route is still found";
    std::unique_ptr<TOK::IPath> pPath(pRaw);
    Step s = Next(*pPath);
    EXPECT_EQ(s.state, TOK::pfFailed);
    EXPECT_EQ(s.pos, Point(-7, -7, -7));
    EXPECT_EQ(s.iDuration, -7);
}

TEST(GridPathPoints, CountedFromTheWalkerBeforeAndAfterTheStart)
{
    TextRealm realm(kOpen);
    auto pPath = PathOver(realm, {{400, 0}, {300, 0}, {0, 0}});
    EXPECT_EQ(pPath->GetNumPoints(), 3);
    EXPECT_EQ(pPath->GetPoint(0), Point(0, 0));
    EXPECT_EQ(pPath->GetPoint(2), Point(400, 0));
    EXPECT_EQ(pPath->GetPoint(3), TOK::kInvalidPathPoint);
    EXPECT_EQ(pPath->GetPoint(-1), TOK::kInvalidPathPoint);
    EXPECT_EQ(pPath->GetFinalPoint(), Point(400, 0));
    // The walker now stands at (100, 0), which is not counted. Index 0 has become the target it is
    // heading for, (300, 0), so the same index means something else before and after the start.
    Next(*pPath);
    EXPECT_EQ(pPath->GetNumPoints(), 2) << "target plus one stored point";
    EXPECT_EQ(pPath->GetPoint(0), Point(300, 0));
    EXPECT_EQ(pPath->GetPoint(1), Point(400, 0));
    EXPECT_EQ(pPath->GetPoint(2), TOK::kInvalidPathPoint);
    // After the start the waypoints are frozen.
    TOK::PathPoints points{{1, 1}};
    // Set to the opposite of the path's own flag, with a dummy point in the list, so that a write
    // by GetWaypoints would show in either one.
    bool bWaypoint = true;
    pPath->GetWaypoints(points, bWaypoint);
    pPath->SetWaypoints({{5, 5}}, true);
    EXPECT_EQ(points, (TOK::PathPoints{{1, 1}}));
    EXPECT_TRUE(bWaypoint);
    EXPECT_FALSE(pPath->IsWaypointPath());
}

TEST(GridPathReplan, AWaypointPathRePlansWhenItsPointsRunOut)
{
    TextRealm realm(kOpen);
    // Limits each plan for class 0 to one tile, which makes the finder return a waypoint path that
    // has to be extended on the way. The step of 50 equals the tile width, so each step lands on a
    // tile centre.
    realm.m_settings.m_aClasses[0].m_iDepth = 1;
    TOK::IPath* pRaw = realm.m_pFinder->FindPath({25, 25}, {325, 25}, 50, 1000, 10, 0);
    std::unique_ptr<TOK::IPath> pPath(pRaw);
    ASSERT_TRUE(pPath->IsWaypointPath());
    std::vector<int32_t> xs;
    for (Step s = Next(*pPath); s.state == TOK::pfInProgress; s = Next(*pPath))
        xs.push_back(s.pos.x);
    // One tile per plan: each re-plan leads to the next tile's centre.
    EXPECT_EQ(xs, (std::vector<int32_t>{75, 125, 175, 225, 275, 325}));
    EXPECT_EQ(pPath->GetState(), TOK::pfFinished);
    EXPECT_EQ(realm.m_pFinder->GetLivePaths().size(), 1u) << "re-plans leave no path behind";
}

TEST(GridPathReplan, AnAbortedPathWithNoRouteLeftFails)
{
    TextRealm realm(kOpen);
    std::unique_ptr<TOK::IPath> pPath(realm.m_pFinder->FindPath({25, 25}, {725, 25}, 100, 1000, 10, 0));
    Step s = Next(*pPath);
    EXPECT_EQ(s.pos, Point(125, 25));
    // Blocking column 10 in each of the 8 rows cuts the walker in tile 2 off from its destination
    // in tile 14.
    for (int32_t y = 0; y < 8; ++y)
        realm.m_terrain.SetPassBits(10, y, TOK::kPassBlocked);
    for (int32_t x = 0; x < 16; ++x)
        realm.m_terrain.SetPassBits(x, 3, TOK::kPassBlocked);
    realm.m_settings.m_aClasses[0].m_iDepth = 0;
    // The box spans the blocked column, x 500 to 550, which the route to x 725 has to cross. This
    // aborts the path, so the next step must re-plan and finds no way through.
    realm.m_pFinder->InvalidateBox({{500, 0}, {550, 400}});
    EXPECT_EQ(Next(*pPath).state, TOK::pfFailed);
    // Failure is lasting: a second call does not try its luck again with a different answer.
    EXPECT_EQ(Next(*pPath).state, TOK::pfFailed);
    EXPECT_EQ(pPath->GetState(), TOK::pfFailed);
}

TEST(GridPathCollision, WorldSizedBoxesAndSegmentsInRouteOrder)
{
    TextRealm realm(kOpen);
    // Legs this long make squared distances overflow 32 bits: 400000 squared is 160000000000.
    auto pPath = PathOver(realm, {{400000, 300000}, {400000, 0}, {0, 0}});
    const BAS::Box secondLeg{{399000, 100000}, {401000, 101000}};
    EXPECT_FALSE(pPath->CheckCollision(secondLeg)) << "before the start the bounds are the empty ones made with it";
    // The first step moves the walker to (100, 0) and brings the bounds up to date, which the
    // checks below depend on. The box ending at x 50 is then behind it, while the one from x 200
    // to 210 lies on the leg ahead.
    Next(*pPath);
    EXPECT_TRUE(pPath->CheckCollision(secondLeg));
    EXPECT_FALSE(pPath->CheckCollision({{100000, 100000}, {300000, 200000}})) << "between the legs";
    EXPECT_TRUE(pPath->CheckCollision({{200, -10}, {210, 10}})) << "current to target";
    EXPECT_FALSE(pPath->CheckCollision({{0, -10}, {50, 10}})) << "behind the walker";
    EXPECT_FALSE(pPath->CheckCollision({{500000, 0}, {600000, 10}})) << "outside the bounds";
}

} // namespace
