// The game-time functions of "game" on a session: pauses plain and
// counted, speed steps and factors, and the performance slots.
#include <gtest/gtest.h>

#include "tests/TOK/LuaStateFixture.h"
#include "TOK/App/appGameSession.h"
#include "TOK/Script/luaGameLib.h"
#include "TOK/Script/luaGameTimeLib.h"

namespace {

// Connects the "game" time functions with a real session and checks what they do to it. The
// session is a member of the fixture, so each test starts with a fresh one, and the global pointer
// leads the script functions to it. Scripts go in through Run, and the outcome is read from the
// session or from Lua globals.
class GameTimeLibTest : public LuaStateFixture {
protected:
    void SetUp() override
    {
        LuaStateFixture::SetUp();
        RegisterGameTimeLib(L);
        RegisterGameLib(L);
        // The clock starts from zeros before the session becomes visible to the script functions.
        m_session.GetClock().Reset(0, 0);
        TOK::g_pGameSession = &m_session;
    }

    void TearDown() override
    {
        // The session ends with the fixture, so the global pointer must not keep its address.
        TOK::g_pGameSession = nullptr;
        LuaStateFixture::TearDown();
    }

    TOK::GameSession m_session;
};

// The counted calls pause while their count is above 0, and Pause and Resume set the same flag
// directly.
TEST_F(GameTimeLibTest, CountedAndPlainPausesShareOneFlag)
{
    struct Step {
        const char* szCall;
        bool bPaused;
    };
    // The rows build on each other. Two PauseRef and three ResumeRef take the count from 2 down to
    // -1, so the next PauseRef only reaches 0 and does not pause; the one after it reaches 1 and
    // does. Resume then clears the flag whatever the count is.
    const Step steps[] = {
        {"game.PauseRef()", true}, {"game.PauseRef()", true},   {"game.ResumeRef()", true},
        {"game.ResumeRef()", false}, {"game.ResumeRef()", false}, {"game.PauseRef()", false},
        {"game.PauseRef()", true},  {"game.Resume()", false},   {"game.Pause()", true},
    };
    for (const Step& step : steps) {
        Run(step.szCall);
        EXPECT_EQ(m_session.IsPaused(), step.bPaused) << step.szCall;
    }
    Run("p = game.IsPaused() s = game.IsShuttingDown()");
    EXPECT_EQ(Global("s"), "false");
    EXPECT_EQ(Global("p"), "true");
    Run("game.PauseLocal() game.PauseAnim()");
    EXPECT_TRUE(m_session.IsLocalPaused());
    EXPECT_TRUE(m_session.IsAnimPaused());
}

// The factor is kept between 100 and 100000, and 1000 is normal speed.
TEST_F(GameTimeLibTest, SpeedsAndFactorsGoThroughTheSession)
{
    struct Case {
        const char* szScript;
        const char* szFactor;
    };
    // Each row starts from the factor the row before it left. So 50 is raised to 100, where
    // GameSpeedDown can go no lower, and 200000 is cut to 100000. The toggles first return to 1000
    // and then go to 10000 or 3000.
    const Case cases[] = {
        {"game.GameSpeedUp()", "1200"},        {"game.SetTimeFactor(50)", "100"},
        {"game.GameSpeedDown()", "100"},       {"game.SetTimeFactor(200000)", "100000"},
        {"game.ToggleHighSpeed()", "1000"},    {"game.ToggleHighSpeed()", "10000"},
        {"game.ToggleSpeed()", "1000"},        {"game.ToggleSpeed()", "3000"},
    };
    for (const Case& c : cases) {
        Run(std::string(c.szScript) + " f = game.GetTimeFactor()");
        EXPECT_EQ(Global("f"), c.szFactor) << c.szScript;
    }
    // The animation factor has a lower limit of its own, so 0 becomes 1.
    Run("game.SetAnimTimeFactor(0) a = game.GetAnimTimeFactor()");
    EXPECT_EQ(Global("a"), "1");
    Run("game.SetOverrideTimeStep(33)");
    EXPECT_EQ(m_session.GetTimeStepOverride(), 33);
}

// Slots 3000 and -1 lie outside the table, and adding to them is passed over without a script
// error.
TEST_F(GameTimeLibTest, PerformanceSlotsSkipIndicesOutsideTheTable)
{
    Run("game.SetPerformanceTimeMarker()\n"
        "game.PerformanceTimeAdd(3000) game.PerformanceTimeAdd(-1)\n"
        "lo, hi = game.GetPerformanceTimesMinMax(5)\n"
        "game.PerformanceTimeAdd(5, 5)\n"
        "lo2, hi2 = game.GetPerformanceTimesMinMax(5)\n"
        "total = game.GetPerformanceTime(5)");
    EXPECT_EQ(Global("hi"), "0");
    // An untouched slot keeps its huge minimum, in milliseconds' low 32 bits.
    EXPECT_EQ(Global("lo"), std::to_string(static_cast<int32_t>(static_cast<uint32_t>(1099511627775ll * 1000 / 1000000000))));
    // The first time added to slot 5 is smaller than the starting minimum and replaces it.
    EXPECT_NE(Global("lo2"), Global("lo"));
    EXPECT_EQ(Global("total"), "0");
}

} // namespace
