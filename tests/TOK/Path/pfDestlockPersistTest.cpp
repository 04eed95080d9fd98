// Walkers on destination locking and on straight lines saved with their
// realm: a loaded walker steps like its unsaved twin and its lock stands
// where the twin's does; the saved fields of both classes; damaged ones are
// refused.
#include <gtest/gtest.h>

#include "tests/LeakCheck.h"
#include "tests/TOK/Path/WalkerFixture.h"
#include "tests/TOK/PersistBytes.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/World/geObjectFlags.h"

namespace {

using BAS::Point;
using namespace TOK;

std::string Code(const char (&sz)[5]) { return U32Bytes(BAS::PersistCode(sz)); }

struct Step {
    PathState state;
    Point pos;
    int32_t iDuration;
    Point lock;
    bool operator==(const Step&) const = default;
};

class DestlockPersistTest : public WalkerFixture {
protected:
    void SetUp() override
    {
        WalkerFixture::SetUp();
        // An empty file system: a loaded realm reads no settings file.
        BAS::SetGlobalFS(BAS::CreateDispatchFS());
        StartRealm(std::vector<std::string>(8, std::string(16, '.')));
    }

    void TearDown() override
    {
        WalkerFixture::TearDown();
        BAS::ShutdownGlobalFS();
    }

    // Walkers on both finders, a few steps in; one re-plans at its next step.
    void PlaceWalkers()
    {
        const Point starts[] = {{25, 25}, {25, 375}, {400, 200}};
        for (int k = 0; k < 3; ++k) {
            GameObject* pWalker = PlaceNew("TestWalker", starts[k]);
            IPathfinder& finder = k == 2 ? *Realm().m_pStraightPF : *Realm().m_pDestlockPF;
            pWalker->SetPath(finder.FindPath(starts[k], {725, 225}, 40 + 10 * k, 1000, 30, 0));
            Point p;
            int32_t d;
            for (int i = 0; i <= k; ++i) pWalker->GetPath()->GetNextPoint(p, d);
        }
        Walkers()[1]->GetPath()->Abort();
    }

    std::vector<GameObject*> Walkers()
    {
        std::vector<GameObject*> objects = Collect(efUnit);
        std::sort(objects.begin(), objects.end(),
                  [](GameObject* a, GameObject* b) { return a->GetHandle().m_value < b->GetHandle().m_value; });
        return objects;
    }

    // The handle table and the realm, as a saved game holds them.
    std::string SaveGame()
    {
        return SaveBytes([&](BAS::IPersistStream& s) {
            g_pHandleManager->Persist(s);
            s.PersistObject(&Realm());
        });
    }
    std::string SaveRealm()
    {
        return SaveBytes([&](BAS::IPersistStream& s) { s.PersistObject(&Realm()); });
    }

    // Read while no realm is current, as a load reads, then made current.
    void LoadGame(const std::string& strBytes)
    {
        EndRealm();
        TOK::Realm* pRead = nullptr;
        LoadBytes(strBytes, [&](BAS::IPersistStream& s) {
            g_pHandleManager->Persist(s);
            BAS::PersistOwnedAs(s, pRead);
        });
        ASSERT_NE(pRead, nullptr);
        // The saved settings in place of the missing file's zeros.
        *pRead->m_pPFSettings = TestSettings();
        pRead->m_pPFSettings->m_pTerrain = pRead->m_pTerrain.get();
        WithoutScripts([&] { m_session.StartMission(pRead); });
    }

    // Every walker's steps to its end, with its lock's place after each.
    std::vector<std::vector<Step>> WalkAll()
    {
        std::vector<std::vector<Step>> walks;
        for (GameObject* pWalker : Walkers()) {
            walks.emplace_back();
            IPath& path = *pWalker->GetPath();
            for (int i = 0; i < 100; ++i) {
                Step step{pfFailed, {}, 0, {}};
                step.state = path.GetNextPoint(step.pos, step.iDuration);
                if (GameObject* pLock = path.GetDestlock()) step.lock = pLock->m_ptPos;
                walks.back().push_back(step);
                if (step.state != pfInProgress) break;
            }
        }
        return walks;
    }
};

TEST_F(DestlockPersistTest, ALoadedWalkerStepsLikeItsTwinAndLocksWhereItDoes)
{
    PlaceWalkers();
    const std::string strBytes = SaveGame(), strRealm = SaveRealm();
    EXPECT_NE(strBytes.find(Code("dlpt") + Code("dlpf") + Code("ptfr")), std::string::npos);
    EXPECT_NE(strBytes.find(Code("slpt")), std::string::npos);
    std::vector<Point> locks;
    for (GameObject* pWalker : Walkers())
        locks.push_back(pWalker->GetPath()->GetDestlock() ? pWalker->GetPath()->GetDestlock()->m_ptPos : Point());
    const std::vector<std::vector<Step>> twin = WalkAll();
    ASSERT_EQ(twin.size(), 3u);

    LoadGame(strBytes);
    // The free handles' generations are the twin's now, and a read object
    // marks itself changed: the realm from its maps on.
    const std::string strMaps = strRealm.substr(strRealm.find(Code("_map"))), strAgain = SaveRealm();
    EXPECT_EQ(strAgain.substr(strAgain.find(Code("_map"))), strMaps) << "what loads saves the same bytes";
    const std::vector<GameObject*> walkers = Walkers();
    ASSERT_EQ(walkers.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        GameObject* pLock = walkers[k]->GetPath()->GetDestlock();
        EXPECT_EQ(pLock ? pLock->m_ptPos : Point(), locks[k]) << k;
    }
    EXPECT_EQ(std::count(locks.begin(), locks.end(), Point()), 1) << "the straight walker locks nothing";
    EXPECT_TRUE(WalkAll() == twin);
    std::vector<PathState> ends;
    for (const std::vector<Step>& walk : twin) ends.push_back(walk.back().state);
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<PathState>{pfFinished, pfFinished, pfDestLocked}))
        << "the second walker to the destination stops short of it";
}

TEST_F(DestlockPersistTest, DamagedFieldsAreRefused)
{
    PlaceWalkers();
    const std::string strBytes = SaveRealm();
    EndRealm();
    EXPECT_FALSE(LoadRefused(strBytes));
    const size_t uPath = strBytes.find(Code("dlpt"));
    ASSERT_NE(uPath, std::string::npos);
    // The finder field of the first walker's path.
    const std::string strHead = strBytes.substr(0, uPath + 4), strTail = strBytes.substr(uPath + 4);
    struct Case {
        const char* szWhat;
        std::string strBytes;
    } cases[] = {
        {"a path without its finder", strHead + Code("inva") + strTail.substr(4)},
        {"a path naming a straight-line finder", strHead + Code("slpf") + strTail.substr(4)},
        {"a finder around nothing", strHead + Code("dlpf") + Code("inva") + strTail.substr(8)},
        {"truncated", strBytes.substr(0, strBytes.size() / 2)},
    };
    for (const Case& c : cases) EXPECT_TRUE(LoadRefused(c.strBytes)) << c.szWhat;
    EXPECT_FALSE(LeaksFound());
}

} // namespace
