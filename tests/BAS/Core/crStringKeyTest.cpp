/*
 * Checks that equal texts are interned as one key, whose stored text has a single address. The
 * tests cover where that text lives, the predefined empty and null keys, and interning from
 * several threads at once. Freeing the table is tried last, in a child process, because it would
 * spoil keys held elsewhere in this one.
 */
#include "BAS/Core/crStringKey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(StringKey, EqualTextsGiveOneKey)
{
    std::string strA = "Alpha";
    char szB[] = "Alpha";
    const BAS::StringKey a(strA.c_str()), b(szB);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.c_str(), b.c_str());
    // The key points to a stored copy and not to the caller's buffer, so the change to strA below
    // leaves it alone.
    EXPECT_NE(a.c_str(), strA.c_str());
    strA[0] = 'X';
    EXPECT_STREQ(a.c_str(), "Alpha");

    EXPECT_FALSE(BAS::StringKey("a") == BAS::StringKey("A"));
    EXPECT_TRUE(BAS::StringKey("") == BAS::StringKey());
    EXPECT_TRUE(BAS::StringKey().IsEmpty());
    // Null() is an ordinary text with a fixed spelling, and differs from the empty key.
    EXPECT_TRUE(BAS::StringKey("___null_string___") == BAS::StringKey::Null());
    EXPECT_FALSE(BAS::StringKey::Null() == BAS::StringKey());
}

TEST(StringKey, ThreadsInterningTheSameTextsAgree)
{
    constexpr int kThreads = 8, kTexts = 500;
    std::vector<std::vector<BAS::StringKey>> keys(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread appends to its own inner vector, and the outer one is sized beforehand, so
        // the test itself needs no lock.
        threads.emplace_back([&keys, t] {
            // Each thread walks the texts in its own order.
            for (int i = 0; i < kTexts; ++i) {
                // With t = 0 the order starts 0, 419, 338 and reaches all 500 texts; with t = 1
                // the step is 338, so only even numbers come up, each twice. The largest product,
                // 499 * 8 * 7919, still fits an int.
                const int iText = (i * (t + 1) * 7919) % kTexts;
                keys[t].push_back(BAS::StringKey(("threaded." + std::to_string(iText)).c_str()));
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kTexts; ++i) {
            const int iText = (i * (t + 1) * 7919) % kTexts;
            const BAS::StringKey expected(("threaded." + std::to_string(iText)).c_str());
            ASSERT_TRUE(keys[t][i] == expected) << t << " " << i;
        }
    }
}

// Freeing the table invalidates every key made so far, the static keys of
// other modules included, so it runs in a child process.
void FreeTableAndCheck()
{
    const BAS::StringKey before("before.free");
    const uint32_t uGeneration = BAS::StringKey::TableGeneration();
    BAS::StringKey::FreeTable();
    const BAS::StringKey after("after.free");
    bool bOk = std::string(after.c_str()) == "after.free" && BAS::StringKey("after.free") == after;
    bOk = bOk && BAS::StringKey::TableGeneration() == uGeneration + 1;
    // The predefined keys outlive the table.
    bOk = bOk && std::string(BAS::StringKey::Null().c_str()) == "___null_string___" &&
          BAS::StringKey("___null_string___") == BAS::StringKey::Null() && *BAS::StringKey().c_str() == 0;
    // The exit code is the only thing that carries the result back to the parent process.
    std::exit(bOk ? 0 : 1);
}

TEST(StringKey, FreedTableStartsAfresh)
{
    EXPECT_EXIT(FreeTableAndCheck(), ::testing::ExitedWithCode(0), "");
}

} // namespace
