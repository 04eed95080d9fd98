// The table "pf" in a script state over a drawn realm with the bundled
// classes: each function's results and fallbacks, kept and replaced paths
// with their locks, step durations, point tables mixed with other values,
// crowds and formations.
#include <gtest/gtest.h>

#include "tests/TOK/Path/WalkerScriptFixture.h"
#include "TOK/World/geObjectFlags.h"

namespace {

using BAS::Point;
using namespace TOK;

// An open realm of 16 by 8 tiles of 50 units, 800 by 400 in all, with one walker in the centre of
// tile (0, 0). Each test calls the functions through Eval and compares the results as text, while
// m_pWalker reaches the same object from C++ to move it or look at its path. GetNextPoint only
// reports the next point: the walker stays where it is until a test calls PlaceAt, and the
// expected durations depend on that.
class PathLibTest : public WalkerScriptFixture {
protected:
    void SetUp() override
    {
        WalkerScriptFixture::SetUp();
        StartRealm(std::vector<std::string>(8, std::string(16, '.')));
        m_pWalker = PlaceGlobal("w", "TestWalker", {25, 25});
    }

    // Destination locks are objects on the main map, so counting those with efDestlock shows
    // whether a path holds one.
    size_t Locks() { return Collect(efDestlock).size(); }

    // The map owns it, so the pointer ends with the realm; a test that starts another realm and
    // needs a walker places a new one.
    GameObject* m_pWalker = nullptr;
};

TEST_F(PathLibTest, TheTableHoldsElevenFunctionsAndTheStatesAreConstants)
{
    // Eval puts its text inside a call to show, so the counting loop has to be a function called
    // on the spot.
    EXPECT_EQ(Eval("(function() local n = 0 for _ in pairs(pf) do n = n + 1 end return n end)()"), "11");
    // Later tests read states as these numbers: a result starting with "1" is pfInProgress.
    EXPECT_EQ(Eval("const.pfNotStarted, const.pfInProgress, const.pfFinished, const.pfDestLocked, const.pfFailed"),
              "0 1 2 3 4");
}

TEST_F(PathLibTest, FindPathGivesTheObjectALockedWalkAndGetNextPointStepsIt)
{
    EXPECT_EQ(Eval("pf.FindPath(w, point(725, 25))"), "true");
    EXPECT_EQ(Locks(), 0u) << "locked at the first step";
    // The walking values default to 120 units and 500 ms a step.
    EXPECT_EQ(Eval("pf.GetNextPoint(w)"), "1 (145, 25) 500");
    EXPECT_EQ(Locks(), 1u);
    // The walker still stands at x 25, so 240 units at 120 per 500 ms give 1000.
    EXPECT_EQ(Eval("pf.GetNextPoint(w)"), "1 (265, 25) 1000") << "the duration of the distance from where it stands";
    m_pWalker->SetAnimSpeedModifier(50);
    // 360 units would take 1500 ms; a modifier of 50 doubles that to 3000.
    EXPECT_EQ(Eval("pf.GetNextPoint(w)"), "1 (385, 25) 3000");
    m_pWalker->m_pEx->m_animSpeedModifier = 0;
    EXPECT_EQ(Eval("pf.GetNextPoint(w)"), "1 (505, 25) 2000") << "a modifier of 0 changes nothing";
    m_pWalker->PlaceAt({505, 25});
    // Now that the walker has been moved to x 505, a single step of 120 units counts again.
    EXPECT_EQ(Eval("pf.GetNextPoint(w)"), "1 (625, 25) 500");
    m_pWalker->PlaceAt({625, 25});
    // The last 100 units take 416 ms, of which the walker covers 100 of 120.
    EXPECT_EQ(Eval("pf.GetNextPoint(w)"), "1 (725, 25) 346");
    EXPECT_EQ(Eval("pf.GetNextPoint(w)"), "2 (0, 0) 0");
    EXPECT_EQ(Eval("pf.ClearPath(w)"), "");
    EXPECT_EQ(Locks(), 0u) << "the lock goes with the path";
    EXPECT_EQ(Eval("pf.GetNextPoint(w)"), "4 no path started");
}

TEST_F(PathLibTest, ARunningPathIsKeptForTheSameRequestOnly)
{
    ASSERT_EQ(Eval("pf.FindPath(w, point(725, 25))"), "true");
    Eval("pf.GetNextPoint(w)");
    // The path is kept only if the walker stands where the path does, so it has to be moved to the
    // point just handed out.
    m_pWalker->PlaceAt({145, 25});
    IPath* pRunning = m_pWalker->GetPath();
    GameObject* pLock = pRunning->GetDestlock();
    EXPECT_EQ(Eval("pf.FindPath(w, point(725, 25))"), "true");
    EXPECT_EQ(m_pWalker->GetPath(), pRunning);
    EXPECT_EQ(pRunning->GetDestlock(), pLock) << "and its lock";
    EXPECT_EQ(Eval("pf.FindPath(w, {})"), "false");
    EXPECT_EQ(m_pWalker->GetPath(), pRunning) << "an empty table changes nothing";
    EXPECT_EQ(Eval("pf.FindPath(w, { point(725, 25), point(625, 225) })"), "true");
    // The replaced path had already taken a step, so pfNotStarted proves that this is another one;
    // a new object may get the old address, so comparing pointers would prove less.
    EXPECT_EQ(m_pWalker->GetPath()->GetState(), pfNotStarted);
    EXPECT_EQ(Locks(), 0u) << "the old lock went with the old path";
    Eval("pf.GetNextPoint(w)");
    IPath* pTwoGoals = m_pWalker->GetPath();
    m_pWalker->PlaceAt(pTwoGoals->GetStart());
    EXPECT_EQ(Eval("pf.FindPath(w, { point(625, 225), point(725, 25) })"), "true");
    EXPECT_EQ(m_pWalker->GetPath(), pTwoGoals) << "destination sets compare in any order";
    m_pWalker->PlaceAt({25, 25});
    EXPECT_EQ(Eval("pf.FindPath(w, { point(625, 225), point(725, 25) })"), "true");
    EXPECT_EQ(m_pWalker->GetPath()->GetState(), pfNotStarted) << "the walker is no longer where its path stands";
}

TEST_F(PathLibTest, PointTablesTakePointsOnly)
{
    // A wrong value inside a table raises a script error, which Eval returns as text; a wrong
    // argument, as in GetPath(1, 2), gives false and a logged report.
    EXPECT_NE(Eval("pf.FindPath(w, { point(725, 25), 7 })").find("'point' expected"), std::string::npos);
    EXPECT_NE(Eval("pf.GetPath(w, { 'x' })").find("'point' expected"), std::string::npos);
    EXPECT_EQ(Eval("pf.GetPath(w, { point(725, 25) })"), "{(25, 25, 0) (725, 25)} false");
}

TEST_F(PathLibTest, GetPathListsARouteThatNobodyWalks)
{
    EXPECT_EQ(Eval("pf.GetPath(w, point(725, 25))"), "{(25, 25, 0) (725, 25)} false") << "from where it is drawn";
    // The second form takes a start point and the walking values in place of an object. Its start
    // is listed as given, without the height that a walker's position adds.
    EXPECT_EQ(Eval("pf.GetPath(point(25, 25), 0, 0, 30, 0, point(725, 225))"), "{(25, 25) (725, 225)} false")
        << "a step length of 0 still lists the route";
    EXPECT_EQ(Eval("pf.GetPath(point(25, 25), 120, 500, 30, 7, point(725, 225))"), "{}") << "no such class";
    EXPECT_EQ(Eval("pf.GetPath(w, {})"), "false");
    EXPECT_EQ(Locks(), 0u);
    EXPECT_EQ(Eval("pf.GetPath(1, 2)"), "false");
    EXPECT_TRUE(Reported("'point' expected"));
}

TEST_F(PathLibTest, GetPointAndGetCurrentPathReadTheRoute)
{
    EXPECT_EQ(Eval("pf.GetPoint(w, 1)"), "false");
    EXPECT_EQ(Eval("pf.GetCurrentPath(w)"), "{}");
    Eval("pf.FindPath(w, point(725, 25))");
    // Indices count from 1 along what is left of the route, and one past its end gives false. The
    // first step uses up the start, so index 1 then gives (725, 25).
    EXPECT_EQ(Eval("pf.GetPoint(w, 1), pf.GetPoint(w, 2), pf.GetPoint(w, 3)"), "(25, 25) (725, 25) false");
    EXPECT_EQ(Eval("pf.GetCurrentPath(w)"), "{(25, 25) (725, 25)} false");
    Eval("pf.GetNextPoint(w)");
    EXPECT_EQ(Eval("pf.GetPoint(w, 1), pf.GetPoint(w, 2)"), "(725, 25) false") << "the point it walks to";
    // Without an index the answer is the number 4, the value of pfFailed, and not false.
    EXPECT_EQ(Eval("pf.GetPoint(w)"), "4");
}

TEST_F(PathLibTest, FindPathSLWalksStraight)
{
    std::vector<std::string> rows(8, std::string(16, '.'));
    // Tile (8, 0) covers x 400 to 449 on the walker's own row, so the fourth step, to x 505, has
    // passed it.
    rows[0][8] = '#';
    StartRealm(rows);
    m_pWalker = PlaceGlobal("w", "TestWalker", {25, 25});
    EXPECT_EQ(Eval("pf.FindPathSL(w, point(725, 25))"), "true");
    for (int i = 0; i < 3; ++i) Eval("pf.GetNextPoint(w)");
    EXPECT_EQ(Eval("pf.GetNextPoint(w)"), "1 (505, 25) 2000") << "through the wall";
    EXPECT_EQ(Eval("pf.FindPathSL(w, point(725, 25), 1)"), "false");
    EXPECT_EQ(Eval("pf.FindPathSL(w, point(90000, 25))"), "false") << "outside the realm";
}

TEST_F(PathLibTest, CheckCollisionSeesOtherUnitsOnly)
{
    PlaceNew("Prop", {300, 25});
    PlaceNew("TestWalker", {500, 25});
    EXPECT_EQ(Eval("pf.CheckCollision(w, point(40, 25))"), "false") << "itself";
    EXPECT_EQ(Eval("pf.CheckCollision(w, point(300, 25))"), "false") << "no unit";
    // The other walker at x 500 has a radius of 30, and the edge counts: 530 collides and 531 does
    // not.
    EXPECT_EQ(Eval("pf.CheckCollision(w, point(530, 25)), pf.CheckCollision(w, point(531, 25))"), "true false");
    EXPECT_EQ(Eval("pf.CheckCollision(w)"), "false");
}

TEST_F(PathLibTest, RespondCollisionPicksTheFirstFreeCandidate)
{
    std::vector<std::string> rows(8, std::string(16, '.'));
    // Tile (6, 3) covers y 150 to 199, which blocks (325, 195) but leaves (325, 255), 30 units to
    // the other side, free.
    rows[3][6] = '#';
    StartRealm(rows);
    m_pWalker = PlaceGlobal("w", "TestWalker", {25, 225});
    // Heading along +x, the first candidate is (325, 195), in the wall.
    EXPECT_EQ(Eval("pf.RespondCollision(w, point(325, 225))"), "true (325, 255)");
    // With a reach of 30 each, walkers at y 180, 225 and 270 cover the line x 325 from y 150 to
    // 300 without a gap. The requested point then comes back, still with true.
    for (const Point& p : {Point(325, 225), Point(325, 180), Point(325, 270)}) PlaceNew("TestWalker", p);
    EXPECT_EQ(Eval("pf.RespondCollision(w, point(325, 225))"), "true (325, 225)") << "all six taken";
    EXPECT_EQ(Eval("pf.RespondCollision(w, 1)"), "false");
}

TEST_F(PathLibTest, FilterReachableDropsPointsBehindAClosedRing)
{
    std::vector<std::string> rows(8, std::string(16, '.'));
    // The ring encloses tiles 11 to 13 of row 2, so (625, 125) and (575, 125) lie inside; the
    // points that remain keep the order they were given in.
    rows[1].replace(10, 5, "#####");
    rows[2].replace(10, 5, "#...#");
    rows[3].replace(10, 5, "#####");
    StartRealm(rows);
    EXPECT_EQ(Eval("pf.FilterReachable(point(25, 25), { point(625, 125), point(300, 300), point(775, 375), "
                   "point(575, 125) }, 0)"),
              "{(300, 300) (775, 375)}");
    EXPECT_EQ(Eval("pf.FilterReachable(point(625, 125), { point(575, 125), point(300, 300) }, 0)"), "{(575, 125)}");
    // The two x values lie 4,000,000,000 apart, more than an int32_t holds, so the search area
    // must not be computed from them unclamped.
    EXPECT_EQ(Eval("pf.FilterReachable(point(25, 25), { point(2000000000, 25), point(-2000000000, 25) }, 2000000000)"),
              "{}") << "far points ask for no more than the terrain";
    EXPECT_EQ(Eval("pf.FilterReachable(point(25, 25), {})"), "{}");
}

TEST_F(PathLibTest, PlaceSampleSpreadsAFormation)
{
    Run("list = game.objlist:new({ w })");
    EXPECT_EQ(Eval("pf.PlaceSample(list, 0, { point(0, 0) }, point(100, 100), point(425, 225), 0)"),
              "{(425, 225)} {100}");
    // The walker now stands on its own place in the formation, so the distance to cover is zero.
    m_pWalker->PlaceAt({425, 225});
    EXPECT_EQ(Eval("pf.PlaceSample(list, 0, { point(0, 0) }, point(100, 100), point(425, 225), 0)"),
              "{(425, 225)} {100}") << "no distance: 100";
    // An empty list gives no result at all, shown as "", while a count of offsets that differs
    // from the objects gives false.
    EXPECT_EQ(Eval("pf.PlaceSample(game.objlist:new({}), 0, {}, point(1, 1), point(425, 225), 0)"), "");
    EXPECT_EQ(Eval("pf.PlaceSample(list, 0, {}, point(100, 100), point(425, 225), 0)"), "false")
        << "an offset for each object";
    EXPECT_EQ(Eval("pf.PlaceSample(list, 0, { point(0, 0) }, point(100, 100), point(425, 225))"), "false");
}

TEST_F(PathLibTest, WithoutARealmTheRealmFunctionsReportIt)
{
    EndRealm();
    // The fixture's walker went with the realm. This one is never placed, so no map owns it and
    // the test deletes it.
    GameObject* pAlone = CreateGameObject(BAS::StringKey("TestWalker"));
    SetGlobal("w", pAlone);
    ForgetReports();
    EXPECT_EQ(Eval("pf.FindPath(w, point(725, 25))"), "false");
    EXPECT_EQ(Eval("pf.FindPathSL(w, point(725, 25))"), "false");
    EXPECT_EQ(Eval("pf.GetPath(w, point(725, 25))"), "false");
    EXPECT_EQ(Eval("pf.RespondCollision(w, point(725, 25))"), "false");
    EXPECT_EQ(Eval("pf.FilterReachable(point(25, 25), {}, 0)"), "{}");
    // One report for each of the five calls; the log was emptied before them so that nothing
    // earlier is counted.
    EXPECT_EQ(m_log.Take("pRealm != 0").size(), 5u);
    delete pAlone;
}

} // namespace
