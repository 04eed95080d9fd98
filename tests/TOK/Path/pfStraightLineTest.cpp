// The straight-line finder and its paths on a drawn realm: which requests
// get a line, the steps, durations and heights of a walk, the points and
// waypoints before and after the start, and saves.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/TOK/PersistBytes.h"
#include "tests/TOK/TextRealm.h"
#include "TOK/Path/pfStraightLinePF.h"
#include "TOK/Path/pfStraightLinePath.h"

namespace {

using BAS::Point;

// 800 by 400 units of open ground at height 300.
class StraightLineTest : public ::testing::Test {
protected:
    // Eight rows of sixteen tiles span 800 by 400 units, so a tile is 50 units wide, and x = 800
    // or y = 400 already lies outside.
    StraightLineTest() : m_realm(std::vector<std::string>(8, std::string(16, '.')))
    {
        // One height for the whole ground means that any path end which takes the ground's height
        // must come out at exactly 300.
        m_realm.m_terrain.m_pHeight.assign(m_realm.m_terrain.m_pHeight.size(), 300);
        m_pFinder.reset(TOK::StraightLinePF::Create(&m_realm));
    }

    // Hands the caller a path to own, or null when either end lies outside the realm. A full step
    // of iStepLength lasts 1000 and other steps last in proportion, so 140 units at length 100
    // take 1400.
    std::unique_ptr<TOK::IPath> Find(const Point& start, const Point& dest, int32_t iStepLength = 100)
    {
        return std::unique_ptr<TOK::IPath>(m_pFinder->FindPath(start, dest, iStepLength, 1000, 15, 2));
    }

    struct Step {
        TOK::PathState state;
        Point point;
        int32_t iDuration;
    };
    // Steps until the path stops moving, and the answer that stopped it.
    static std::vector<Step> Walk(TOK::IPath& path)
    {
        std::vector<Step> steps;
        // The bound stops a path that never finishes from hanging the test.
        for (int i = 0; i < 100; ++i) {
            // Both outputs start at -7 so that a call which leaves them alone can be told from one
            // which writes them; the closing step of a finished walk is expected to hold -7 still.
            Step step{TOK::pfNotStarted, {-7, -7}, -7};
            step.state = path.GetNextPoint(step.point, step.iDuration);
            steps.push_back(step);
            if (step.state != TOK::pfInProgress) break;
        }
        return steps;
    }

    // Declared before the finder, which keeps a pointer to it, so the realm is destroyed last.
    TextRealm m_realm;
    std::unique_ptr<TOK::StraightLinePF> m_pFinder;
};

TEST_F(StraightLineTest, ALineNeedsItsStartAndOneDestinationInsideTheRealm)
{
    EXPECT_EQ(m_pFinder->GetRealm(), &m_realm);
    // Destinations are tried in the order given: (100, 400) and (-5, 5) fall outside, so (300, 20)
    // is taken and (400, 30) no longer matters. The dest of a case without a path is filler, since
    // the loop moves on before comparing it.
    struct Case {
        const char* szWhat;
        Point start;
        std::vector<Point> dests;
        bool bFound;
        Point dest;
    } cases[] = {
        {"both inside", {10, 10}, {{790, 390}}, true, {790, 390}},
        {"the start outside", {-1, 10}, {{100, 100}}, false, {}},
        {"the destination outside", {10, 10}, {{800, 100}}, false, {}},
        {"the first inside of several", {10, 10}, {{100, 400}, {-5, 5}, {300, 20}, {400, 30}}, true, {300, 20}},
        {"none inside", {10, 10}, {{100, 400}, {-5, 5}}, false, {}},
        {"an empty range", {10, 10}, {}, false, {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TOK::IPath> pPath(
            m_pFinder->FindPath(c.start, c.dests.data(), c.dests.data() + c.dests.size(), 100, 1000, 15, 2));
        ASSERT_EQ(pPath != nullptr, c.bFound) << c.szWhat;
        if (!pPath) continue;
        EXPECT_EQ(pPath->GetDestination(), c.dest) << c.szWhat;
        const Point* pBegin = nullptr;
        const Point* pEnd = nullptr;
        pPath->GetDestinations(pBegin, pEnd);
        // However many destinations were offered, the path reports just the chosen one as its
        // range.
        ASSERT_EQ(pEnd - pBegin, 1) << c.szWhat;
        EXPECT_EQ(*pBegin, c.dest) << c.szWhat;
    }
}

TEST_F(StraightLineTest, StepsCoverTheStepLengthAndTheLastOneAndAHalfAtOnce)
{
    // A rest of up to one and a half step lengths is walked in one go. From 250 away, a step of
    // 100 leaves 150, which becomes the last step and lasts 1500. On the slant the way is (400,
    // 300), 500 long, so each step of 100 moves by (80, 60). A walk of no length finishes on the
    // first call.
    struct Case {
        const char* szWhat;
        Point start, dest;
        std::vector<Step> steps;
    } cases[] = {
        {"140 away", {0, 0}, {140, 0}, {{TOK::pfInProgress, {140, 0}, 1400}, {TOK::pfFinished, {-7, -7}, -7}}},
        {"250 away",
         {0, 0},
         {250, 0},
         {{TOK::pfInProgress, {100, 0}, 1000}, {TOK::pfInProgress, {250, 0}, 1500}, {TOK::pfFinished, {-7, -7}, -7}}},
        {"on a slant",
         {20, 10},
         {420, 310},
         {{TOK::pfInProgress, {100, 70}, 1000},
          {TOK::pfInProgress, {180, 130}, 1000},
          {TOK::pfInProgress, {260, 190}, 1000},
          {TOK::pfInProgress, {340, 250}, 1000},
          {TOK::pfInProgress, {420, 310}, 1000},
          {TOK::pfFinished, {-7, -7}, -7}}},
        {"the start itself", {30, 30}, {30, 30}, {{TOK::pfFinished, {-7, -7}, -7}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TOK::IPath> pPath = Find(c.start, c.dest);
        ASSERT_NE(pPath, nullptr) << c.szWhat;
        EXPECT_EQ(pPath->GetState(), TOK::pfNotStarted) << c.szWhat;
        const std::vector<Step> steps = Walk(*pPath);
        ASSERT_EQ(steps.size(), c.steps.size()) << c.szWhat;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].state, c.steps[i].state) << c.szWhat << " step " << i;
            EXPECT_EQ(steps[i].point, c.steps[i].point) << c.szWhat << " step " << i;
            EXPECT_EQ(steps[i].iDuration, c.steps[i].iDuration) << c.szWhat << " step " << i;
        }
        EXPECT_EQ(pPath->GetState(), TOK::pfFinished) << c.szWhat;
        // GetStart follows the walker, so after the walk it equals the destination.
        EXPECT_EQ(pPath->GetStart(), c.dest) << c.szWhat;
    }
}

TEST_F(StraightLineTest, AnEndWithoutHeightTakesTheGroundsAndTheWalkerClimbs)
{
    // The start brings its own height of 100 while the destination takes 300 from the ground. The
    // climb of 200 is spread over four steps of 50, and each step still covers the full 100 along
    // x, so height does not shorten it here.
    std::unique_ptr<TOK::IPath> pUp = Find({10, 10, 100}, {410, 10});
    ASSERT_NE(pUp, nullptr);
    EXPECT_EQ(pUp->GetDestination(), Point(410, 10, 300));
    std::vector<Point> points;
    for (const Step& step : Walk(*pUp))
        if (step.state == TOK::pfInProgress) points.push_back(step.point);
    EXPECT_EQ(points, (std::vector<Point>{{110, 10, 150}, {210, 10, 200}, {310, 10, 250}, {410, 10, 300}}));

    // A height of 0 counts as given. It is enough for one end to have a height: the other then
    // takes the ground's.
    std::unique_ptr<TOK::IPath> pDown = Find({10, 10}, {210, 10, 0});
    ASSERT_NE(pDown, nullptr);
    EXPECT_EQ(pDown->GetStart(), Point(10, 10, 300));
    // With no height at either end none is filled in, and the walked points carry none.
    std::unique_ptr<TOK::IPath> pFlat = Find({10, 10}, {210, 10});
    ASSERT_NE(pFlat, nullptr);
    EXPECT_EQ(Walk(*pFlat).front().point, Point(110, 10));
}

TEST_F(StraightLineTest, PointsAndWaypointsBeforeAndAfterTheStart)
{
    std::unique_ptr<TOK::IPath> pPath = Find({10, 10}, {410, 10});
    ASSERT_NE(pPath, nullptr);
    EXPECT_EQ(pPath->GetNumPoints(), 2);
    // Index 0 is the start and 1 the destination. Any negative index tried gives the destination,
    // while one past the end gives the invalid point.
    const std::pair<int32_t, Point> points[] = {{0, {10, 10}}, {1, {410, 10}}, {-1, {410, 10}}, {-9, {410, 10}},
                                                {2, TOK::kInvalidPathPoint}};
    for (const auto& [i, point] : points)
        EXPECT_EQ(pPath->GetPoint(i), point) << i;

    // Filled with values that GetWaypoints must replace, so a call that did nothing would show.
    // The list runs from the destination back to the start.
    TOK::PathPoints waypoints = {{1, 1}};
    bool bWaypoint = true;
    pPath->GetWaypoints(waypoints, bWaypoint);
    EXPECT_EQ(waypoints, (TOK::PathPoints{{410, 10}, {10, 10}}));
    EXPECT_FALSE(bWaypoint);
    // The line's ends move; the walker stays where it is.
    pPath->SetWaypoints({{110, 210}, {300, 300}, {50, 10}}, true);
    // The first waypoint became the destination and the last the line's start; the middle one was
    // dropped, and the true flag did not make this a waypoint path.
    EXPECT_EQ(pPath->GetPoint(0), Point(50, 10));
    EXPECT_EQ(pPath->GetDestination(), Point(110, 210));
    EXPECT_EQ(pPath->GetStart(), Point(10, 10));
    EXPECT_FALSE(pPath->IsWaypointPath());

    Point p;
    int32_t d = 0;
    EXPECT_EQ(pPath->GetNextPoint(p, d), TOK::pfInProgress);
    // The step aims from the walker at (10, 10), not from the line's new start. The way (100, 200)
    // is about 223.6 long, so 100 units of it are (44.7, 89.4), and the fractions are cut: (54,
    // 99).
    EXPECT_EQ(p, Point(54, 99));
    EXPECT_EQ(pPath->GetState(), TOK::pfInProgress);
    pPath->GetWaypoints(waypoints, bWaypoint);
    EXPECT_EQ(waypoints, (TOK::PathPoints{{410, 10}, {10, 10}})) << "untouched after the start";
    pPath->SetWaypoints({{700, 10}, {0, 0}}, false);
    EXPECT_EQ(pPath->GetDestination(), Point(110, 210)) << "ignored after the start";
}

TEST_F(StraightLineTest, WithoutAStepLengthTheWalkerDoesNotMove)
{
    // The path is still created; it is the first GetNextPoint that fails, leaving both outputs as
    // they were.
    for (int32_t iStepLength : {0, -50}) {
        std::unique_ptr<TOK::IPath> pPath = Find({10, 10}, {410, 10}, iStepLength);
        ASSERT_NE(pPath, nullptr);
        Point p{-7, -7};
        int32_t d = -7;
        EXPECT_EQ(pPath->GetNextPoint(p, d), TOK::pfFailed) << iStepLength;
        EXPECT_EQ(p, Point(-7, -7));
        EXPECT_EQ(d, -7);
    }
}

// The array of five admits just literals of four characters and their terminator, the length of a
// class code.
std::string Code(const char (&sz)[5]) { return U32Bytes(BAS::PersistCode(sz)); }
std::string I32(int32_t i) { return U32Bytes(static_cast<uint32_t>(i)); }
std::string Pt(const Point& p) { return I32(p.x) + I32(p.y) + I32(p.z); }

TEST_F(StraightLineTest, ASavedWalkerGoesOnLikeItsTwin)
{
    std::unique_ptr<TOK::IPath> pTwin = Find({10, 20, 100}, {710, 320});
    ASSERT_NE(pTwin, nullptr);
    const std::string strFresh = SaveBytes([&](BAS::IPersistStream& s) { s.PersistObject(pTwin.get()); });
    // The destination is saved with the height it took from the ground, 300. The last triple
    // matches the way (700, 300, 200), about 787.4 long with its height, scaled to 100 and cut:
    // 88.9, 38.1 and 25.4 become 88, 38 and 25.
    EXPECT_EQ(strFresh, Code("slpt") + std::string(1, '\0') + Pt({10, 20, 100}) + Pt({710, 320, 300}) + I32(100) +
                            I32(1000) + I32(15) + I32(2) + Pt({10, 20, 100}) + Pt({88, 38, 25}));
    Point p;
    int32_t d;
    // Two steps put the walker in the middle of its line, so the save has to carry its progress
    // and not just the two ends.
    pTwin->GetNextPoint(p, d);
    pTwin->GetNextPoint(p, d);
    const std::string strBytes = SaveBytes([&](BAS::IPersistStream& s) { s.PersistObject(pTwin.get()); });
    TOK::StraightLinePath* pRead = nullptr;
    LoadBytes(strBytes, [&](BAS::IPersistStream& s) { BAS::PersistOwnedAs(s, pRead); });
    std::unique_ptr<TOK::IPath> pLoaded(pRead);
    ASSERT_NE(pLoaded, nullptr);
    // Both walks start from the same spot, since the twin has not moved since the save.
    const std::vector<Step> expected = Walk(*pTwin), steps = Walk(*pLoaded);
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].state, expected[i].state) << i;
        EXPECT_EQ(steps[i].point, expected[i].point) << i;
        EXPECT_EQ(steps[i].iDuration, expected[i].iDuration) << i;
    }
}

TEST_F(StraightLineTest, AFinderLoadsWithItsRealmAndRefusesASaveWithoutOne)
{
    const std::string strBytes = SaveBytes([&](BAS::IPersistStream& s) { s.PersistObject(m_pFinder.get()); });
    // The realm's own code follows the finder's at once, so the realm is saved inside the finder.
    ASSERT_EQ(strBytes.substr(0, 8), Code("slpf") + Code("tsrl"));
    TOK::StraightLinePF* pRead = nullptr;
    LoadBytes(strBytes, [&](BAS::IPersistStream& s) {
        BAS::PersistOwnedAs(s, pRead);
        // The finder does not own its realm, so the test takes the realm from the stream as well
        // and deletes it below.
        s.TakeObject(dynamic_cast<BAS::IPersistent*>(pRead->GetRealm()));
    });
    std::unique_ptr<TOK::StraightLinePF> pLoaded(pRead);
    ASSERT_NE(pLoaded, nullptr);
    auto* pRealm = dynamic_cast<TextRealm*>(pLoaded->GetRealm());
    ASSERT_NE(pRealm, nullptr);
    std::unique_ptr<TOK::IPath> pPath(pLoaded->FindPath({10, 10}, {10, 400}, 100, 1000, 15, 2));
    EXPECT_EQ(pPath, nullptr) << "the loaded realm's bounds";
    pPath.reset(pLoaded->FindPath({10, 10}, {10, 390}, 100, 1000, 15, 2));
    EXPECT_NE(pPath, nullptr);
    // The finder goes first because it still points to the realm.
    pLoaded.reset();
    delete pRealm;

    // What a refused load made goes with the stream.
    EXPECT_THROW(LoadBytes(Code("slpf") + Code("inva"), [&](BAS::IPersistStream& s) { s.PersistObject(nullptr); }),
                 BAS::Persist::Exception);
}

} // namespace
