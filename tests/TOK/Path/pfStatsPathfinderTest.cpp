// The statistics decorator: distance classes, counting and passing requests
// on, the lines it logs when it goes, and its saves.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/TOK/LogCapture.h"
#include "tests/TOK/PersistBytes.h"
#include "tests/TOK/TextRealm.h"
#include "TOK/Path/pfStatsPathfinder.h"
#include "TOK/Path/pfStraightLinePF.h"

namespace {

using BAS::Point;

TEST(StatsPathfinder, DistanceClassesDoubleFromTenUnits)
{
    // Class 0 is everything below 10, and class n above it runs from 10 x 2^(n-1) up to but not
    // including 10 x 2^n. The distance 1000 falls into 640 to 1280, class 7, while 1280 itself
    // starts class 8. Height counts only if both points have one: (0, 0) to (0, 0, 10) is class 0.
    struct Case {
        Point start, dest;
        uint32_t uClass;
    } cases[] = {
        {{0, 0}, {9, 0}, 0},          {{0, 0}, {10, 0}, 1},          {{5, 5}, {5, 24}, 1},
        {{0, 0}, {20, 0}, 2},         {{0, 0}, {600, 800}, 7},       {{0, 0}, {1279, 0}, 7},
        {{0, 0}, {1280, 0}, 8},       {{0, 0, 0}, {0, 0, 10}, 1},    {{0, 0}, {0, 0, 10}, 0},
        {{0, 0}, {2000000000, 0}, 28},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TOK::PathDistanceClass(c.start, c.dest), c.uClass) << c.dest.x << "," << c.dest.y;
}

// A straight-line finder on 1600 units square, in a decorator.
class StatsTest : public ::testing::Test {
protected:
    // 32 by 32 cells make up the 1600 units, so one cell is 50 units wide.
    StatsTest() : m_realm(std::vector<std::string>(32, std::string(32, '.'))) {}

    TextRealm m_realm;
};

TEST_F(StatsTest, RequestsAreCountedPassedOnAndLoggedAtTheEnd)
{
    LogCapture log;
    auto* pInner = TOK::StraightLinePF::Create(&m_realm);
    auto pStats = std::make_unique<TOK::StatsPathfinder>(pInner);
    EXPECT_EQ(pStats->GetRealm(), &m_realm);
    std::unique_ptr<TOK::IPath> pPath(pStats->FindPath({10, 10}, {19, 10}, 100, 1000, 15, 2));
    EXPECT_NE(pPath, nullptr);
    EXPECT_EQ(pPath->GetDestination(), Point(19, 10));
    // The first destination has a negative x and lies outside the realm, so the path goes to the
    // second. The request is still counted by the first, in class 1, not by the 1000 units to the
    // second.
    const Point dests[] = {{-5, 5}, {610, 810}};
    pPath.reset(pStats->FindPath({10, 10}, dests, dests + 2, 100, 1000, 15, 2));
    ASSERT_NE(pPath, nullptr) << "the finder inside picks its destination";
    EXPECT_EQ(pPath->GetDestination(), Point(610, 810));
    // 600 and 800 make a distance of 1000, class 7; the negative y puts the destination outside
    // the realm.
    pPath.reset(pStats->FindPath({0, 0}, {600, -800}, 100, 1000, 15, 2));
    EXPECT_EQ(pPath, nullptr) << "a failed request counts too";
    pPath.reset(pStats->FindPath({0, 0}, {10, 0}, 100, 1000, 15, 2));
    // An empty range of destinations gives no path and is not counted, so five calls make a total
    // of four.
    pPath.reset(pStats->FindPath({0, 0}, dests, dests, 100, 1000, 15, 2));
    EXPECT_EQ(pPath, nullptr);
    // The first destination decides the class: 15 units away.
    EXPECT_EQ(pStats->GetCounts(), (std::vector<uint32_t>{1, 2, 0, 0, 0, 0, 0, 1}));
    // The summary is written by the destructor, so the decorator has to go before the log is read.
    pStats.reset();
    const std::vector<std::string> lines = log.Take("PFStats");
    // One line for each class that has requests, then the total; the empty classes between 20 and
    // 640 are left out.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("1 pathfinding requests in range [0,10)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("2 pathfinding requests in range [10,20)"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("1 pathfinding requests in range [640,1280)"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("TOTAL pathfinding requests: 4"), std::string::npos) << lines[3];
}

TEST_F(StatsTest, WithoutRequestsNothingIsLogged)
{
    LogCapture log;
    {
        // The inner block ends the decorator's life while the log is still being captured.
        TOK::StatsPathfinder stats(TOK::StraightLinePF::Create(&m_realm));
    }
    EXPECT_TRUE(log.Take("pathfinding requests").empty());
}

// The array of five is four letters and the closing zero, so a code of another length does not
// compile.
std::string Code(const char (&sz)[5]) { return U32Bytes(BAS::PersistCode(sz)); }
std::string I32(int32_t i) { return U32Bytes(static_cast<uint32_t>(i)); }

using StatsSaveTest = StatsTest;

TEST_F(StatsSaveTest, CountsLoadWithTheFinderAndDamagedSavesThrow)
{
    TOK::StatsPathfinder stats(TOK::StraightLinePF::Create(&m_realm));
    // Distance 5 is class 0 and distance 100 falls into 80 to 160, class 4, which makes the counts
    // 1, 0, 0, 0, 2.
    for (const Point& dest : {Point(5, 0), Point(100, 0), Point(100, 0)})
        std::unique_ptr<TOK::IPath>(stats.FindPath({0, 0}, dest, 100, 1000, 15, 2));
    const std::string strBytes = SaveBytes([&](BAS::IPersistStream& s) { stats.Persist(s); });
    // The counts are saved as their number followed by each value, and they form the end of the
    // save, after the finder and its realm.
    const std::string strCounts = I32(5) + I32(1) + I32(0) + I32(0) + I32(0) + I32(2);
    ASSERT_EQ(strBytes.substr(0, 8), Code("slpf") + Code("tsrl"));
    ASSERT_EQ(strBytes.substr(strBytes.size() - strCounts.size()), strCounts);

    // Declared before the decorator so that it is destroyed after it: the finder inside still
    // refers to this realm.
    std::unique_ptr<BAS::IPersistent> pLoadedRealm;
    TOK::StatsPathfinder loaded;
    LoadBytes(strBytes, [&](BAS::IPersistStream& s) {
        loaded.Persist(s);
        BAS::IPersistent* pRealm = dynamic_cast<BAS::IPersistent*>(loaded.GetRealm());
        // Takes the loaded realm over from the stream while the stream still exists; the pointer
        // outside then owns it.
        s.TakeObject(pRealm);
        pLoadedRealm.reset(pRealm);
    });
    EXPECT_EQ(loaded.GetCounts(), stats.GetCounts());
    ASSERT_NE(loaded.GetRealm(), nullptr);
    // The realm is a new object built from the save, not the one the finder was saved with.
    EXPECT_NE(loaded.GetRealm(), &m_realm);
    EXPECT_EQ(loaded.GetRealm()->GetTerrain()->m_nSizeX, 1600);

    // The save up to the counts, to which the damaged cases add bad counts of their own.
    const std::string strFinder = strBytes.substr(0, strBytes.size() - strCounts.size());
    struct Case {
        const char* szWhat;
        std::string strBytes;
    } cases[] = {
        {"no finder inside", Code("inva") + I32(0)},
        {"a realm as the finder", Code("tsrl") + strBytes.substr(8)},
        {"a negative count", strFinder + I32(-1)},
        {"more counts than the input holds", strFinder + I32(3) + I32(1)},
        {"more classes than distances have", strFinder + I32(65) + std::string(65 * 4, '\0')},
    };
    // The save with 65 classes carries all of its 65 values, so it must be refused for the number
    // itself and not for running out of input. The one before it announces three counts and holds
    // one.
    for (const Case& c : cases) {
        TOK::StatsPathfinder damaged;
        EXPECT_THROW(LoadBytes(c.strBytes, [&](BAS::IPersistStream& s) { damaged.Persist(s); }),
                     BAS::Persist::Exception)
            << c.szWhat;
    }
}

} // namespace
