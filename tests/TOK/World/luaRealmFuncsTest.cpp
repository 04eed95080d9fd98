// The realm functions of "game" over a drawn realm with the bundled classes:
// each row's answers, its argument errors and failure texts, the segment
// length rule, the flag positions and chaining of GetPathDistance, the walk
// of GetMultiPathDistances, path traces and suspension as one flag.
#include <gtest/gtest.h>

#include "tests/TOK/Path/WalkerScriptFixture.h"
#include "TOK/Script/luaRealmPaths.h"
#include "TOK/World/geObjectFlags.h"

namespace {

using BAS::Point;
using namespace TOK;

// Each character is a passability cell of 50 units, so 16 x 8 of them make the realm of 800 x 400.
// A '.' is open and a '#' is blocked.
const std::vector<std::string> kOpen(8, std::string(16, '.'));

class RealmFuncsTest : public WalkerScriptFixture {
protected:
    void SetUp() override
    {
        WalkerScriptFixture::SetUp();
        StartRealm(kOpen);
        // Reports made while the realm starts are dropped, so that a test finds only those of its
        // own calls.
        ForgetReports();
    }
};

TEST(SegmentLength, TheRootOfWideSquaresIsShiftedBack)
{
    EXPECT_EQ(SegmentLength(25), 5u);
    EXPECT_EQ(SegmentLength(0xFFFFFFFFu), 65535u);
    EXPECT_EQ(SegmentLength(uint64_t{1} << 40), 1u << 20);
    // The square is shifted right two bits at a time until it fits 32 bits, and the root is
    // shifted back one bit for each pair. 3 * 2^40 loses 10 bits, the root of 3 * 2^30 is 56755,
    // and 56755 * 32 = 1816160, slightly under the true root of about 1816186.
    EXPECT_EQ(SegmentLength(uint64_t{3} << 40), 56755u << 5) << "the root of 3 * 2^30, shifted by 5";
}

TEST_F(RealmFuncsTest, TheFolderTheBoxAndTheDescriptor)
{
    Realm().m_strFolder = "Missions/Demo/Valley/";
    EXPECT_EQ(Eval("game.GetRealmFolder()"), "Missions/Demo/Valley/");
    EXPECT_EQ(Eval("game.SetRealmFolder('Elsewhere')"), "");
    EXPECT_EQ(Eval("game.GetRealmFolder()"), "Elsewhere") << "no '/' is added";
    // A call without an argument is ignored and keeps the folder set before.
    EXPECT_EQ(Eval("game.SetRealmFolder()"), "");
    EXPECT_EQ(Realm().m_strFolder, "Elsewhere");
    EXPECT_EQ(Eval("game.GetRealmBox()"), "(0, 0)-(800, 400)");
    // Eval joins the results with a space and shows nil as nothing, so three nils read as two
    // spaces.
    EXPECT_EQ(Eval("game.GetWorld(), game.GetRealm(), game.GetRealmDescription()"), "  ") << "no game state";
    EXPECT_EQ(Eval("game.GetDefaultRealm('Missions/None/realms.xml')"), "");
    EXPECT_EQ(Eval("game.GetDefaultRealm()"), "");
}

TEST_F(RealmFuncsTest, SuspensionIsOneFlag)
{
    EXPECT_EQ(Eval("game.IsPassEditSuspended()"), "false");
    Run("game.SuspendPassEdits() game.SuspendPassEdits()");
    EXPECT_EQ(Eval("game.IsPassEditSuspended()"), "true");
    // The argument is checked before the flag is touched, so a wrong one does not end the
    // suspension. Leaving the box out, as further down, is allowed.
    EXPECT_EQ(Eval("game.ResumePassEdits(7)"), "");
    EXPECT_EQ(Eval("game.IsPassEditSuspended()"), "true") << "a box that is none leaves it suspended";
    EXPECT_TRUE(Reported("'box' expected"));
    Run("game.ResumePassEdits(box(0, 0, 100, 100))");
    EXPECT_EQ(Eval("game.IsPassEditSuspended()"), "false") << "one resume undoes both";
    Run("game.SuspendPassEdits() game.ResumePassEdits()");
    EXPECT_EQ(Eval("game.IsPassEditSuspended()"), "false");
}

TEST_F(RealmFuncsTest, GetPathDistanceReadsItsOptionalArgumentsByKind)
{
    // A number in third place is the path class and a boolean is the continue flag, which moves to
    // fourth place after a class. The result false means that no path was found, and -1 that an
    // argument is missing.
    struct Case {
        const char* szCall;
        const char* szResult;
    } cases[] = {
        {"point(25, 25), point(725, 25)", "700"},
        {"point(25, 25), point(725, 25), 2", "false"},  // the water class cannot start on land
        {"point(25, 25), point(725, 25), true", "700"},
        {"point(25, 25), point(725, 25), 2, true", "false"},
        {"point(25, 25), point(90000, 25)", "false"},
        {"point(25, 25)", "-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(std::string("game.GetPathDistance(") + c.szCall + ")"), c.szResult) << c.szCall;
    // The straight line is sqrt(700 * 700 + 350 * 350) = 782.6, truncated.
    EXPECT_EQ(Eval("game.GetPathDistance(point(25, 25), point(725, 375))"), "782") << "one segment";
}

TEST_F(RealmFuncsTest, ChainedPartialSearchesAreSummedWithTheContinueFlag)
{
    // A shallow search ends short of the far corner.
    Realm().m_pPFSettings->m_aClasses[0].m_iDepth = 30;
    // A search that stops short counts as no path unless the continue flag lets further searches
    // start from where it ended.
    EXPECT_EQ(Eval("game.GetPathDistance(point(25, 25), point(775, 375))"), "false");
    const std::string strChained = Eval("game.GetPathDistance(point(25, 25), point(775, 375), true)");
    // This has to be an ASSERT: std::stoi would throw on the text "false".
    ASSERT_NE(strChained, "false");
    EXPECT_GE(std::stoi(strChained), 827) << "at least the straight line";
    Realm().m_pPFSettings->m_aClasses[0].m_iDepth = -1;
    EXPECT_EQ(Eval("game.GetPathDistance(point(25, 25), point(775, 375), true)"), "827");
}

TEST_F(RealmFuncsTest, GetMultiPathDistancesWalksToEachPointOfTheTable)
{
    // An entry that is not a point takes no place in the result, so the distance for (25, 325)
    // moves up to second. A point that cannot be reached keeps its place with -1.
    EXPECT_EQ(Eval("game.GetMultiPathDistances(point(25, 25), { point(725, 25), 'x', point(25, 325), point(90000, 1) })"),
              "{700 300 -1}") << "the string skipped, results numbered by the points";
    EXPECT_EQ(Eval("game.GetMultiPathDistances(point(25, 25), {})"), "{}");
    EXPECT_EQ(Eval("game.GetMultiPathDistances(point(25, 25), 7)"), "");
    EXPECT_TRUE(Reported("GetMultiPathDistances: bad parameter #2, table expected"));
    EXPECT_EQ(Eval("game.GetMultiPathDistances(7, {})"), "");
    EXPECT_EQ(Collect(efDestlock).size(), 0u) << "the walks leave no lock";
}

TEST_F(RealmFuncsTest, AWalkThatCannotReachItsGoalEndsFailed)
{
    // The walls close a ring around the cells from x = 550 to 700 in the row y = 100 to 150. The
    // goal (625, 125) is open itself but cannot be reached from outside.
    std::vector<std::string> rows = kOpen;
    rows[1].replace(10, 5, "#####");
    rows[2].replace(10, 5, "#...#");
    rows[3].replace(10, 5, "#####");
    StartRealm(rows);
    EXPECT_EQ(Eval("game.GetMultiPathDistances(point(25, 25), { point(625, 125) })"), "{-1}");
    // The trace still returns the markers dropped before the walk failed.
    EXPECT_EQ(Eval("#game.AddPathTrace(point(25, 25), point(625, 125), 120) > 0"), "true");
    EXPECT_EQ(m_log.Take("Pathfinding failed: there is no path to (625,125,2147483647)").size(), 1u);
}

TEST_F(RealmFuncsTest, AddPathTraceDropsAMarkerAtEveryStep)
{
    // The way is 700 long: 700 / 120 makes five full steps and a shorter sixth, and the call that
    // finds the walk finished adds the seventh marker.
    EXPECT_EQ(Eval("#game.AddPathTrace(point(25, 25), point(725, 25), 120)"), "7") << "six steps and the last call";
    EXPECT_EQ(Collect(efVisible).size(), 7u);
    // The optional arguments are told apart by kind, so the number and the class name may come in
    // either order. Of two names the last one counts, and without a name the class is PathNode.
    struct Case {
        const char* szOptional;
        const char* szClass;
    } cases[] = {{"0, 'Prop'", "Prop"}, {"'Prop', 0", "Prop"}, {"'Prop', 'PathNode'", "PathNode"}, {"1", "PathNode"}};
    for (const Case& c : cases) {
        // The trace is kept in a global so that both checks look at the same one. It is 300 long
        // in steps of 100, which gives three steps and the last call.
        Run(std::string("trace = game.AddPathTrace(point(25, 225), point(325, 225), 100, ") + c.szOptional + ")");
        EXPECT_EQ(Eval("#trace"), "4") << c.szOptional;
        EXPECT_EQ(Eval("trace[1].class"), c.szClass) << c.szOptional;
    }
    EXPECT_EQ(Eval("game.AddPathTrace(point(25, 25), point(725, 25), 0)"), "");
    EXPECT_EQ(Eval("game.AddPathTrace(point(25, 25), point(90000, 25), 100)"), "");
    EXPECT_TRUE(Reported("pPath != 0"));
    // An unknown class still returns a table, though an empty one, unlike the nil for a step of 0.
    EXPECT_EQ(Eval("#game.AddPathTrace(point(25, 25), point(725, 25), 100, 'NoSuchClass')"), "0")
        << "a class that makes nothing";
}

TEST_F(RealmFuncsTest, TheDestinationTests)
{
    GameObject* pWalker = PlaceGlobal("w", "TestWalker", {100, 100});
    PlaceNew("Resting", {325, 125});
    // The object rests at (325, 125): a place 20 away is refused for a radius of 30, and one 31
    // away is granted.
    EXPECT_EQ(Eval("game.CanDestlock(point(345, 125), 30), game.CanDestlock(point(356, 125), 30)"), "false true");
    // Given an object, the test takes no radius from the caller, and the walker's own place at
    // (100, 100) does not count as taken for itself.
    EXPECT_EQ(Eval("game.CanDestlock(w, point(345, 125)), game.CanDestlock(w, point(100, 100))"), "false true");
    EXPECT_EQ(Eval("game.CanDestlock(point(1, 1))"), "false");
    // The answer is the centre of the cell holding the point: 60 / 50 = 1, and 1 * 50 + 25 = 75.
    EXPECT_EQ(Eval("game.GetPassablePointNearby(point(60, 60))"), "(75, 75)");
    // The tile's own centre is taken; its upper-left neighbour is not.
    EXPECT_EQ(Eval("game.GetDestlockablePointNearby(point(310, 110), 30, true)"), "(275, 75)");
    EXPECT_EQ(Eval("game.GetDestlockablePointNearby(w, point(310, 110), true)"), "(275, 75)");
    EXPECT_EQ(Eval("game.GetDestlockablePointNearby(point(310, 110), 30)"), "");
    // No place has room for such a radius. A failed search answers with the point (-1, -1, -1),
    // while a missing last argument gives nil, so a script has to tell the two apart.
    EXPECT_EQ(Eval("game.GetDestlockablePointNearby(point(310, 110), 1000000, false)"), "(-1, -1, -1)");
    (void)pWalker;
    std::vector<std::string> walled(8, std::string(16, '#'));
    StartRealm(walled);
    EXPECT_EQ(Eval("game.GetPassablePointNearby(point(60, 60))"), "(-1, -1, -1)");
}

TEST_F(RealmFuncsTest, WithoutARealmEachRowAnswersItsFailure)
{
    EndRealm();
    // The object is made with no realm to hold it, so the test owns it and the script global only
    // points to it.
    std::unique_ptr<GameObject> pAlone(CreateGameObject(BAS::StringKey("TestWalker")));
    SetGlobal("w", pAlone.get());
    ForgetReports();
    struct Case {
        const char* szCall;
        const char* szResult;
        bool bReported;
    } cases[] = {
        {"game.GetPathDistance(point(1, 1), point(2, 2))", "-1", true},
        {"game.GetMultiPathDistances(point(1, 1), {})", "", true},
        {"game.AddPathTrace(point(1, 1), point(2, 2), 50)", "", true},
        {"game.CanDestlock(point(1, 1), 30)", "false", true},
        {"game.CanDestlock(w, point(1, 1))", "false", false},
        {"game.GetPassablePointNearby(point(1, 1))", "", true},
        {"game.GetDestlockablePointNearby(point(1, 1), 30, true)", "", true},
        {"game.GetDestlockablePointNearby(w, point(1, 1), true)", "", true},
        {"game.GetRealmBox()", "", true},
        {"game.GetRealmFolder()", "--invalid_folder", true},
        {"game.SetRealmFolder('x')", "--invalid_folder", true},
        {"game.SuspendPassEdits()", "", true},
        {"game.IsPassEditSuspended()", "", true},
        {"game.ResumePassEdits()", "", true},
        {"game.GetRealm()", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Eval(c.szCall), c.szResult) << c.szCall;
        // Rows that expect no report follow rows that expect one, so this works only because a
        // report does not linger from the row before. CanDestlock with an object and GetRealm
        // answer quietly.
        EXPECT_EQ(Reported("pRealm != 0"), c.bReported) << c.szCall;
    }
}

} // namespace
