// The attached-sound functions from a script on a fake real-time clock,
// with the game's listener and without it.
#include <memory>
#include <string>

#include "tests/TOK/ConsoleCapture.h"
#include "tests/TOK/LuaStateFixture.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaAttachedSounds.h"
#include "TOK/World/geListener.h"
#include "lauxlib.h"

namespace {

using namespace TOK;

// Puts a real Game with a Listener behind the script functions, so a test can call from the script
// and then read the listener's records directly.
class AttachedSoundsTest : public ConsoleCaptureOn<LuaStateFixture> {
protected:
    void SetUp() override
    {
        ConsoleCaptureOn<LuaStateFixture>::SetUp();
        // With a null library name, luaI_openlib fills the table on top of the stack. Pushing the
        // globals table makes the functions plain globals.
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        luaI_openlib(L, nullptr, g_LuaAttachedSoundFunctions, 0);
        lua_pop(L, 1);
        m_pGame = std::make_unique<Game>();
        // The listener is built on the game's own camera state, so the game has to exist first.
        m_pGame->m_pListener = std::make_unique<Listener>(m_pGame->m_cameraState);
        ::g_pGame = m_pGame.get();
        // Record times are measured on this clock, which moves only when a test sets it.
        m_session.SetRealTime(1000);
        g_pGameSession = &m_session;
    }

    void TearDown() override
    {
        // Both globals are cleared before the game they could lead to is destroyed.
        g_pGameSession = nullptr;
        ::g_pGame = nullptr;
        m_pGame.reset();
        ConsoleCaptureOn<LuaStateFixture>::TearDown();
    }

    const AttachedSound& Record(size_t i) const { return m_pGame->m_pListener->GetAttached()[i]; }

    // Passes the value through the script global "r", which each call overwrites.
    std::string Answer(const std::string& strExpression)
    {
        Run("r = " + strExpression);
        return Global("r");
    }

    std::unique_ptr<Game> m_pGame;
    GameSession m_session;
};

TEST_F(AttachedSoundsTest, AttachAskStopAndPlayAgain)
{
    Run("AttachSound('music', 12, 40, 3000)");
    ASSERT_EQ(m_pGame->m_pListener->GetAttached().size(), 1u);
    EXPECT_EQ(Record(0).id, BAS::StringKey("music"));
    EXPECT_EQ(Record(0).height, 12.0f);
    EXPECT_EQ(Record(0).maxDist, 40.0f);
    EXPECT_EQ(Record(0).pause, 3000);
    EXPECT_EQ(Answer("IsSoundAttached('music')"), "true");
    EXPECT_EQ(Answer("IsAttachedSoundPlaying('music')"), "true");
    EXPECT_EQ(Answer("IsSoundAttached('wind')"), "false");

    // The sound is not stopping, so this call changes nothing and the file stays empty.
    Run("PlayAttachedSound('music', 'intro.ogg')");
    EXPECT_EQ(Record(0).file, "");

    Run("StopAttachedSound('music')");
    // The second stop counts afresh from the new time: 3000 plus the pause of 3000 gives 6000,
    // where the first stop was made at 1000.
    m_session.SetRealTime(3000);
    Run("StopAttachedSound('music')");
    EXPECT_EQ(Record(0).time, 6000);
    EXPECT_EQ(Answer("IsSoundAttached('music')"), "true");
    EXPECT_EQ(Answer("IsAttachedSoundPlaying('music')"), "false");

    Run("PlayAttachedSound('music', 'intro.ogg')");
    EXPECT_FALSE(Record(0).stopping);
    // Playing a stopping sound sets its time to the current 3000, with no pause added.
    EXPECT_EQ(Record(0).time, 3000);
    EXPECT_EQ(Record(0).file, "intro.ogg");
    // Without a file name the record keeps the one it had.
    Run("StopAttachedSound('music') PlayAttachedSound('music')");
    EXPECT_EQ(Record(0).file, "intro.ogg");
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(AttachedSoundsTest, BadArgumentsAreReportedAndChangeNothing)
{
    // Leaves one stopping record, so that a wrongly accepted call would show: an attach would add
    // a second record, a play would clear the stopping flag.
    Run("AttachSound('music', 1, 1, 1) StopAttachedSound('music')");
    for (const char* szCall : {"AttachSound('x', 1, 2)", "AttachSound('x', 'high', 2, 3)", "IsSoundAttached()",
                               "IsAttachedSoundPlaying({})", "StopAttachedSound()", "PlayAttachedSound('music', 5)",
                               "PlayAttachedSound('music', 'a', 'b')", "ShowListener(1)"}) {
        // Drops earlier lines, so the check below sees the report of this call alone.
        TakeLines();
        // select('#') counts results, which tells returning nothing from returning nil.
        Run(std::string("r = select('#', ") + szCall + ")");
        EXPECT_EQ(Global("r"), "0") << szCall;
        EXPECT_FALSE(TakeLines().empty()) << szCall << " reports";
    }
    EXPECT_EQ(m_pGame->m_pListener->GetAttached().size(), 1u);
    EXPECT_TRUE(Record(0).stopping);
}

TEST_F(AttachedSoundsTest, BeforeTheListenerExistsNothingChangesAndTheQueriesAnswerFalse)
{
    // First the game stands without a listener, then the game pointer itself is null. Neither case
    // writes to the console, unlike a bad argument.
    m_pGame->m_pListener.reset();
    Run("AttachSound('music', 1, 1, 1) StopAttachedSound('music') PlayAttachedSound('music', 'a') ShowListener()");
    EXPECT_EQ(Answer("IsSoundAttached('music')"), "false");
    EXPECT_EQ(Answer("IsAttachedSoundPlaying('music')"), "false");
    ::g_pGame = nullptr;
    EXPECT_EQ(Answer("IsSoundAttached('music')"), "false");
    EXPECT_TRUE(TakeLines().empty());
}

} // namespace
