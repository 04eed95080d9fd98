// The realm's pathfinding parts: settings and finder built by loading, routes
// dropped by surface re-stamping, and the pathfinder fields of the realm's
// save. A whole realm round-trips with a walker in mid-path; the bytes and
// the damaged saves use a test realm that saves only the pieces around the
// fields: the terrain, its walkers' paths (which a realm keeps in the
// objects of its maps) and the pathfinder fields.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/LeakCheck.h"
#include "tests/TOK/PersistBytes.h"
#include "tests/TOK/RealmFixture.h"
#include "TOK/World/geEntitySurfaceExtent.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfDestlockPF.h"
#include "TOK/Path/pfGridPath.h"
#include "TOK/Path/pfStraightLinePF.h"

using BAS::Box;
using BAS::Point;

namespace {

// Realms are loaded from a small folder on disk, given walkers with paths, edited or saved, and
// then compared with what the pathfinding state should be. For the save tests a cut-down realm
// writes its terrain, its walkers and its pathfinder fields in that order, so the finder fields
// are the end of the bytes and a test can cut them off and put others there. Paths and finders
// refer to each other, which is why many checks are about object numbers and pointer identity. The
// session's current realm is shared state: tests switch it around loading and must leave it
// pointing at a living realm.
const char kPathfindIni[] = "[basedefs]\nhor=10\ndiag=14\npqInitSize=32\n"
                            "[stat0]\ndepth=5000\nroad0=1\nroad1=1\nterrain=2\n"
                            "[stat1]\ndepth=5000\nterrain=3\ngates=1\n";

// Owns its walkers' paths directly instead of keeping them in map objects, so a save holds little
// besides the fields under test.
class PathfindRealm : public TOK::Realm {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("tcty");

    PathfindRealm() = default;
    explicit PathfindRealm(const char* szFolder) : Realm(szFolder) {}
    // Runs before the base class destroys its finders, so the paths go while the finder that lists
    // them as live still exists.
    ~PathfindRealm() override
    {
        for (TOK::IPath* pPath : m_walkers)
            delete pPath;
    }
    uint32_t GetPersistId() override { return kPersistId; }

    // One routine for both directions, so the order of calls is the save format. The walkers come
    // before the finders, which makes a walker's path the first to write the shared finder, and
    // the pathfinder fields have to stay last for the tests that cut them off.
    void Persist(BAS::IPersistStream& stream) override
    {
        PersistTerrain(stream);
        // On writing this is the count to store; on reading Persist replaces it with the stored
        // one.
        int32_t iCount = static_cast<int32_t>(m_walkers.size());
        stream.Persist(iCount);
        if (!stream.IsWriting()) {
            // Checked before it becomes a size: a damaged -1 cast to size_t would ask for an
            // enormous vector.
            if (iCount < 0 || iCount > 16) BAS_THROW(BAS::Persist::Exception);
            // The slots are null before the first path is read, so if a later read throws, the
            // destructor deletes only paths that exist.
            m_walkers.assign(size_t(iCount), nullptr);
        }
        for (TOK::IPath*& pPath : m_walkers)
            BAS::PersistOwnedAs(stream, pPath);
        PersistPathfinders(stream);
    }

    std::vector<TOK::IPath*> m_walkers;
};


// Lets the reader create this class when it meets the id in a save.
const BAS::PersistRegistration s_registration(PathfindRealm::kPersistId,
                                              []() -> BAS::IPersistent* { return new PathfindRealm; });

// The array type admits exactly four characters and the terminator; a code of another length does
// not compile.
std::string Code(const char (&sz)[5]) { return U32Bytes(BAS::PersistCode(sz)); }
std::string I32(int32_t i) { return U32Bytes(static_cast<uint32_t>(i)); }

// The realm is the root and so becomes object 0. The expected bytes refer back to it as the code
// "esca" followed by 0, while "inva" stands where there is no object.
std::string Save(PathfindRealm& realm)
{
    return SaveBytes([&](BAS::IPersistStream& s) {
        BAS::IPersistent* pRoot = &realm;
        s.PersistObject(pRoot);
    });
}

// The pointer is read as an owned object and handed to the caller, who deletes the realm through
// the unique_ptr.
std::unique_ptr<PathfindRealm> Load(const std::string& strBytes)
{
    PathfindRealm* pRealm = nullptr;
    LoadBytes(strBytes, [&](BAS::IPersistStream& s) { BAS::PersistOwnedAs(s, pRealm); });
    return std::unique_ptr<PathfindRealm>(pRealm);
}

class RealmPathfindTest : public RealmFixture {
protected:
    void SetUp() override
    {
        RealmFixture::SetUp();
        WriteRealm("R", "r");
    }

    // Makes a PathfindRealm the fixture's current realm. The session lets go of the old realm
    // first, because the assignment to m_pRealm below deletes it. The reference stays good across
    // the move, since only the owning pointer moves.
    PathfindRealm& LoadPathfindRealm()
    {
        m_session.m_pRealm = nullptr;
        auto pRealm = std::make_unique<PathfindRealm>("R");
        PathfindRealm& realm = *pRealm;
        m_pRealm = std::move(pRealm);
        m_session.m_pRealm = &realm;
        return realm;
    }

    // Unwraps destination locking to reach the A* finder inside. The casts are to references, so a
    // finder of another type throws std::bad_cast instead of giving a null pointer.
    static TOK::AStarPathfinder& Finder(TOK::Realm& realm)
    {
        return dynamic_cast<TOK::AStarPathfinder&>(*dynamic_cast<TOK::DestlockPF&>(*realm.m_pDestlockPF).GetInner());
    }

    // A walker one step along the top row: a path yet to start has no
    // bounds to test against a box.
    static TOK::IPath* PlaceWalker(TOK::Realm& realm)
    {
        TOK::GameObject* pWalker = Place(Point(25, 75));
        // The object takes the path, so callers get a pointer they must not delete.
        pWalker->SetPath(Finder(realm).FindPath({25, 75}, {775, 75}, 50, 1000, 10, 0));
        TOK::IPath* pPath = pWalker->GetPath();
        Point p;
        int32_t d;
        // This first step is what starts the path. A search that found nothing leaves a null
        // pointer, which callers test for.
        if (pPath) pPath->GetNextPoint(p, d);
        return pPath;
    }
};

TEST_F(RealmPathfindTest, LoadingReadsTheSettingsAndBuildsTheFinderOnTheTerrain)
{
    struct Case {
        bool bIni;
        int32_t iHor, iDepth1;
        uint8_t uMask1;
    };
    // The case without an ini has to run first, as the file stays in place once written. Without
    // it the settings object exists but reads zeros; with it hor gives 10, and terrain=3 in
    // [stat1] gives the mask 1 << 3 = 8.
    for (const Case& c : {Case{false, 0, 0, 0}, Case{true, 10, 5000, 8}}) {
        if (c.bIni) TempFolder::MakeFile("data/pathfind.ini", kPathfindIni);
        TOK::Realm& realm = LoadCurrent("R");
        ASSERT_NE(realm.m_pPFSettings, nullptr);
        EXPECT_EQ(realm.GetPathfindSettings(), realm.m_pPFSettings.get());
        EXPECT_EQ(realm.m_pPFSettings->m_pTerrain, realm.m_pTerrain.get());
        EXPECT_EQ(realm.m_pPFSettings->m_iHor, c.iHor);
        EXPECT_EQ(realm.m_pPFSettings->m_aClasses[1].m_iDepth, c.iDepth1);
        EXPECT_EQ(realm.m_pPFSettings->m_aClasses[1].m_uBlockMask, c.uMask1);
        ASSERT_NE(dynamic_cast<TOK::StraightLinePF*>(realm.m_pStraightPF.get()), nullptr);
        // Both finders have to name the realm just loaded, not the one loaded in the round before.
        EXPECT_EQ(realm.m_pStraightPF->GetRealm(), &realm);
        TOK::AStarPathfinder& finder = Finder(realm);
        EXPECT_EQ(finder.GetRealm(), &realm);
        EXPECT_EQ(realm.GetTerrain(), realm.m_pTerrain.get());
        // Without settings no search expands a tile.
        std::unique_ptr<TOK::IPath> pPath(finder.FindPath({25, 75}, {775, 75}, 50, 1000, 10, 0));
        // The path is owned by this round of the loop and is freed before the next load replaces
        // the realm and its finder.
        EXPECT_EQ(pPath != nullptr, c.bIni);
    }
}

TEST_F(RealmPathfindTest, ReapplyingPassabilityMakesTheWalkersCrossingTheBoxReplan)
{
    TempFolder::MakeFile("data/pathfind.ini", kPathfindIni);
    // The route runs along y = 75 from x = 25 to 775. To drop it, a box must have an area, must
    // cross that line and must come with a kind that affects passability: 0x40 and 0x200 do, 0x1
    // and 0x8 do not. The empty box lies on the route and still drops nothing.
    struct Case {
        const char* szWhat;
        uint32_t uKinds;
        Box box;
        bool bReplans;
    };
    const Case cases[] = {
        {"a gate across the route", 0x40, Box(Point(300, 0), Point(400, 200)), true},
        {"a pass blocker across the route", 0x200, Box(Point(300, 50), Point(350, 100)), true},
        {"no passability kind", 0x1 | 0x8, Box(Point(300, 0), Point(400, 200)), false},
        {"a gate away from the route", 0x40, Box(Point(300, 600), Point(400, 700)), false},
        {"an empty box", 0x40, Box(Point(300, 75), Point(300, 75)), false},
    };
    for (const Case& c : cases) {
        // A new realm for each case, so a route dropped by one case cannot answer for the next.
        TOK::Realm& realm = LoadCurrent("R");
        TOK::IPath* pPath = PlaceWalker(realm);
        ASSERT_NE(pPath, nullptr);
        // Without this check a path that had already ended would pass the cases that expect a
        // replan.
        ASSERT_FALSE(pPath->IsFinished());
        TOK::ReapplySurfaces(c.box, &realm, c.uKinds);
        // A dropped route shows as a finished path, while the path object itself stays with its
        // walker.
        EXPECT_EQ(pPath->IsFinished(), c.bReplans) << c.szWhat;
    }
}

TEST_F(RealmPathfindTest, ResumingPassEditsReachesTheRoutesOfTheWidenedArea)
{
    TempFolder::MakeFile("data/pathfind.ini", kPathfindIni);
    TOK::Realm& realm = LoadCurrent("R");
    TOK::IPath* pPath = PlaceWalker(realm);
    ASSERT_NE(pPath, nullptr);
    // The extent is a global, so it is put back before the expectation. No assertion stands
    // between the change and the restore, since one that failed would return and leave the change
    // to later tests.
    const Box saved = TOK::g_EntitySurfaceExtent;
    // The box edited below spans y = 150 to 250. Widened by 100 on each side it covers y = 50 to
    // 350 and x = 200 to 500, which takes in the route at y = 75.
    TOK::g_EntitySurfaceExtent = Box(Point(-100, -100, 0), Point(100, 100, 0));
    // The area itself lies off the route; only the surface extent reaches it.
    TOK::ReapplySurfacesInArea(&realm, Box(Point(300, 150), Point(400, 250)));
    TOK::g_EntitySurfaceExtent = saved;
    EXPECT_TRUE(pPath->IsFinished());
}

TEST_F(RealmPathfindTest, TheFinderSlotNamesTheFinderItsWalkersNamed)
{
    TempFolder::MakeFile("data/pathfind.ini", kPathfindIni);
    PathfindRealm& realm = LoadPathfindRealm();
    // The realm deletes this path, and it is the only walker, hence the count of 1 at the head of
    // the expected bytes.
    realm.m_walkers.push_back(Finder(realm).FindPath({25, 75}, {775, 75}, 50, 1000, 10, 0));
    const std::string strBytes = Save(realm);
    // The walker's path (object 1) wrote its finder (object 2) first; then
    // the straight-line finder of the realm and destination locking around
    // the A* finder, by reference.
    const std::string strPath = I32(1) + Code("path") + Code("ptfr") + Code("esca") + I32(0) + I32(1) + Code("esca") + I32(1);
    // The destination-lock finder stores its inner finder as a reference to object 2, not as a
    // second copy. Written out twice, it would load as two finders, with the walkers attached to
    // the one the realm does not use.
    const std::string strTail = Code("slpf") + Code("esca") + I32(0) + Code("dlpf") + Code("esca") + I32(2);
    // Searched for, because the terrain in front of it is not spelled out here. The tail is
    // compared at the exact end of the save.
    EXPECT_NE(strBytes.find(strPath), std::string::npos);
    ASSERT_GT(strBytes.size(), strTail.size());
    EXPECT_EQ(strBytes.substr(strBytes.size() - strTail.size()), strTail);
}

TEST_F(RealmPathfindTest, ASaveOfTheEarlierFormLoadsWithTheFindersLoadingBuilds)
{
    TempFolder::MakeFile("data/pathfind.ini", kPathfindIni);
    // No walkers here, so the A* finder is written in place with a live count of 0.
    const std::string strSaved = Save(LoadPathfindRealm());
    const std::string strStraight = Code("slpf") + Code("esca") + I32(0);
    const std::string strBare = Code("ptfr") + Code("esca") + I32(0) + I32(0);
    // Codes and numbers take 4 bytes each, so the tail is 12 for the straight-line finder, 4 for
    // the "dlpf" code and 16 for the bare finder: 32 bytes. The assertion below confirms the cut
    // before the earlier form is built on it.
    const size_t uHead = strSaved.size() - strStraight.size() - 4 - strBare.size();
    ASSERT_EQ(strSaved.substr(uHead), strStraight + Code("dlpf") + strBare);
    // No straight-line finder and the grid finder bare.
    std::unique_ptr<PathfindRealm> pLoaded = Load(strSaved.substr(0, uHead) + Code("inva") + strBare);
    ASSERT_NE(pLoaded, nullptr);
    // The slot was empty in the save, so this finder is the one loading builds, and the bare A*
    // finder must come out wrapped in destination locking, or Finder would throw.
    ASSERT_NE(dynamic_cast<TOK::StraightLinePF*>(pLoaded->m_pStraightPF.get()), nullptr);
    EXPECT_EQ(pLoaded->m_pStraightPF->GetRealm(), pLoaded.get());
    EXPECT_EQ(Finder(*pLoaded).GetRealm(), pLoaded.get());
    // Saving again writes the present form, byte for byte what a realm that never had the earlier
    // form saves.
    EXPECT_EQ(Save(*pLoaded), strSaved);
}

TEST_F(RealmPathfindTest, ASavedWalkerTakesTheStepsOfItsUnsavedTwin)
{
    TempFolder::MakeFile("data/pathfind.ini", kPathfindIni);
    PathfindRealm& twin = LoadPathfindRealm();
    const Point starts[] = {{25, 75}, {775, 775}, {60, 700}};
    const Point dests[] = {{775, 75}, {25, 25}, {700, 760}};
    for (int k = 0; k < 3; ++k) {
        // The walkers differ in route, in the third argument (40, 50 and 60) and in the last one
        // (0, 1, 0), so fields mixed up between paths would show as differing steps.
        twin.m_walkers.push_back(Finder(twin).FindPath(starts[k], dests[k], 40 + 10 * k, 1000, 10, k % 2));
        ASSERT_NE(twin.m_walkers.back(), nullptr) << k;
        Point p;
        int32_t d;
        // One, three and five steps, so each path is saved at another point of its way.
        for (int i = 0; i < 1 + 2 * k; ++i)
            twin.m_walkers[size_t(k)]->GetNextPoint(p, d);
    }
    // An aborted path has to survive the save as well and go on exactly like its twin.
    twin.m_walkers[1]->Abort();
    const std::string strBytes = Save(twin);
    std::unique_ptr<PathfindRealm> pLoaded = Load(strBytes);
    ASSERT_NE(pLoaded, nullptr);
    // Compared before any further step, since stepping changes what a path would save.
    EXPECT_EQ(Save(*pLoaded), strBytes) << "what loads saves the same bytes";
    ASSERT_NE(pLoaded->m_pPFSettings, nullptr);
    EXPECT_EQ(pLoaded->m_pPFSettings->m_pTerrain, pLoaded->m_pTerrain.get());
    // The settings are not taken from the save, so the ini has to be there when a save is loaded.
    EXPECT_EQ(pLoaded->m_pPFSettings->m_iPqInitSize, 32) << "read again from the ini";
    TOK::AStarPathfinder& finder = Finder(*pLoaded);
    EXPECT_EQ(finder.GetRealm(), pLoaded.get());
    EXPECT_EQ(finder.GetLivePaths().size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        // The walkers share one finder after loading, the same object that the realm's own slot
        // wraps.
        EXPECT_EQ(static_cast<TOK::CPath*>(pLoaded->m_walkers[k])->GetPathfinder(), &finder);
        // A bound on the loop, so a path that never ends fails the check on its final state
        // instead of hanging the test.
        for (int i = 0; i < 100; ++i) {
            Point p1, p2;
            // Both start at 0, so a step that writes no distance still compares equal.
            int32_t d1 = 0, d2 = 0;
            const TOK::PathState s1 = twin.m_walkers[k]->GetNextPoint(p1, d1);
            const TOK::PathState s2 = pLoaded->m_walkers[k]->GetNextPoint(p2, d2);
            ASSERT_EQ(s1, s2) << k << " step " << i;
            ASSERT_EQ(p1, p2) << k << " step " << i;
            ASSERT_EQ(d1, d2) << k << " step " << i;
            if (s1 != TOK::pfInProgress) break;
        }
        // Only the twin is asked: the loop has already matched each state of the loaded path
        // against it.
        EXPECT_EQ(twin.m_walkers[k]->GetState(), TOK::pfFinished) << k;
    }
}

TEST_F(RealmPathfindTest, AWholeRealmLoadsWithAWalkerThatTakesTheStepsOfItsTwin)
{
    TempFolder::MakeFile("data/pathfind.ini", kPathfindIni);
    TOK::Realm& realm = LoadCurrent("R");
    // The twin stays in the first realm, which the fixture keeps alive, so both walkers can be
    // stepped side by side.
    TOK::IPath* pTwin = PlaceWalker(realm);
    ASSERT_NE(pTwin, nullptr);
    const std::string strBytes = SaveBytes([&](BAS::IPersistStream& s) { s.PersistObject(&realm); });
    // Objects read file themselves into the current realm's maps: none is
    // current while a save is read.
    m_session.m_pRealm = nullptr;
    TOK::Realm* pRead = nullptr;
    LoadBytes(strBytes, [&](BAS::IPersistStream& s) { BAS::PersistOwnedAs(s, pRead); });
    std::unique_ptr<TOK::Realm> pLoaded(pRead);
    ASSERT_NE(pLoaded, nullptr);
    // Made current as soon as it is loaded, before its objects and paths are used.
    m_session.m_pRealm = pLoaded.get();
    TOK::MapObjectList objects;
    pLoaded->m_pMap->CollectAll(objects, 0, TOK::kAnyEnumFlags);
    // Exactly one: the walker came back once, and no object of the first realm was filed into this
    // map.
    ASSERT_EQ(objects.size(), 1u);
    TOK::IPath* pPath = objects[0]->GetPath();
    ASSERT_NE(pPath, nullptr);
    EXPECT_EQ(Finder(*pLoaded).GetRealm(), pLoaded.get());
    // Compares pointers: the finder's live list has to hold the very path the object owns, not
    // another copy of it.
    EXPECT_EQ(Finder(*pLoaded).GetLivePaths(), std::vector<TOK::CPath*>{static_cast<TOK::CPath*>(pPath)});
    EXPECT_EQ(pLoaded->m_pPFSettings->m_pTerrain, pLoaded->m_pTerrain.get());
    for (int i = 0; i < 100; ++i) {
        Point p1, p2;
        int32_t d1 = 0, d2 = 0;
        const TOK::PathState s1 = pTwin->GetNextPoint(p1, d1), s2 = pPath->GetNextPoint(p2, d2);
        ASSERT_EQ(s1, s2) << "step " << i;
        ASSERT_EQ(p1, p2) << "step " << i;
        ASSERT_EQ(d1, d2) << "step " << i;
        if (s1 != TOK::pfInProgress) break;
    }
    EXPECT_EQ(pPath->GetState(), TOK::pfFinished);
    // The loaded realm goes while current, as realms do.
    pLoaded.reset();
    // The loaded realm is gone, so the session would otherwise point at freed memory. The
    // fixture's own realm becomes current again.
    m_session.m_pRealm = &realm;
}

using DamagedRealmSave = RealmPathfindTest;

TEST_F(DamagedRealmSave, ASoundSaveLoadsAndDamagedFinderFieldsThrow)
{
    TempFolder::MakeFile("data/pathfind.ini", kPathfindIni);
    const std::string strSaved = Save(LoadPathfindRealm());
    // The realm up to its pathfinder fields, with no walker; then the
    // straight-line finder and the A* finder of the realm (object 0) with
    // no path.
    const std::string strStraight = Code("slpf") + Code("esca") + I32(0);
    // Spelled out in place because no walker has written the A* finder earlier. The straight-line
    // finder is object 1 and the destination-lock finder object 2; the damaged cases refer to them
    // by these numbers.
    const std::string strFinder = Code("dlpf") + Code("ptfr") + Code("esca") + I32(0) + I32(0);
    const std::string strHead = strSaved.substr(0, strSaved.size() - strStraight.size() - strFinder.size());
    const std::string strSound = strHead + strStraight + strFinder;
    // Proves that the split is right, so each damaged save below differs from a sound one only in
    // its tail.
    ASSERT_EQ(strSound, strSaved);
    // The control case: if sound bytes were refused too, the refusals below would prove nothing.
    EXPECT_FALSE(LoadRefused(strSound));
    // A second realm written in full where a reference to object 0 belongs, so the finder names a
    // valid realm, but not the one being loaded.
    const std::string strTextRealm = Code("tsrl") + I32(2) + I32(2) + std::string(8, '\x04') + I32(0) + Code("inva");
    // Each case keeps the sound head and breaks one rule of the tail: the type in a slot, the
    // realm a finder names, a live count that is not negative, or one finder for each slot.
    // Destination locking around itself is written as a reference to object 2, its own number.
    struct Case {
        const char* szWhat;
        std::string strBytes;
    } cases[] = {
        {"truncated", strSound.substr(0, strSound.size() - 2)},
        {"an A* finder in the straight-line slot", strHead + strFinder + strFinder},
        {"a straight-line finder without a realm", strHead + Code("slpf") + Code("inva") + strFinder},
        {"a straight-line finder of another realm", strHead + Code("slpf") + strTextRealm + strFinder},
        {"one finder in both slots", strHead + strStraight + Code("esca") + I32(1)},
        {"no destination-lock finder", strHead + strStraight + Code("inva")},
        {"the realm in the finder's slot", strHead + Code("inva") + Code("esca") + I32(0)},
        {"a finder of another realm", strHead + Code("inva") + Code("ptfr") + strTextRealm + I32(0)},
        {"a finder without a realm", strHead + Code("inva") + Code("ptfr") + Code("inva")},
        {"a negative live count", strHead + Code("inva") + Code("ptfr") + Code("esca") + I32(0) + I32(-1)},
        {"destination locking around nothing", strHead + strStraight + Code("dlpf") + Code("inva")},
        {"destination locking around a finder of another realm",
         strHead + strStraight + Code("dlpf") + Code("ptfr") + strTextRealm + I32(0)},
        {"destination locking around itself", strHead + strStraight + Code("dlpf") + Code("esca") + I32(2)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(LoadRefused(c.strBytes)) << c.szWhat;
    // Checked after the refusals: a load that throws halfway has to free the realm, terrain and
    // finders it had already built.
    EXPECT_FALSE(LeaksFound());
}

} // namespace
