// Draws of both generators after known seeds, worked out from the runtime
// sequence x = x * 214013 + 2531011 and the untempered twister.
#include <gtest/gtest.h>

#include <memory>

#include "BAS/Core/crRandom.h"
#include "tests/TOK/Script/EngineGlobalsFixture.h"
#include "TOK/App/appSyncRandom.h"

namespace {

class LuaRandomGlobalsTest : public EngineGlobalsFixture {
protected:
    void SetUp() override
    {
        EngineGlobalsFixture::SetUp();
        // The engine is given a plain pointer; the fixture stays the owner.
        TOK::SetSyncRandomGenerator(m_pSync.get());
        BAS::CreateAsyncRandomGenerator(99);
    }
    void TearDown() override
    {
        // The pointer is cleared before m_pSync is destroyed with the fixture, so it does not
        // outlive the generator.
        TOK::SetSyncRandomGenerator(nullptr);
        BAS::DestroyAsyncRandomGenerator();
        EngineGlobalsFixture::TearDown();
    }

    std::unique_ptr<BAS::IRandomGenerator> m_pSync = BAS::CreateRandomGenerator();
};

} // namespace

// Each seeding word is made of two values of the runtime sequence, the first as its high half.
// Seed 0 gives 2531011, whose upper 16 bits are 38, and then 7719: 38 * 65536 + 7719 = 2498087,
// which modulo 1000 is 87.
TEST_F(LuaRandomGlobalsTest, FirstDrawsAfterASeedAreTheSeedingWordsModuloN)
{
    // Seed 0 gives the words 2498087 and 1391856005 first; seed 1 2705443.
    for (const char* szPrefix : {"Sync", "Async"}) {
        const std::string strSeed = std::string(szPrefix) + "SetSeed", strRand = std::string(szPrefix) + "Rand";
        Run(strSeed + "(0)");
        EXPECT_EQ(Eval(strRand + "(1000), " + strRand + "(1000), " + strRand + "(1000)"), "87, 5, 77") << szPrefix;
        // Seeding again restarts the sequence, so the first word can be read whole through a
        // modulus larger than it.
        Run(strSeed + "(0)");
        EXPECT_EQ(Eval(strRand + "(2147483647)"), "2498087") << szPrefix;
        Run(strSeed + "(1)");
        EXPECT_EQ(Eval(strRand + "(1000000)"), "705443") << szPrefix;
        Run(strSeed + "(42)");
        EXPECT_EQ(Eval(strRand + "(1000), " + strRand + "(1000), " + strRand + "(1000)"), "200, 840, 367") << szPrefix;
        Run(strSeed + "(-1)");
        EXPECT_EQ(Eval(strRand + "(1000), " + strRand + "(1000)"), "499, 605") << szPrefix;
        // A numeric string is converted like a number.
        Run(strSeed + "('12345')");
        EXPECT_EQ(Eval(strRand + "(1000)"), "188") << szPrefix;
    }
}

TEST_F(LuaRandomGlobalsTest, The625thDrawComesFromTheRegeneratedState)
{
    // The twister holds 624 words. After 623 draws the first check takes the last seeded word, and
    // the second takes the first one of the regenerated state.
    Run("SyncSetSeed(7) for i = 1, 623 do SyncRand(1000) end");
    EXPECT_EQ(Eval("SyncRand(2147483647)"), "760298097");
    EXPECT_EQ(Eval("SyncRand(2147483647)"), "926406810");
}

TEST_F(LuaRandomGlobalsTest, CountsBelowOneDrawNothingAndOneDrawsOnce)
{
    Run("SyncSetSeed(0)");
    // Counts below one must not advance the generator, otherwise the next draw would not be 87,
    // the first of seed 0.
    EXPECT_EQ(Eval("SyncRand(0), SyncRand(-3), AsyncRand(0)"), "0, 0, 0");
    EXPECT_EQ(Eval("SyncRand(1000)"), "87");
    // Any word modulo 1 is 0, yet the word 1391856005 is used up, so the third word's 77 follows.
    EXPECT_EQ(Eval("SyncRand(1)"), "0");
    EXPECT_EQ(Eval("SyncRand(1000)"), "77");
    // The two generators are apart: seeding one leaves the other.
    Run("AsyncSetSeed(0) SyncSetSeed(5)");
    EXPECT_EQ(Eval("AsyncRand(1000)"), "87");
}

TEST_F(LuaRandomGlobalsTest, WithoutAGeneratorDrawsGiveZeroAndSeedsDoNothing)
{
    // TearDown clears both generators again, so doing it twice has to be harmless.
    TOK::SetSyncRandomGenerator(nullptr);
    BAS::DestroyAsyncRandomGenerator();
    // A seed call returns no value: inside the list that becomes nil, and at its end it adds
    // nothing.
    EXPECT_EQ(Eval("SyncRand(10), AsyncRand(10), SyncSetSeed(1), AsyncSetSeed(1)"), "0, 0, nil");
}

TEST_F(LuaRandomGlobalsTest, BadArgumentsRaiseTheLibraryError)
{
    EXPECT_NE(RaisedBy("SyncRand(nil)").find("bad argument #1 to 'SyncRand' (number expected, got nil)"), std::string::npos);
    EXPECT_NE(RaisedBy("AsyncSetSeed({})").find("bad argument #1 to 'AsyncSetSeed' (number expected, got table)"),
              std::string::npos);
    EXPECT_NE(RaisedBy("AsyncRand('x')").find("bad argument #1 to 'AsyncRand'"), std::string::npos);
    // Draws after a numeric string or with an extra argument are checked by range, as no seed is
    // set here.
    EXPECT_EQ(Eval("SyncRand('10') < 10, AsyncRand(10, 'ignored') < 10"), "true, true");
}
