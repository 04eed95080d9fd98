// Destination locking on drawn realms: where the lock goes (a free end, the
// first free passable step back from a taken one, the start when all is
// taken), what the free test counts, two walkers to one place, truncation,
// re-plans, locks destroyed elsewhere and a realm ending with its locks; the
// ring searches for lockable tiles.
#include <gtest/gtest.h>

#include "tests/TOK/Path/WalkerFixture.h"
#include "TOK/Path/pfDestlockFree.h"
#include "TOK/Path/pfNearbyTile.h"
#include "TOK/World/geObjectFlags.h"

namespace {

using BAS::Point;
using namespace TOK;

// Eight rows of sixteen open cells, 50 units a side: the realm spans 800 by 400 units, and the
// point (725, 25) lies in column 14 of row 0.
const std::vector<std::string> kOpen(8, std::string(16, '.'));

class DestlockTest : public WalkerFixture {
protected:
    // A test that needs walls calls StartRealm again with its own rows, so it must place objects
    // and find paths after that second call.
    void SetUp() override
    {
        WalkerFixture::SetUp();
        StartRealm(kOpen);
    }

    // Plans with a step length of 50. The caller owns the path; a test that gives it to a walker
    // passes it on with release().
    std::unique_ptr<IPath> Find(const Point& from, const Point& to, int32_t iRadius = 30, int32_t iClass = 0)
    {
        return std::unique_ptr<IPath>(Realm().m_pDestlockPF->FindPath(from, to, 50, 1000, iRadius, iClass));
    }

    // Tests compare the whole list, so a lock left behind or made twice fails them as surely as
    // one in the wrong place.
    std::vector<Point> LockPositions()
    {
        std::vector<Point> points;
        for (GameObject* p : Collect(efDestlock)) points.push_back(p->m_ptPos);
        return points;
    }

    // Returns (0, 0) when GetNextPoint writes no point, so the result is a position only while the
    // path moves.
    static Point Step(IPath& path, PathState* pState = nullptr)
    {
        Point pt(0, 0);
        int32_t iDuration = 0;
        const PathState state = path.GetNextPoint(pt, iDuration);
        if (pState) *pState = state;
        return pt;
    }
};

TEST_F(DestlockTest, AFreeEndIsLockedByAnInvisibleLockAtTheFirstStep)
{
    std::unique_ptr<IPath> pPath = Find({25, 25}, {725, 25});
    ASSERT_NE(dynamic_cast<DestlockPath*>(pPath.get()), nullptr);
    // Planning alone takes no lock. The destination stays open to other walkers until the first
    // GetNextPoint.
    EXPECT_EQ(pPath->GetState(), pfNotStarted);
    EXPECT_EQ(pPath->GetDestlock(), nullptr);
    EXPECT_TRUE(LockPositions().empty());
    Step(*pPath);
    GameObject* pLock = pPath->GetDestlock();
    ASSERT_NE(pLock, nullptr);
    EXPECT_EQ(pLock->GetClass(), BAS::StringKey("Destlock"));
    EXPECT_EQ(pLock->m_ptPos, Point(725, 25));
    // Masking with both flags and expecting one checks two things: the lock flag is set and the
    // visible flag is clear.
    EXPECT_EQ(MainMap().GetEnumFlags(*pLock) & (efDestlock | efVisible), efDestlock);
    Point pos(25, 25);
    EXPECT_EQ(Walk(*pPath, pos), pfFinished);
    EXPECT_EQ(pos, Point(725, 25));
    pPath.reset();
    EXPECT_TRUE(LockPositions().empty()) << "the lock goes with its path";
}

TEST_F(DestlockTest, ATakenEndIsCutAtTheFirstFreePassableStepBack)
{
    // The end lies in a wall two cells deep; its goal tile is (15, 2).
    std::vector<std::string> rows = kOpen;
    rows[0].replace(12, 4, "####");
    rows[1].replace(12, 4, "####");
    StartRealm(rows);
    // Takes the end itself. The expected lock at (775, 125) is about 112 units from here, well
    // outside the radius of 30.
    PlaceNew("Resting", {725, 25});
    std::unique_ptr<IPath> pPath = Find({25, 375}, {725, 25});
    ASSERT_NE(pPath, nullptr);
    Point pos(25, 375);
    PathState state = pfNotStarted;
    pos = Step(*pPath, &state);
    // The step between, 50 units on and 50 from the resting object, is free
    // but walled.
    EXPECT_EQ(LockPositions(), std::vector<Point>{Point(775, 125)});
    EXPECT_TRUE(pPath->IsWaypointPath()) << "re-plans where it stops";
    // The walker already stands on its lock, so the re-plan gains nothing: it reports pfDestLocked
    // instead of pfFinished and the position does not change.
    EXPECT_EQ(Walk(*pPath, pos), pfDestLocked) << "the end is still taken when it gets there";
    EXPECT_EQ(pos, Point(775, 125));
    EXPECT_EQ(LockPositions(), std::vector<Point>{Point(775, 125)});
}

TEST_F(DestlockTest, ARouteTakenEverywhereEndsAtOnceWithTheLockAtTheStart)
{
    // The realm's diagonal is about 894 units, so with a radius of 1000 this one object takes
    // every point on the route.
    PlaceNew("Resting", {400, 200});
    std::unique_ptr<IPath> pPath = Find({25, 25}, {725, 25}, 1000);
    // Values no step would produce, so an untouched output can be told from a written one.
    Point pt(-7, -7);
    int32_t iDuration = -7;
    EXPECT_EQ(pPath->GetNextPoint(pt, iDuration), pfDestLocked);
    EXPECT_EQ(pt, Point(-7, -7)) << "nothing written: the walker stays";
    EXPECT_EQ(pPath->GetState(), pfDestLocked);
    // The start is the last resort and gets the lock although the resting object takes it too.
    EXPECT_EQ(LockPositions(), std::vector<Point>{Point(25, 25)});
}

TEST_F(DestlockTest, TheFreeTestCountsLocksAndRestingObjectsOnly)
{
    GameObject* pWalker = PlaceNew("TestWalker", {100, 100});
    PlaceNew("Prop", {300, 100});
    PlaceNew("Resting", {500, 100});
    EXPECT_TRUE(IsDestlockFree(&MainMap(), {100, 100}, 30)) << "a unit";
    EXPECT_TRUE(IsDestlockFree(&MainMap(), {300, 100}, 30)) << "a plain object";
    // The resting object is at x 500: 20 units away is within the radius of 30, while 31 units on
    // the next line is outside it.
    EXPECT_FALSE(IsDestlockFree(&MainMap(), {520, 100}, 30));
    EXPECT_TRUE(IsDestlockFree(&MainMap(), {531, 100}, 30));
    // Without a map there is nothing to collide with, so the place counts as free.
    EXPECT_TRUE(IsDestlockFree(nullptr, {520, 100}, 30));

    // The walker itself and its own lock never count for it.
    pWalker->SetEnumFlags(efResting);
    EXPECT_FALSE(IsDestlockFree(&MainMap(), {100, 100}, 30));
    EXPECT_TRUE(CanObjectDestlockAt(pWalker, {100, 100}));
    pWalker->SetPath(Find({100, 100}, {700, 300}).release());
    Step(*pWalker->GetPath());
    EXPECT_FALSE(IsDestlockFree(&MainMap(), {700, 300}, 30));
    EXPECT_TRUE(CanObjectDestlockAt(pWalker, {700, 300}));
    // No radius is passed here; it comes from the walker. The point is 10 units from the resting
    // object.
    EXPECT_FALSE(CanObjectDestlockAt(pWalker, {510, 100})) << "with its radius of 30";
    // A missing object gives false, the opposite of the missing map above.
    EXPECT_FALSE(CanObjectDestlockAt(nullptr, {100, 100}));

    // Objects pending destruction go on.
    GameObject* pDoomed = PlaceNew("Resting", {100, 300});
    // Calls the enumerator directly: OnObject returns 1 to go on and kEnumStop once a blocking
    // object settles the answer.
    DLEnumer e;
    pDoomed->m_gofFlags |= gofWaitingGC;
    EXPECT_EQ(e.OnObject(*pDoomed), 1);
    // With the flag cleared the same object blocks, so the flag alone made the difference.
    pDoomed->m_gofFlags &= ~gofWaitingGC;
    EXPECT_EQ(e.OnObject(*pDoomed), kEnumStop);
    EXPECT_FALSE(e.m_bFree);
    EXPECT_EQ(e.GetAnyFlags(), efDestlock | efResting);

    EndRealm();
    std::unique_ptr<GameObject> pAlone(CreateGameObject(BAS::StringKey("TestWalker")));
    EXPECT_FALSE(CanObjectDestlockAt(pAlone.get(), {1, 1})) << "no current realm";
}

TEST_F(DestlockTest, TwoWalkersToOnePlaceStopApart)
{
    std::unique_ptr<IPath> pFirst = Find({25, 25}, {725, 225});
    std::unique_ptr<IPath> pSecond = Find({25, 375}, {725, 225});
    Point first(25, 25), second(25, 375);
    // The order of these two steps decides who gets the destination: the first walker locks it,
    // and the second finds it taken.
    Step(*pFirst);
    Step(*pSecond);
    EXPECT_EQ(Walk(*pFirst, first), pfFinished);
    EXPECT_EQ(first, Point(725, 225));
    EXPECT_EQ(Walk(*pSecond, second), pfDestLocked);
    EXPECT_GT(Point::Dist2D(second, first), 30);
    // The bound of 80 is the radius of 30 plus one step of 50.
    EXPECT_LE(Point::Dist2D(second, first), 80) << "one 50-unit step back, more than the radius away";
    const std::vector<Point> locks = LockPositions();
    ASSERT_EQ(locks.size(), 2u);
    EXPECT_EQ(pFirst->GetDestlock()->m_ptPos, first);
    EXPECT_EQ(pSecond->GetDestlock()->m_ptPos, second);
}

TEST_F(DestlockTest, TruncationBeforeTheFirstStepOnly)
{
    struct Case {
        const char* szWhat;
        int32_t iDistance;
        Point end;
    } cases[] = {
        {"in the middle", 300, {325, 25}},
        {"longer than the route", 5000, {725, 25}},
        {"nothing left", 0, {25, 25}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<IPath> pPath = Find({25, 25}, {725, 25});
        pPath->TruncateTo(c.iDistance);
        // Unlike a cut at a taken end, a cut asked for by the caller is a real end, with no
        // re-plan there.
        EXPECT_FALSE(pPath->IsWaypointPath()) << c.szWhat;
        Point pos(25, 25);
        Walk(*pPath, pos);
        EXPECT_EQ(pos, c.end) << c.szWhat;
        EXPECT_EQ(pPath->GetDestlock()->m_ptPos, c.end) << c.szWhat;
    }
    std::unique_ptr<IPath> pStarted = Find({25, 25}, {725, 25});
    Step(*pStarted);
    // If this cut took effect, the walk would end at x 125.
    pStarted->TruncateTo(100);
    Point pos(25, 25);
    Walk(*pStarted, pos);
    EXPECT_EQ(pos, Point(725, 25)) << "a started path is not cut";
}

TEST_F(DestlockTest, AReplanReleasesTheOldLockAndLocksAgain)
{
    std::unique_ptr<IPath> pPath = Find({25, 25}, {725, 25});
    Step(*pPath);
    // A handle is kept because a plain pointer would dangle once the re-plan destroys the lock;
    // the handle then resolves to null.
    const Handle first = pPath->GetDestlock()->GetHandle();
    pPath->Abort();
    EXPECT_TRUE(pPath->IsFinished());
    Step(*pPath);
    Handle old = first;
    EXPECT_EQ(old.GetObject(), nullptr) << "the old lock is gone";
    ASSERT_NE(pPath->GetDestlock(), nullptr);
    // A single entry: the old lock neither remains beside the new one nor pushes it off the
    // destination.
    EXPECT_EQ(LockPositions(), std::vector<Point>{Point(725, 25)});
}

TEST_F(DestlockTest, ALockDestroyedElsewhereIsNeitherUsedNorDestroyedAgain)
{
    std::unique_ptr<IPath> pPath = Find({25, 25}, {725, 25});
    Step(*pPath);
    // The path must notice that its lock is gone, or the Abort and step below would work on a
    // deleted object.
    delete pPath->GetDestlock();
    EXPECT_EQ(pPath->GetDestlock(), nullptr);
    pPath->Abort();
    Step(*pPath);
    EXPECT_EQ(LockPositions(), std::vector<Point>{Point(725, 25)}) << "a new lock";

    // One the map has doomed is the map's.
    GameObject* pLock = pPath->GetDestlock();
    // From here the map will destroy the lock in PostFrame, so the path's destructor must leave it
    // alone or it would be destroyed twice.
    pLock->ScheduleDestroy();
    pPath.reset();
    MainMap().PostFrame();
    EXPECT_TRUE(LockPositions().empty());
}

TEST_F(DestlockTest, ARealmEndsWithItsWalkersLocksInItsMaps)
{
    for (int i = 0; i < 3; ++i) {
        GameObject* pWalker = PlaceNew("TestWalker", {25, 25 + 100 * i});
        // The three walkers share one destination, so their locks end up at different places, and
        // the realm holds three when it ends.
        pWalker->SetPath(Find(pWalker->m_ptPos, {725, 225}).release());
        Step(*pWalker->GetPath());
    }
    ASSERT_EQ(LockPositions().size(), 3u);
    EndRealm();
    SUCCEED() << "each lock destroyed once, by its map";
}

TEST_F(DestlockTest, AFailedReplanLeavesThePathFailedWithoutALock)
{
    std::unique_ptr<IPath> pPath = Find({25, 25}, {725, 25});
    Step(*pPath);
    // Walls all round the destination's side of the realm.
    Terrain& terrain = *Realm().m_pTerrain;
    // Column 0 stays passable; the rest, the destination included, becomes wall, so no route can
    // reach (725, 25).
    for (int32_t y = 0; y < terrain.m_nCellsY; ++y)
        for (int32_t x = 1; x < terrain.m_nCellsX; ++x) terrain.SetPassBits(x, y, PassOf('#'));
    // Forces a new plan at the next step, which has to look at the changed terrain.
    pPath->Abort();
    Point pt;
    int32_t iDuration = 0;
    EXPECT_EQ(pPath->GetNextPoint(pt, iDuration), pfFailed);
    EXPECT_EQ(pPath->GetState(), pfFailed);
    EXPECT_EQ(pPath->GetNumPoints(), 0);
    EXPECT_EQ(pPath->GetPoint(0), kInvalidPathPoint);
    // The lock from the first plan is released even though no new one replaces it.
    EXPECT_TRUE(LockPositions().empty());
}

TEST_F(DestlockTest, TheRingSearchesFindLockableTiles)
{
    std::vector<std::string> rows = kOpen;
    rows[4][4] = '#';
    StartRealm(rows);
    GameObject* pWalker = PlaceNew("TestWalker", {100, 100});
    // The lock lands on (275, 275), the centre of tile (5, 5), so the searches below start from a
    // taken tile. Neighbouring centres are at least 50 units away, outside the radius of 30.
    pWalker->SetPath(Find({100, 100}, {275, 275}).release());
    Step(*pWalker->GetPath());
    struct Case {
        const char* szWhat;
        bool bPassable;
        Tile expected;
    } cases[] = {
        {"the upper-left neighbour, walled or not", false, {4, 4}},
        {"the next neighbour when passability counts", true, {5, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindDestlockableTileNearby({5, 5}, Realm(), 30, c.bPassable, 0), c.expected) << c.szWhat;
    // The walker's own lock does not count against it, so the search ends at the starting tile.
    EXPECT_EQ(FindObjectDestlockableTileNearby({5, 5}, pWalker, true, 0), (Tile{5, 5})) << "its own lock";
    EXPECT_EQ(FindDestlockableTileNearby({5, 5}, Realm(), 30, true, 7), kInvalidTile) << "no such class";
    // From any tile this radius reaches the walker's lock, so the search gives up with
    // kInvalidTile.
    EXPECT_EQ(FindDestlockableTileNearby({5, 5}, Realm(), 100000, false, 0), kInvalidTile) << "nothing free";
    EndRealm();
    std::unique_ptr<GameObject> pAlone(CreateGameObject(BAS::StringKey("TestWalker")));
    EXPECT_EQ(FindObjectDestlockableTileNearby({5, 5}, pAlone.get(), true, 0), kInvalidTile) << "no current realm";
}

} // namespace
