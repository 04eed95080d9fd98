// The range allocator: the cases of its rules, and random operations
// against a plain model of byte ownership.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "GFX/Device/reBWList.h"
#include "tests/TOK/LogCapture.h"

using namespace GFX;

namespace {

// [used 100][free 50][used 30]
void MakeUsedFreeUsed(BWList& list)
{
    // One free item of 180 is carved from the front, which puts the ranges at 0, 100 and 150.
    // Releasing the middle one leaves a hole of 50 between two used neighbours. A failing ASSERT_
    // leaves this helper but not the test that called it.
    list.Grow(180);
    uint32_t a, b, c;
    ASSERT_TRUE(list.Allocate(a, 100, false));
    ASSERT_TRUE(list.Allocate(b, 50, false));
    ASSERT_TRUE(list.Allocate(c, 30, false));
    list.Release(b);
}

TEST(BWList, ReleasesMergeWithTheirNeighbours)
{
    LogCapture log;
    BWList list;
    MakeUsedFreeUsed(list);
    // The item at 100 is already free, so this is logged and changes nothing; the free size
    // checked below is still 100 + 50.
    list.Release(100);
    EXPECT_EQ(log.Take("BWList: trying to release item that is not allocated (start=100)!").size(), 1u);
    list.Release(0);
    EXPECT_EQ(list.GetFreeSize(), 150u);
    uint32_t uStart;
    ASSERT_TRUE(list.Allocate(uStart, 150, false)) << "one free item of 150 at the front";
    EXPECT_EQ(uStart, 0u);
    list.Release(0);
    // The range at 150 is the last one in use. Its release has to join the free 150 in front of
    // it, as the allocation of 180 then proves.
    list.Release(150);
    EXPECT_EQ(list.GetFreeSize(), 180u);
    EXPECT_EQ(list.GetUsedCount(), 0u);
    ASSERT_TRUE(list.Allocate(uStart, 180, true)) << "one free item of 180, the last";
    list.Release(0);
    // 130 lies inside the free item and is not the start of one, which gives a different message
    // from releasing a free item by its start.
    list.Release(130);
    EXPECT_EQ(log.Take("BWList: can not find the item with start=130 to release!").size(), 1u);
}

TEST(BWList, AllocationsThatCannotFit)
{
    BWList list;
    // Starts at a recognisable value, so the check shows that a failed allocation overwrites it
    // with 0xFFFFFFFF.
    uint32_t uStart = 7;
    EXPECT_FALSE(list.Allocate(uStart, 0, false));
    EXPECT_EQ(uStart, 0xFFFFFFFFu);
    MakeUsedFreeUsed(list);
    list.Grow(40);  // [used 100][free 50][used 30][free 40]: 90 free, in two pieces
    // 60 is below the 90 free bytes in total, but no single piece holds it. 91 exceeds even the
    // total.
    EXPECT_FALSE(list.Allocate(uStart, 60, false));
    EXPECT_FALSE(list.Allocate(uStart, 91, false));
    ASSERT_TRUE(list.Allocate(uStart, 40, true)) << "the last item, although the first free one fits";
    EXPECT_EQ(uStart, 180u);
    // The last item is in use by now, so the request falls back to the hole at 100, of which 5
    // bytes stay free.
    ASSERT_TRUE(list.Allocate(uStart, 45, true)) << "no room at the end: first fit";
    EXPECT_EQ(uStart, 100u);
    list.Clear();
    EXPECT_EQ(list.GetTotalSize(), 0u);
}

TEST(BWList, GrowingExtendsAFreeLastItemOrAddsOne)
{
    BWList list;
    list.Grow(10);
    list.Grow(10);
    uint32_t uStart;
    // 20 fits only if the second Grow widened the free item left by the first. After this
    // allocation the last item is used, so the next Grow has to add a new one, starting at 20.
    ASSERT_TRUE(list.Allocate(uStart, 20, false));
    list.Grow(5);
    ASSERT_TRUE(list.Allocate(uStart, 5, false));
    EXPECT_EQ(uStart, 20u);
    list.Release(0);
    list.Release(20);
}

TEST(BWList, ALeakIsLoggedWhenTheListGoes)
{
    // Declared outside the inner block because the message comes from the list's destructor and
    // has to be captured after the list is gone.
    LogCapture log;
    {
        BWList list;
        list.Grow(300);
        uint32_t uStart;
        // The 300 split into 100 used and 200 free. A third in use is 33.3 percent, and the
        // message is expected to say 34.
        list.Allocate(uStart, 100, false);
    }
    EXPECT_EQ(log.Take("BWList: there are items leaked in the Black-White list - (1 used, 1 free, 2 total, 34% used space)!")
                  .size(),
              1u);
    { BWList empty; }
    EXPECT_TRUE(log.Take("leaked").empty());
}

// Random operations against a model that knows which bytes each range owns.
TEST(BWList, RandomOperationsAgreeWithAModel)
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    BWList list;
    uint32_t uTotal = 0;
    std::map<uint32_t, uint32_t> used;  // start -> size
    for (int step = 0; step < 20000; ++step) {
        // Of ten values, 0 grows the list, 1 to 5 allocate and 6 to 9 release a random range if
        // there is one.
        const int op = int(random() % 10);
        if (op == 0) {
            const uint32_t uGrow = random() % 64 + 1;
            list.Grow(uGrow);
            uTotal += uGrow;
        } else if (op < 6) {
            // A size of 0 can come up and must be refused, which the ASSERT_GT after a successful
            // allocation verifies.
            const uint32_t uSize = random() % 48;
            uint32_t uStart;
            const bool bOk = list.Allocate(uStart, uSize, random() % 2 == 0);
            if (!bOk) continue;
            ASSERT_GT(uSize, 0u);
            ASSERT_LE(uStart + uSize, uTotal);
            // The model's ranges are disjoint and sorted by start, so a new range that clears its
            // two neighbours clears the rest too.
            auto next = used.lower_bound(uStart);
            if (next != used.end()) {
                ASSERT_LE(uStart + uSize, next->first) << "overlaps the next range";
            }
            if (next != used.begin()) {
                auto previous = std::prev(next);
                ASSERT_LE(previous->first + previous->second, uStart) << "overlaps the previous range";
            }
            used[uStart] = uSize;
        } else if (!used.empty()) {
            auto it = used.begin();
            std::advance(it, random() % used.size());
            list.Release(it->first);
            used.erase(it);
        }
        uint32_t uUsedBytes = 0;
        for (const auto& [start, size] : used) uUsedBytes += size;
        ASSERT_EQ(list.GetFreeSize(), uTotal - uUsedBytes);
        ASSERT_EQ(list.GetUsedCount(), used.size());
    }
    for (const auto& [start, size] : used) list.Release(start);
    EXPECT_EQ(list.GetFreeSize(), uTotal);
    uint32_t uStart;
    EXPECT_TRUE(list.Allocate(uStart, uTotal, false)) << "everything merged back into one item";
    // Given back before the list goes, since its destructor logs ranges still in use.
    list.Release(0);
}

} // namespace
