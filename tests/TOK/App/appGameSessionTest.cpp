// The session clock over a fake tick: speeds and their remainder, the step
// limit and override, each pause, the animation factor and the saved order.
#include <gtest/gtest.h>

#include <vector>

#include "BAS/Core/crRandom.h"
#include "tests/TOK/LuaStateFixture.h"
#include "tests/TOK/PersistBytes.h"
#include "TOK/App/appGameSession.h"
#include "TOK/Script/luaVar.h"

namespace {

// Drives a session through Advance with Lua functions in place of the game's scripts. Game time
// moves only when game.Advance calls the set function it is handed, so a test can stop that by
// replacing the script.
class GameSessionTest : public LuaStateFixture {
protected:
    void SetUp() override
    {
        LuaStateFixture::SetUp();
        // The scripts' side: record every call and commit the target.
        Run("targets, scripttimes = {}, {}\n"
            "game = {Advance = function(t, set) targets[#targets + 1] = t set(t) end}\n"
            "function Advance(t) scripttimes[#scripttimes + 1] = t end\n");
        // Real time starts at 1000 and the other times at 0, so a mix-up between them shows in the
        // results.
        m_session.GetClock().Reset(1000, 0);
    }

    // Reads a global Lua array into a vector, and leaves the Lua stack as it found it.
    std::vector<int> List(const char* szName)
    {
        std::vector<int> values;
        lua_getglobal(L, szName);
        for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
            lua_rawgeti(L, -1, i);
            values.push_back(static_cast<int>(lua_tointeger(L, -1)));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return values;
    }

    // Advances by each step in turn and answers the game-time increments.
    std::vector<int> Steps(std::initializer_list<uint32_t> steps)
    {
        std::vector<int> increments;
        for (uint32_t uStep : steps) {
            const int32_t iBefore = m_session.GetGameTime();
            // Each step is added to the session's own real time, which falls behind the requested
            // tick when a step is limited or overridden.
            m_session.Advance(m_session.GetRealTime() + uStep);
            increments.push_back(m_session.GetGameTime() - iBefore);
        }
        return increments;
    }

    TOK::GameSession m_session;
};

TEST_F(GameSessionTest, GameTimeFollowsTheSpeedAndCarriesTheRemainder)
{
    struct Case {
        int32_t iSpeed;
        std::vector<int> expected;
    };
    // The remainder is process-wide: each case starts from a whole step.
    const Case cases[] = {
        {1000, {16, 16, 16, 16}},
        {1200, {6, 6, 6, 6}},
        {1100, {5, 6, 5, 6}},
    };
    // At 1200 a step of 5 gives 5 * 1200 / 1000 = 6. At 1100 it gives 5.5: the first step yields 5
    // and keeps a half, the second yields 6 and leaves nothing, hence 5, 6, 5, 6.
    for (const Case& c : cases) {
        m_session.SetSpeed(c.iSpeed);
        const uint32_t uStep = c.iSpeed == 1000 ? 16 : 5;
        EXPECT_EQ(Steps({uStep, uStep, uStep, uStep}), c.expected) << c.iSpeed;
    }
    EXPECT_EQ(List("targets").front(), 16);
}

TEST_F(GameSessionTest, ALongStepIsLimitedAndAnOverrideReplacesIt)
{
    // The step of 5000 is cut to 1000 for every clock, real time included: it goes from 1000 to
    // 2000, not to 6000.
    m_session.Advance(m_session.GetRealTime() + 5000);
    EXPECT_EQ(m_session.GetGameTime(), 1000);
    EXPECT_EQ(m_session.GetLocalTime(), 1000);
    EXPECT_EQ(m_session.GetAnimTime(), 1000);
    EXPECT_EQ(m_session.GetRealTime(), 2000u);

    m_session.SetTimeStepOverride(33);
    // The override takes the place of short and long steps alike, and real time follows it: 2000 +
    // 3 * 33 = 2099.
    EXPECT_EQ(Steps({1, 500, 5000}), (std::vector<int>{33, 33, 33}));
    EXPECT_EQ(m_session.GetRealTime(), 2099u);
}

TEST_F(GameSessionTest, EachPauseStopsItsOwnTime)
{
    m_session.SetPaused(true);
    m_session.Advance(m_session.GetRealTime() + 10);
    // While the game is paused game.Advance is not called at all, but local time and the scripts'
    // Advance go on.
    EXPECT_TRUE(List("targets").empty());
    EXPECT_EQ(m_session.GetGameTime(), 0);
    EXPECT_EQ(m_session.GetLocalTime(), 10);
    EXPECT_EQ(List("scripttimes"), std::vector<int>{10});

    m_session.SetPaused(false);
    m_session.SetLocalPaused(true);
    m_session.SetAnimPaused(true);
    m_session.Advance(m_session.GetRealTime() + 10);
    EXPECT_EQ(m_session.GetGameTime(), 10);
    EXPECT_EQ(m_session.GetLocalTime(), 10);
    EXPECT_EQ(m_session.GetAnimTime(), 10);
    // The time handed to Advance still moves from 10 to 20 while local and animation time both
    // stand at 10, so neither of those pauses stops it.
    EXPECT_EQ(List("scripttimes"), (std::vector<int>{10, 20}));
}

TEST_F(GameSessionTest, AFailingScriptLeavesTheClockConsistent)
{
    // The first script fails before it commits its target, so game time stays at 0. The second
    // does not exist. Neither may leave anything on the Lua stack or hold back local and real
    // time.
    Run("game.Advance = function() error('boom') end\nAdvance = nil");
    const int iTop = lua_gettop(L);
    m_session.Advance(m_session.GetRealTime() + 10);
    EXPECT_EQ(lua_gettop(L), iTop);
    EXPECT_EQ(m_session.GetGameTime(), 0);
    EXPECT_EQ(m_session.GetLocalTime(), 10);
    EXPECT_EQ(m_session.GetRealTime(), 1010u);
}

TEST(GameClockTest, SpeedStepsAndTogglesStayWithinTheLimits)
{
    TOK::GameClock clock;
    clock.Reset(0, 0);
    std::vector<int> ups, downs;
    for (int i = 0; i < 4; ++i)
        ups.push_back(clock.SpeedUp());
    clock.SetSpeed(1000);
    for (int i = 0; i < 4; ++i)
        downs.push_back(clock.SpeedDown());
    // Each step up multiplies by 1.2 and each step down by 0.8, with the fraction cut off: 1728
    // gives 2073.6 and so 2073, 512 gives 409.6 and so 409.
    EXPECT_EQ(ups, (std::vector<int>{1200, 1440, 1728, 2073}));
    EXPECT_EQ(downs, (std::vector<int>{800, 640, 512, 409}));

    struct Case {
        int32_t iFrom;
        void (TOK::GameClock::*pfnOp)();
        int32_t iTo;
    };
    // Both toggles return to 1000 from the higher speeds tried here, even from 1001. They differ
    // in where they go from 1000: 3000 or 10000.
    const Case cases[] = {
        {3000, &TOK::GameClock::ToggleSpeed, 1000},
        {1000, &TOK::GameClock::ToggleSpeed, 3000},
        {1200, &TOK::GameClock::ToggleSpeed, 1000},
        {1000, &TOK::GameClock::ToggleHighSpeed, 10000},
        {1001, &TOK::GameClock::ToggleHighSpeed, 1000},
        {1200, &TOK::GameClock::ToggleHighSpeed, 1000},
    };
    for (const Case& c : cases) {
        clock.iSpeed = c.iFrom;
        (clock.*c.pfnOp)();
        EXPECT_EQ(clock.iSpeed, c.iTo) << c.iFrom;
    }
    // Speeds stay within 100 and 100000. A step down from 100 would give 80 and a step up from
    // 90000 would give 108000, and both are held at the limit.
    clock.iSpeed = 100;
    EXPECT_EQ(clock.SpeedDown(), 100);
    clock.iSpeed = 90000;
    EXPECT_EQ(clock.SpeedUp(), 100000);
    clock.SetSpeed(50);
    EXPECT_EQ(clock.iSpeed, 100);
    clock.SetSpeed(200000);
    EXPECT_EQ(clock.iSpeed, 100000);
}

TEST(GameClockTest, TheScaledAnimationTimeNeverJumps)
{
    TOK::GameClock clock;
    clock.Reset(0, 0);
    clock.iAnimTime = 5000;
    // A factor of 10000 is normal speed, so 20000 turns 100 raw units into 200 and 5000 turns them
    // into 50. The change itself must leave the scaled time at 5000.
    clock.SetAnimFactor(20000);
    EXPECT_EQ(clock.GetAnimTime(), 5000);
    clock.iAnimTime += 100;
    EXPECT_EQ(clock.GetAnimTime(), 5200);
    // A second change goes on from the scaled time, not from the raw one.
    clock.SetAnimFactor(5000);
    EXPECT_EQ(clock.GetAnimTime(), 5200);
    clock.iAnimTime += 100;
    EXPECT_EQ(clock.GetAnimTime(), 5250);
    clock.SetAnimFactor(10000);
    EXPECT_EQ(clock.GetAnimTime(), 5250);
    // Back at the normal factor the raw time has taken over the scaled value, so the two agree
    // again.
    EXPECT_EQ(clock.iAnimTime, 5250);
    // Zero is raised to 1, so the factor is never zero.
    clock.SetAnimFactor(0);
    EXPECT_EQ(clock.iAnimFactor, 1);
}

TEST_F(GameSessionTest, PersistWritesTheClockFieldsInOrderAndRestoresOnlyThose)
{
    TOK::GameClock& clock = m_session.GetClock();
    // Every number differs, so two fields written in the wrong order would change the bytes.
    clock.iGameTime = 0x11;
    clock.iSpeed = 0x22;
    clock.bPaused = true;
    clock.iLocalTime = 0x33;
    clock.iAnimTime = 0x44;
    clock.iAnimBase = 0x55;
    clock.iAnimFactor = 0x66;
    // The override and the local pause are set here only to show below that they are not saved.
    clock.iTimeStepOverride = 33;
    clock.bLocalPaused = true;
    const std::string strBytes = SaveBytes([&](BAS::IPersistStream& s) { m_session.Persist(s); });
    // The flag takes one byte and each number four. Only the head is compared, as the session may
    // write more after its clock.
    const std::string strExpectedHead = U32Bytes(0x11) + U32Bytes(0x22) + std::string(1, '\1') + U32Bytes(0x33) +
                                        U32Bytes(0x44) + U32Bytes(0x55) + U32Bytes(0x66);
    ASSERT_GE(strBytes.size(), strExpectedHead.size());
    EXPECT_EQ(strBytes.substr(0, strExpectedHead.size()), strExpectedHead);

    TOK::GameSession loaded;
    loaded.GetClock().Reset(7, 0);
    LoadBytes(strBytes, [&](BAS::IPersistStream& s) { loaded.Persist(s); });
    EXPECT_EQ(loaded.GetGameTime(), 0x11);
    EXPECT_EQ(loaded.GetSpeed(), 0x22);
    EXPECT_TRUE(loaded.IsPaused());
    EXPECT_EQ(loaded.GetTimeStepOverride(), 0);
    EXPECT_FALSE(loaded.IsLocalPaused());
    // Real time is not in the stream, so the loaded session keeps the 7 from its own Reset.
    EXPECT_EQ(loaded.GetRealTime(), 7u);
    EXPECT_EQ(loaded.GetRealm(), nullptr);
    EXPECT_EQ(SaveBytes([&](BAS::IPersistStream& s) { loaded.Persist(s); }), strBytes);
}

} // namespace
