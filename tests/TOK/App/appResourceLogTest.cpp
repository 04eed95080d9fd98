// The resource log against a brute-force model, its graph as recorded
// lines, its persisted bytes, stale owners and damaged streams.
#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "BAS/Files/psPersistStream.h"
#include "TOK/App/appHeadlessRenderEngine.h"
#include "TOK/App/appResourceLog.h"
#include "TOK/App/appResourceLogGraph.h"
#include "TOK/Script/luaVar.h"
#include "tests/TOK/PersistBytes.h"

#include <gtest/gtest.h>

namespace {

using namespace TOK;

// The cast is unchecked and the result of FindVar is used directly, so szName must name an
// existing integer variable.
void SetVar(const char* szName, int32_t iValue)
{
    static_cast<LuaInt*>(FindVar(szName))->Set(iValue);
}

// Every query as a scan over the calls made so far, in call order.
struct LogModel {
    // AddGlobal keeps at most one of these for a pair of time and resource.
    struct Global {
        int32_t iTime, iResource, iAmount;
    };
    std::vector<ResourceLogEntry> entries;
    std::vector<Global> globals;

    void Add(Handle h, int32_t t, int32_t r, int32_t a) { entries.push_back({h, t, r, a}); }
    // A second amount for the same time and resource replaces the first instead of adding to it.
    void AddGlobal(int32_t t, int32_t r, int32_t a)
    {
        for (Global& g : globals)
            if (g.iTime == t && g.iResource == r) {
                g.iAmount = a;
                return;
            }
        globals.push_back({t, r, a});
    }
    // Only times strictly before t go; an entry at exactly t stays.
    void Trim(int32_t t)
    {
        std::erase_if(entries, [t](const ResourceLogEntry& e) { return e.iTime < t; });
        std::erase_if(globals, [t](const Global& g) { return g.iTime < t; });
    }
    // Sums one owner's entries from iSince on, with no upper limit. Consumption keeps its sign
    // here: amounts 3 and -6 give {3, -6}. A zero amount falls on the consumption side and changes
    // nothing.
    std::pair<int32_t, int32_t> Get(Handle h, int32_t iSince, int32_t r) const
    {
        int32_t p = 0, c = 0;
        for (const ResourceLogEntry& e : entries)
            if (e.owner == h && e.iResource == r && e.iTime >= iSince) (e.iAmount > 0 ? p : c) += e.iAmount;
        return {p, c};
    }
    // Amount, production, consumption over [first, last]; the amount of the
    // latest time that has one.
    std::tuple<int32_t, int32_t, int32_t> Window(int64_t iFirst, int64_t iLast, int32_t r) const
    {
        int32_t p = 0, c = 0;
        for (const ResourceLogEntry& e : entries)
            if (e.iResource == r && e.iTime >= iFirst && e.iTime <= iLast) (e.iAmount > 0 ? p : c) += e.iAmount;
        // Starts below any 32-bit time, so the first amount that fits is taken even when its time
        // is negative.
        int64_t iBest = INT64_MIN;
        int32_t a = 0;
        // An amount of -1 counts as none recorded, so an older real amount in the window is used
        // instead. If there is none, the result stays 0.
        for (const Global& g : globals)
            if (g.iResource == r && g.iTime >= iFirst && g.iTime <= iLast && g.iAmount != -1 && g.iTime > iBest) {
                iBest = g.iTime;
                a = g.iAmount;
            }
        // Consumption is turned positive here, unlike in Get: entries of 3 and -6 give 3 and 6.
        return {a, p, -c};
    }
};

class ResourceLogTest : public ::testing::Test {
protected:
    // The variables are global and outlive the fixture, so they go back to 0 before the next test
    // reads them.
    void TearDown() override
    {
        SetVar("const.ecResourceLogHistoryInterval", 0);
        SetVar("const.ecDisplayGraphPeriod", 0);
    }

    // The comparison is strict, so neighbours with equal times pass; several entries may share a
    // time.
    static void ExpectSorted(const ResourceLog& log)
    {
        EXPECT_TRUE(std::is_sorted(log.Entries().begin(), log.Entries().end(),
                                   [](auto& a, auto& b) { return a.iTime < b.iTime; }));
        EXPECT_TRUE(std::is_sorted(log.Totals().begin(), log.Totals().end(),
                                   [](auto& a, auto& b) { return a.iTime < b.iTime; }));
    }

    ResourceLog log;
};

TEST_F(ResourceLogTest, RandomSequencesMatchTheModel)
{
    // The fixed seed makes every run draw the same sequence, so a failure can be repeated.
    std::mt19937 again(11);
    auto next = [&](int n) { return int32_t(again() % n); };
    for (int iRound = 0; iRound < 20; ++iRound) {
        ResourceLog fresh;
        LogModel model;
        const int32_t iInterval = next(4) * 5;
        SetVar("const.ecResourceLogHistoryInterval", iInterval);
        for (int iStep = 0; iStep < 300; ++iStep) {
            // Amounts run from -11 to 39, so 0 and the special value -1 turn up too.
            const int32_t t = next(100), r = next(3), a = next(51) - 11;
            // Owners are 0, 0x100 and 0x200. Only 0x100 is asked for below, so the entries of the
            // other two must be filtered out.
            const Handle h{uint32_t(next(3) << 8)};
            // One draw in twelve records a global amount and one trims; the other ten add entries.
            switch (next(12)) {
            case 0:
                fresh.AddGlobal(t, r, a);
                model.AddGlobal(t, r, a);
                break;
            case 1:
                // At most 24, so a trim cuts the early times and leaves the later ones to query.
                fresh.Trim(t / 4);
                model.Trim(t / 4);
                break;
            default:
                fresh.Add(h, t, r, a);
                model.Add(h, t, r, a);
                break;
            }
        }
        for (int32_t r = 0; r < 3; ++r) {
            // The times start before the first possible entry and end at 109, beyond the last one
            // at 99.
            for (int32_t t = -5; t < 110; t += 3) {
                int32_t p, c, amount;
                fresh.Get(Handle{1u << 8}, t, r, p, c);
                EXPECT_EQ(std::make_pair(p, c), model.Get(Handle{1u << 8}, t, r));
                fresh.GetAbsolute(t, r, amount, p, c);
                // Both ends of the window count: with an interval of 5, time 10 covers 5 to 10.
                EXPECT_EQ(std::make_tuple(amount, p, c), model.Window(int64_t(t) - iInterval, t, r));
            }
            // Period 0 puts all samples at time 100. Period -30 starts at 130, and the later
            // samples are held to 100.
            for (int32_t iPeriod : {0, 7, 50, 120, -30}) {
                for (int32_t iCount : {0, 1, 13}) {
                    ResourceGraphData data;
                    fresh.GetGraphData(100, iPeriod, iCount, r, data);
                    // A count of n gives n + 1 samples, so a count of 0 still gives one, at the
                    // start of the period.
                    ASSERT_EQ(data.amounts.size(), size_t(iCount) + 1);
                    for (int32_t k = 0; k <= iCount; ++k) {
                        int64_t iEnd = 100 - int64_t(iPeriod);
                        // The product is taken before the division: period 50 and count 13 put k =
                        // 1 at 50 + 50 / 13 = 53. With a count of 0 only k = 0 runs, so nothing is
                        // divided by zero.
                        if (k > 0) iEnd = std::min<int64_t>(iEnd + int64_t(k) * iPeriod / iCount, 100);
                        // Sample 0 is the newest, while k counts from the oldest.
                        const size_t i = size_t(iCount - k);
                        EXPECT_EQ(std::make_tuple(data.amounts[i], data.productions[i], data.consumptions[i]),
                                  model.Window(iEnd - iInterval, iEnd, r))
                            << "period " << iPeriod << " count " << iCount << " sample " << i;
                    }
                }
            }
        }
        ExpectSorted(fresh);
    }
}

TEST_F(ResourceLogTest, TotalsKeepAmountsAndSumsApart)
{
    const Handle a{1u << 8}, b{2u << 8};
    log.Add(a, 5, 1, 3);
    log.Add(b, 5, 1, 4);
    // A zero amount still makes an entry and a total. Added last but with the earliest time, it
    // must be sorted in before the others.
    log.Add(a, 2, 1, 0);
    ASSERT_EQ(log.Entries().size(), 3u);
    // The two entries at time 5 share one total, whose production is 3 + 4 = 7 across both owners.
    ASSERT_EQ(log.Totals().size(), 2u);
    EXPECT_EQ(log.Totals()[0].iTime, 2);
    EXPECT_EQ(log.Totals()[0].iConsumption, 0);
    EXPECT_EQ(log.Totals()[1].iProduction, 7);
    // Adding entries leaves the amount marked as not recorded; only AddGlobal sets it.
    EXPECT_EQ(log.Totals()[1].iAmount, kNoRecordedAmount);

    // Fills in the amount of the total that already exists for time 5 and resource 1.
    log.AddGlobal(5, 1, 40);
    log.Add(a, 5, 1, -6);
    EXPECT_EQ(log.Totals()[1].iAmount, 40);
    // Totals hold consumption as a positive number, while Get further down returns the same entry
    // as -6.
    EXPECT_EQ(log.Totals()[1].iConsumption, 6);
    // An earlier global goes where the binary searches look for it.
    log.AddGlobal(1, 2, 9);
    log.AddGlobal(3, 2, -1);
    ExpectSorted(log);
    int32_t iAmount, iProduction, iConsumption;
    log.GetAbsolute(1, 2, iAmount, iProduction, iConsumption);
    EXPECT_EQ(iAmount, 9);
    log.GetAbsolute(3, 2, iAmount, iProduction, iConsumption);
    // A recorded -1 reads as no amount, so the query gives 0.
    EXPECT_EQ(iAmount, 0);

    int32_t p, c;
    log.Get(a, 5, 1, p, c);
    // Owner b's 4 is left out, though it counts in the total for the same time.
    EXPECT_EQ(std::make_pair(p, c), std::make_pair(3, -6));
    log.Trim(-100);
    // A limit before every entry drops nothing: the totals are those at times 1, 2, 3 and 5.
    EXPECT_EQ(log.Totals().size(), 4u);
    log.Trim(1000);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(log.Totals().empty());
}

// Records the UI lines a graph queues.
class LineRecorder : public CHeadlessRenderEngine {
public:
    // The end points are kept in the order they were passed, because the tests check the direction
    // of a line.
    struct Line {
        int32_t x0, y0, x1, y1;
        uint32_t uColour;
    };
    void DrawUILine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t uColour) override
    {
        lines.push_back({x0, y0, x1, y1, uColour});
    }

    std::vector<Line> lines;
};

class ResourceGraphTest : public ResourceLogTest {
protected:
    // Puts the recorder in place of the global engine. The colours 1, 2 and 3 tell the series
    // apart in the recorded lines.
    void SetUp() override
    {
        m_pSaved = g_pRenderEngine;
        g_pRenderEngine = &recorder;
        SetVar("const.rgbAmount", 1);
        SetVar("const.rgbProduction", 2);
        SetVar("const.rgbConsumption", 3);
    }
    void TearDown() override
    {
        // The recorder dies with the fixture, so the global must stop pointing at it first.
        g_pRenderEngine = m_pSaved;
        ResourceLogTest::TearDown();
    }

    LineRecorder recorder;
    IRenderEngine* m_pSaved = nullptr;
};

TEST_F(ResourceGraphTest, ScaleIsTheFirstStepAboveTheMaximum)
{
    // The scale must lie strictly above the maximum, so 10 moves on to 20 and 5000 to 10000. The
    // last step is a ceiling: 20000 still gets 10000.
    struct Case {
        int32_t iHeld;
        int32_t iScale;
    } cases[] = {{0, 10}, {9, 10}, {10, 20}, {4999, 5000}, {5000, 10000}, {20000, 10000}};
    for (const Case& c : cases) {
        ResourceLog fresh;
        fresh.AddGlobal(0, 1, c.iHeld);
        EXPECT_EQ(DrawResourceLogGraph(fresh, 1, 0, 0, 0, 4, 100), c.iScale) << c.iHeld;
    }
    // With an empty log and a left edge beyond the right one, the lowest step still comes back.
    EXPECT_EQ(DrawResourceLogGraph(log, 1, 0, 5, 0, 4, 100), 10);
}

TEST_F(ResourceGraphTest, LinesRunFromTheOlderSampleToTheNewer)
{
    SetVar("const.ecDisplayGraphPeriod", 3);
    // The samples fall at times 10, 9, 8 and 7, so only the newest sees this amount. It is above
    // the largest step, which gives the scale of 10000.
    log.AddGlobal(10, 1, 30000);
    recorder.lines.clear();
    EXPECT_EQ(DrawResourceLogGraph(log, 1, 10, 100, 50, 103, 150), 10000);
    // N = 3: samples 0..3, lines for i = 0 and 1, two per series.
    ASSERT_EQ(recorder.lines.size(), 12u);
    const LineRecorder::Line& first = recorder.lines[0];
    // The newest sample sits at the left edge, x = 100, and the older one a pixel to its right.
    EXPECT_EQ(first.x0, 101);
    EXPECT_EQ(first.x1, 100);
    EXPECT_EQ(first.uColour, 1u);
    // The held amount is in sample 0 alone; smoothed over 4 samples it is
    // 7500 of 10000 at the newer end of every line.
    EXPECT_EQ(first.y1, 150 - 7500 * 100 / 10000);
    // Lines come in pairs, one pair per series, and all three series are drawn for one step before
    // the next step begins.
    EXPECT_EQ(recorder.lines[2].uColour, 2u);
    EXPECT_EQ(recorder.lines[4].uColour, 3u);
    // A value of zero lies on the bottom edge.
    EXPECT_EQ(recorder.lines[2].y0, 150);
    recorder.lines.clear();
    // A width of 1 gives N = 1, which leaves no step to draw a line for.
    DrawResourceLogGraph(log, 1, 10, 100, 50, 101, 150);
    EXPECT_TRUE(recorder.lines.empty());
}

class ResourceLogPersistTest : public ResourceLogTest {
protected:
    // Persist checks owners against the handle table, so it must exist before a log is saved or
    // loaded.
    void SetUp() override { HandleManager::Create(8, 4); }
    void TearDown() override
    {
        HandleManager::FreeTables();
        ResourceLogTest::TearDown();
    }
};

TEST_F(ResourceLogPersistTest, SavedBytesAndStaleOwners)
{
    // There is no object at this address; it only fills the slot so that its handle counts as
    // live.
    GameObject* pFake = reinterpret_cast<GameObject*>(uintptr_t(0x1000));
    const int32_t iLive = g_pHandleManager->AllocAsync(pFake);
    const Handle live = Handle::Make(iLive, g_pHandleManager->GetGeneration(iLive));
    // The same slot with the next generation, so it does not match the object held there. The cast
    // wraps 255 to 0.
    const Handle stale = Handle::Make(iLive, uint8_t(live.Generation() + 1));
    log.Add(live, 1, 2, 3);
    log.Add(stale, 4, 2, -5);
    log.AddGlobal(4, 2, 70);
    const std::string strBytes = SaveBytes([&](BAS::IPersistStream& s) { log.Persist(s); });
    // A count, then each entry as owner, time, resource and amount; a second count, then each
    // total as time, resource, amount, consumption and production. Consumption comes before
    // production, and the stale owner is written as 0.
    const std::string strExpected = U32Bytes(2) + U32Bytes(live.m_value) + U32Bytes(1) + U32Bytes(2) + U32Bytes(3) +
                                    U32Bytes(0) + U32Bytes(4) + U32Bytes(2) + U32Bytes(uint32_t(-5)) + U32Bytes(2) +
                                    U32Bytes(1) + U32Bytes(2) + U32Bytes(uint32_t(-1)) + U32Bytes(0) + U32Bytes(3) +
                                    U32Bytes(4) + U32Bytes(2) + U32Bytes(70) + U32Bytes(5) + U32Bytes(0);
    EXPECT_EQ(strBytes, strExpected);
    // Saving also clears the stale owner in the log in memory, not just in the stream.
    EXPECT_EQ(log.Entries()[1].owner.m_value, 0u);

    ResourceLog loaded;
    LoadBytes(strBytes, [&](BAS::IPersistStream& s) { loaded.Persist(s); });
    int32_t p, c;
    loaded.Get(live, 0, 2, p, c);
    EXPECT_EQ(std::make_pair(p, c), std::make_pair(3, 0));
    // Saving the loaded log again gives the same bytes, so the load lost nothing.
    EXPECT_EQ(SaveBytes([&](BAS::IPersistStream& s) { loaded.Persist(s); }), strBytes);
}

TEST_F(ResourceLogPersistTest, DamagedStreamsThrowAndKeepTheLog)
{
    log.Add(Handle{}, 1, 2, 3);
    const std::string strGood = SaveBytes([&](BAS::IPersistStream& s) { log.Persist(s); });
    // The first case ends in the middle of the last 32-bit value. The other two are refused for
    // what they say, not for a cut end.
    const std::string cases[] = {
        strGood.substr(0, strGood.size() - 2),
        // A count far beyond the input.
        U32Bytes(0x7FFFFFFF) + strGood.substr(4),
        // Entries out of time order.
        U32Bytes(2) + U32Bytes(0) + U32Bytes(9) + U32Bytes(1) + U32Bytes(1) + U32Bytes(0) + U32Bytes(3) +
            U32Bytes(1) + U32Bytes(1) + U32Bytes(0),
    };
    for (const std::string& strBad : cases) {
        ResourceLog target;
        // An entry at time 50, which occurs in none of the bad streams, shows that a failed load
        // leaves the old content alone.
        target.Add(Handle{}, 50, 1, 1);
        EXPECT_THROW(LoadBytes(strBad, [&](BAS::IPersistStream& s) { target.Persist(s); }), BAS::Persist::Exception);
        ASSERT_EQ(target.Entries().size(), 1u);
        EXPECT_EQ(target.Entries()[0].iTime, 50);
    }
}

} // namespace
