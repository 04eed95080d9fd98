// Saving and loading the grid finder with its paths: the bytes of a path, a
// walker saved in mid-path against its unsaved twin, and damaged saves, which
// must throw Persist::Exception and leave nothing half-read in use.
#include <memory>
#include <string>
#include <vector>

#include "tests/LeakCheck.h"
#include "tests/TOK/PersistBytes.h"
#include "tests/TOK/TextRealm.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfGridPath.h"

#include <gtest/gtest.h>

namespace {

using BAS::Point;

// The blocked tiles form a bracket that is open to the left. The walker starting at (300, 190),
// tile (6, 3), stands inside it and has to leave by that side to reach the upper right.
const std::vector<std::string> kField = {"................", "................", "....######......", ".........#......",
                                         ".........#......", "....######......", "................", "................"};

// The array parameter has room for four characters and the terminator, so a code of another length
// does not compile.
std::string Code(const char (&sz)[5]) { return U32Bytes(BAS::PersistCode(sz)); }
std::string I32(int32_t i) { return U32Bytes(static_cast<uint32_t>(i)); }
std::string Pt(const Point& p) { return I32(p.x) + I32(p.y) + I32(p.z); }

// The realm is written through a base pointer, so its class code goes into the bytes and LoadRealm
// can create the object from them.
std::string SaveRealm(TextRealm& realm)
{
    return SaveBytes([&](BAS::IPersistStream& s) {
        BAS::IPersistent* pRoot = &realm;
        BAS::PersistObjectAs(s, pRoot);
    });
}

// Reading creates the realm and hands it over as a raw pointer, which the unique_ptr takes on once
// the load has succeeded.
std::unique_ptr<TextRealm> LoadRealm(const std::string& strBytes)
{
    TextRealm* pRealm = nullptr;
    LoadBytes(strBytes, [&](BAS::IPersistStream& s) { BAS::PersistOwnedAs(s, pRealm); });
    return std::unique_ptr<TextRealm>(pRealm);
}

// Objects are numbered in the order they are first written: path 0, finder 1, realm 2. A later
// mention is the code esca plus that number, which is how the cycle path, finder, realm, finder
// ends. The points follow from destination to start, as they are kept in memory.
TEST(GridPersist, BytesOfAPathAndItsFinder)
{
    TextRealm realm({"....", "....", "....", "...."});
    std::unique_ptr<TOK::IPath> pPath(realm.m_pFinder->FindPath({10, 20, 5}, {160, 170}, 100, 900, 15, 3));
    const std::string strBytes = SaveBytes([&](BAS::IPersistStream& s) { s.PersistObject(pPath.get()); });
    const std::string strExpected =
        Code("path") + Code("ptfr") + Code("tsrl") + I32(2) + I32(2) + std::string(8, '\x44') + I32(0) +
        Code("esca") + I32(1) +       // the realm's finder: the one being written
        I32(1) + Code("esca") + I32(0) + // the finder's live list: this path
        I32(100) + I32(900) + I32(15) + I32(3) + I32(1) + Pt({160, 170}) + I32(2) + Pt({160, 170}) +
        Pt({10, 20, 5}) + I32(0) + Pt({0, 0}) + Pt({0, 0}) + Pt({0, 0}) + Pt({0, 0}) + std::string(4, '\0');
    EXPECT_EQ(strBytes, strExpected);
}

// Walkers of a realm, some in mid-path, one waiting to re-plan.
std::unique_ptr<TextRealm> RealmWithWalkers()
{
    auto pRealm = std::make_unique<TextRealm>(kField);
    TOK::AStarPathfinder& finder = *pRealm->m_pFinder;
    const Point starts[] = {{25, 25}, {775, 375}, {300, 190}, {25, 375}};
    const Point dests[] = {{700, 180}, {40, 30}, {760, 20}, {775, 25}};
    for (int k = 0; k < 4; ++k) {
        // Step lengths are 60, 70, 80 and 90, and the last walker uses class 1 where the others
        // use class 0, so mixed-up paths would show as different steps.
        pRealm->m_walkerPaths.push_back(finder.FindPath(starts[k], dests[k], 60 + 10 * k, 1000, 10, k == 3 ? 1 : 0));
        EXPECT_NE(pRealm->m_walkerPaths.back(), nullptr);
    }
    Point p;
    int32_t d;
    // The first three walkers take 2, 3 and 4 steps. The fourth is left unstarted, so the save
    // also covers a path in that state.
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 2 + k; ++i)
            pRealm->m_walkerPaths[k]->GetNextPoint(p, d);
    // The abort is left pending: no step follows before the save, so the need to re-plan has to
    // survive in the bytes.
    pRealm->m_walkerPaths[1]->Abort();
    return pRealm;
}

TEST(GridPersist, ASavedWalkerTakesTheStepsOfItsUnsavedTwin)
{
    auto pTwins = RealmWithWalkers();
    const std::string strBytes = SaveRealm(*pTwins);
    auto pLoaded = LoadRealm(strBytes);
    // Saving again at once, before either realm moves, compares the whole state and not just what
    // the steps below reveal.
    EXPECT_EQ(SaveRealm(*pLoaded), strBytes) << "what loads saves the same bytes";
    ASSERT_EQ(pLoaded->m_pFinder->GetLivePaths().size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        TOK::IPath& twin = *pTwins->m_walkerPaths[k];
        TOK::IPath& loaded = *pLoaded->m_walkerPaths[k];
        // The loaded path must refer to the finder created by the same load, not to the one it was
        // saved from, or later re-plans would run on the wrong realm.
        EXPECT_EQ(static_cast<TOK::CPath&>(loaded).GetPathfinder(), pLoaded->m_pFinder);
        // The cap of 200 steps keeps a walker that does not arrive from hanging the test. The
        // check after the loop then tells a finished walk from one that hit the cap.
        for (int i = 0; i < 200; ++i) {
            Point p1, p2;
            int32_t d1 = 0, d2 = 0;
            const TOK::PathState s1 = twin.GetNextPoint(p1, d1), s2 = loaded.GetNextPoint(p2, d2);
            ASSERT_EQ(s1, s2) << k << " step " << i;
            ASSERT_EQ(p1, p2) << k << " step " << i;
            ASSERT_EQ(d1, d2) << k << " step " << i;
            if (s1 != TOK::pfInProgress) break;
        }
        EXPECT_EQ(twin.GetState(), TOK::pfFinished) << k;
    }
    // Both finders still abort alike.
    pTwins->m_pFinder->InvalidateBox({{0, 0}, {800, 400}});
    // The box covers the full field, 16 * 50 by 8 * 50. Comparing saves afterwards shows that the
    // loaded finder's live list leads to the same paths as the original's.
    pLoaded->m_pFinder->InvalidateBox({{0, 0}, {800, 400}});
    EXPECT_EQ(SaveRealm(*pLoaded), SaveRealm(*pTwins));
}

// The start of a saved realm up to, but not including, its walker count. The cases below append
// that count and whatever follows.
const std::string kRealmHead = Code("tsrl") + I32(2) + I32(2) + std::string(8, '\x04');

// The part of a path that comes after its finder. The 0 behind the class means that no extra point
// precedes the count, unlike the 1 in the byte test above.
std::string PathBody(int32_t iClass, int32_t iPoints)
{
    std::string strBody = I32(100) + I32(900) + I32(15) + I32(iClass) + I32(0) + I32(iPoints);
    // At most four points are written whatever the count claims. A count of -1 therefore writes
    // none, and 0x10000000 promises about 3.2 billion bytes of points but supplies 48.
    for (int32_t k = 0; k < iPoints && k < 4; ++k)
        strBody += Pt({k, k});
    return strBody + I32(0) + Pt({0, 0}) + Pt({0, 0}) + Pt({0, 0}) + Pt({0, 0}) + std::string(4, '\0');
}

TEST(DamagedSave, SoundSaveLoadsAndDamagedOnesThrow)
{
    // A realm with one walker whose path is listed by the realm's finder.
    const std::string strSound = kRealmHead + I32(1) + Code("path") + Code("ptfr") + Code("esca") + I32(0) + I32(1) + Code("esca") + I32(1) + PathBody(0, 2) +
                                 Code("esca") + I32(2);
    // The undamaged save is the baseline: since it loads, the refusals below come from the damage.
    // Here the numbering is realm 0, path 1, finder 2, because the realm is written first.
    EXPECT_FALSE(LoadRefused(strSound));
    // The cases vary the sound save. Cutting 3 bytes leaves its last number incomplete, and the
    // realm of another class is a reference to object 1, the path, where a realm is expected. The
    // later cases break the rule that a path and the finder it names must agree: that finder lists
    // it exactly once, and no other finder does.
    struct Case {
        const char* szWhat;
        std::string strBytes;
    } cases[] = {
        {"truncated", strSound.substr(0, strSound.size() - 3)},
        {"a path without a finder", kRealmHead + I32(1) + Code("path") + Code("inva") + PathBody(0, 0) + Code("inva")},
        {"a finder without a realm", kRealmHead + I32(1) + Code("path") + Code("ptfr") + Code("inva")},
        {"a realm of another class", kRealmHead + I32(1) + Code("path") + Code("ptfr") + Code("esca") + I32(1)},
        {"a class beyond 6", kRealmHead + I32(1) + Code("path") + Code("ptfr") + Code("esca") + I32(0) + I32(1) +
                                 Code("esca") + I32(1) + PathBody(7, 0) + Code("esca") + I32(2)},
        {"a negative point count", kRealmHead + I32(1) + Code("path") + Code("ptfr") + Code("esca") + I32(0) + I32(1) +
                                       Code("esca") + I32(1) + PathBody(0, -1) + Code("esca") + I32(2)},
        {"more points than the input", kRealmHead + I32(1) + Code("path") + Code("ptfr") + Code("esca") + I32(0) +
                                           I32(1) + Code("esca") + I32(1) + PathBody(0, 0x10000000)},
        {"a negative live count", kRealmHead + I32(1) + Code("path") + Code("ptfr") + Code("esca") + I32(0) + I32(-1)},
        {"a path its finder does not list", kRealmHead + I32(1) + Code("path") + Code("ptfr") + Code("esca") + I32(0) +
                                                I32(0) + PathBody(0, 0) + Code("esca") + I32(2)},
        {"a path listed twice", kRealmHead + I32(1) + Code("path") + Code("ptfr") + Code("esca") + I32(0) + I32(2) +
                                    Code("esca") + I32(1) + Code("esca") + I32(1) + PathBody(0, 0) + Code("esca") +
                                    I32(2)},
        // The path names finder A; the realm's finder B, read inside A's
        // realm, lists the path too.
        {"a path listed by another finder", kRealmHead + I32(1) + Code("path") + Code("ptfr") + Code("tsrl") + I32(2) +
                                                I32(2) + std::string(8, '\x04') + I32(0) + Code("ptfr") +
                                                Code("esca") + I32(3) + I32(1) + Code("esca") + I32(1) + I32(0) +
                                                PathBody(0, 0) + Code("esca") + I32(2)},
        // A second realm read inside the finder holds a walker whose path
        // names the finder, which then does not list it.
        {"a claim the finder leaves unlisted",
         kRealmHead + I32(1) + Code("path") + Code("ptfr") + Code("tsrl") + I32(2) + I32(2) + std::string(8, '\x04') +
             I32(1) + Code("path") + Code("esca") + I32(2) + PathBody(0, 0) + Code("esca") + I32(2) + I32(1) +
             Code("esca") + I32(1) + PathBody(0, 0) + Code("esca") + I32(2)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(LoadRefused(c.strBytes)) << c.szWhat;
    // Checked after the whole loop, since each refused load may already have created realms,
    // finders and paths that refer to each other. They must be freed although the load throws.
    EXPECT_FALSE(LeaksFound());
}

} // namespace
