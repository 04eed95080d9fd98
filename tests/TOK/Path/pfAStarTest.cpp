// The grid A* finder on tiny realms drawn as text. Routes are the stored
// points of the new path, last first: the destination, the corners, the start.
#include <memory>
#include <vector>

#include "tests/TOK/TextRealm.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfGridPath.h"

#include <gtest/gtest.h>

namespace {

using BAS::Point;
using Route = std::vector<Point>;

const std::vector<std::string> kOpen8 = {"........", "........", "........", "........",
                                         "........", "........", "........", "........"};

// The centre of a tile, as the route's corners are.
Point C(int32_t x, int32_t y) { return {x * 50 + 25, y * 50 + 25}; }

struct Found {
    std::unique_ptr<TOK::CPath> pPath;
    Route route;
    bool bWaypoint = false;
};

Found Find(TextRealm& realm, const Point& start, const std::vector<Point>& dests, int32_t iClass = 0)
{
    Found found;
    TOK::IPath* pPath = realm.m_pFinder->FindPath(start, dests.data(), dests.data() + dests.size(), 100, 1000, 20, iClass);
    found.pPath.reset(dynamic_cast<TOK::CPath*>(pPath));
    if (pPath) {
        EXPECT_NE(found.pPath, nullptr);
        found.pPath->GetWaypoints(found.route, found.bWaypoint);
    }
    return found;
}

TEST(AStarFindPath, RefusesWhatCannotStart)
{
    TextRealm realm(kOpen8);
    EXPECT_EQ(Find(realm, {-1, 10}, {C(5, 5)}).pPath, nullptr) << "start outside the realm";
    EXPECT_EQ(Find(realm, {400, 10}, {C(5, 5)}).pPath, nullptr) << "x at the realm's width";
    EXPECT_EQ(Find(realm, C(1, 1), {}).pPath, nullptr) << "no destination";
    EXPECT_EQ(Find(realm, C(1, 1), {{-5, 5}, {5, 400}}).pPath, nullptr) << "every destination outside";
    EXPECT_EQ(Find(realm, C(1, 1), {C(5, 5)}, 7).pPath, nullptr) << "no such class";
    EXPECT_EQ(Find(realm, C(1, 1), {C(5, 5)}, -1).pPath, nullptr);
    TextRealm walled({"####", "####", "####", "####"});
    EXPECT_EQ(Find(walled, C(1, 1), {C(2, 2)}).pPath, nullptr) << "no passable start tile";
}

TEST(AStarFindPath, DestinationInTheStartTileNeedsNoSearch)
{
    TextRealm realm(kOpen8);
    realm.m_settings.m_aClasses[0].m_iDepth = 0;
    Found found = Find(realm, {110, 120, 40}, {{5, 5}, {140, 101, 9}, {120, 130}});
    ASSERT_NE(found.pPath, nullptr);
    EXPECT_EQ(found.route, (Route{{140, 101, 9}, {110, 120, 40}}));
    EXPECT_FALSE(found.bWaypoint);
    Found same = Find(realm, {110, 120, 40}, {{110, 120, 3}});
    EXPECT_EQ(same.route, (Route{{110, 120, 40}})) << "same x and y: the start alone";
    EXPECT_EQ(realm.m_pFinder->GetLivePaths().size(), 2u);
}

TEST(AStarFindPath, OpenGroundStraightensToGoalAndStart)
{
    TextRealm realm(kOpen8);
    Found found = Find(realm, {30, 40}, {{390, 310, 7}});
    EXPECT_EQ(found.route, (Route{{390, 310, 7}, {30, 40}}));
    EXPECT_FALSE(found.bWaypoint);
    EXPECT_EQ(found.pPath->GetState(), TOK::pfNotStarted);
}

TEST(AStarFindPath, DepthZeroFindsNothingAndDepthOneTakesOneStep)
{
    TextRealm realm(kOpen8);
    realm.m_settings.m_aClasses[0].m_iDepth = 0;
    EXPECT_EQ(Find(realm, C(2, 2), {C(6, 2)}).pPath, nullptr);
    realm.m_settings.m_aClasses[0].m_iDepth = 1;
    // The start's neighbours up, right, down, left: only the right one is
    // nearer the goal; the route leads there and re-plans.
    Found found = Find(realm, C(2, 2), {C(6, 2)});
    EXPECT_EQ(found.route, (Route{C(3, 2), C(2, 2)}));
    EXPECT_TRUE(found.bWaypoint);
    // Toward (2, 6) both down and ... only down is nearer.
    EXPECT_EQ(Find(realm, C(2, 2), {C(2, 6)}).route, (Route{C(2, 3), C(2, 2)}));
    // Nothing nearer than the start when the nearer neighbours are blocked.
    TextRealm boxed({"........", "..#.....", ".#.#....", "..#.....", "........", "........", "........", "........"});
    boxed.m_settings.m_aClasses[0].m_iDepth = 1;
    EXPECT_EQ(Find(boxed, C(2, 2), {C(6, 2)}).pPath, nullptr);
}

TEST(AStarFindPath, BlockedDestinationMovesToTheNearestTileWithinFifty)
{
    TextRealm realm({"........", "........", "........", "........", "........", ".....###", ".....###", ".....###"});
    Found found = Find(realm, C(0, 0), {C(7, 7)});
    // (7, 7) is blocked: its ring gives (6, 6) first ... blocked, then the
    // second ring from (5, 5): (5, 5) is open. The route's end keeps the
    // destination in front of that tile's centre.
    EXPECT_EQ(found.route, (Route{C(7, 7), C(4, 4), C(0, 0)}));
}

TEST(AStarFindPath, DestinationsFarFromAnyPassableTileAreIgnored)
{
    // A realm of 256 x 8 cells: the destination lies 51 tiles beyond the
    // last open column.
    std::vector<std::string> rows(8, std::string(4, '.') + std::string(252, '#'));
    TextRealm realm(rows);
    EXPECT_EQ(Find(realm, C(0, 0), {C(3 + 51, 2)}).pPath, nullptr);
    Found near = Find(realm, C(0, 0), {C(3 + 50, 2)});
    ASSERT_NE(near.pPath, nullptr);
    EXPECT_EQ(near.route.front(), C(53, 2)) << "the destination itself ends the route";
}

TEST(AStarFindPath, InvalidGoalTileIsRefusedNearTheOrigin)
{
    // The rings from (0, 0) end at distance 3 in an 8-cell realm and meet no
    // open tile; the invalid tile they give lies next to (0, 0) and must not
    // count as a goal within reach.
    TextRealm realm({"####....", "####....", "####....", "####....", "........", "........", "........", "........"});
    EXPECT_EQ(Find(realm, C(7, 7), {{10, 10}}).pPath, nullptr);
    Found moved = Find(realm, C(7, 7), {{160, 10}});
    ASSERT_NE(moved.pPath, nullptr) << "(3, 0) is blocked, (4, 0) is in its first ring";
    EXPECT_EQ(moved.route.front(), Point(160, 10));
}

TEST(AStarFindPath, TwoGoalsHeadForTheirMeanAndStopAtTheFirstReached)
{
    TextRealm realm(kOpen8);
    const Point near{210, 60}, far{60, 360};
    Found found = Find(realm, C(1, 1), {far, near});
    EXPECT_EQ(found.route.front(), near);
    EXPECT_FALSE(found.bWaypoint);
    // A later destination with the same goal tile replaces the earlier one.
    Found replaced = Find(realm, C(1, 1), {{360, 360}, {370, 380}});
    EXPECT_EQ(replaced.route.front(), Point(370, 380));
}

TEST(AStarFindPath, WallWithOneGap)
{
    TextRealm realm({"........", "........", "........", "####.###", "........", "........", "........", "........"});
    Found found = Find(realm, C(0, 0), {C(0, 7)});
    // The gap sees both ends: (0, 7) along the diagonal through (2, 5), the
    // start along the line through (3, 2), (2, 1) and (1, 1).
    EXPECT_EQ(found.route, (Route{C(0, 7), C(4, 3), C(0, 0)}));
}

TEST(AStarFindPath, TwoSymmetricGapsTakeTheRightOneByTheTieRules)
{
    TextRealm realm({"........", "#.###.##", "........", "........"});
    // From (3, 0) to (3, 2), gaps at x 1 and 5, both two tiles aside. Worked
    // through by hand: (4, 0) is pushed before (2, 0) and both have f 4, so
    // (4, 0) pops first; (5, 0) and (1, 0) follow at f 6 in that order, and the
    // gap (5, 1), pushed before (1, 1), leads on to (5, 2) and (4, 2), whose
    // neighbour (3, 2) is the goal. Walked back: (3,2) (4,2) (5,2) (5,1)
    // (5,0) (4,0) (3,0). Straightening keeps (4, 2), since the line from the
    // goal to (5, 1) crosses (4, 1), and (5, 1), which sees the start.
    Found found = Find(realm, C(3, 0), {C(3, 2)});
    EXPECT_EQ(found.route, (Route{C(3, 2), C(4, 2), C(5, 1), C(3, 0)}));
    EXPECT_FALSE(found.bWaypoint);
}

TEST(AStarFindPath, DiagonalPastOneObstacle)
{
    TextRealm realm({"....", ".#..", "....", "...."});
    // From (0, 0) to (2, 2) past the blocked (1, 1), worked through by hand:
    // right (1, 0) is tried before down (0, 1), both f 4, so the search runs
    // along the top row and down column 2; the walk back is (2,2) (2,1) (2,0)
    // (1,0) (0,0). The goal's diagonal to the start meets (1, 1); the anchor
    // slides to (2, 1), which sees the start past the obstacle's corner.
    Found found = Find(realm, C(0, 0), {C(2, 2)});
    EXPECT_EQ(found.route, (Route{C(2, 2), C(2, 1), C(0, 0)}));
}

TEST(AStarFindPath, UnreachableGoalLeadsToTheBestTileAsAWaypointPath)
{
    TextRealm realm({"........", "........", "........", "########", "........", "........", "........", "........"});
    Found found = Find(realm, C(1, 0), {C(1, 7)});
    ASSERT_NE(found.pPath, nullptr);
    EXPECT_TRUE(found.bWaypoint);
    EXPECT_EQ(found.route, (Route{C(1, 2), C(1, 0)}));
}

TEST(AStarInvalidateBox, AbortsOnlyPathsCrossingTheBox)
{
    TextRealm realm(kOpen8);
    Found across = Find(realm, C(0, 4), {C(7, 4)});
    Found above = Find(realm, C(0, 0), {C(7, 0)});
    realm.m_pFinder->InvalidateBox({{100, 100}, {100, 100}});
    realm.m_pFinder->InvalidateBox({{300, 100}, {100, 300}});
    Point p;
    int32_t d;
    across.pPath->GetNextPoint(p, d);
    above.pPath->GetNextPoint(p, d);
    EXPECT_FALSE(across.pPath->IsFinished()) << "empty and inverted boxes change nothing";
    realm.m_pFinder->InvalidateBox({{150, 200}, {200, 250}});
    EXPECT_TRUE(across.pPath->IsFinished());
    EXPECT_FALSE(above.pPath->IsFinished());
}

} // namespace
