// The console queue: reports wait while the console is down and come out in
// arrival order once it is up; the log gets script locations as prefixes.
#include <gtest/gtest.h>

#include <thread>

#include "BAS/Core/crConsoleHook.h"
#include "tests/TOK/ConsoleCapture.h"
#include "TOK/App/appConsoleScript.h"
#include "TOK/App/appScriptErrorLocation.h"

namespace {

using Lines = std::vector<std::string>;

// Drives the console queue through a scripted console that SetConsoleUp switches on and off and
// whose lines TakeLines hands over and clears. Reports made while it is down are kept; once it is
// up, ReportError or FlushConsoleMessageQueue brings them out, oldest first. Log lines take the
// same queue while the console is down but do not empty it when it is up. The last test covers the
// parser that splits a script location from the front of a message.
class ConsoleQueue : public ConsoleCapture {};

TEST_F(ConsoleQueue, ReportsOfAllFourTypesComeOutInOrderOnceTheConsoleIsUp)
{
    SetConsoleUp(false);
    PrintToConsole("plain");
    ReportMessage("message");
    ReportError("error");
    ConsolePrintLogLine("log line");
    BAS::PrintToConsole("echo");
    // A flush while the console is down must neither show nor lose anything.
    FlushConsoleMessageQueue();
    EXPECT_EQ(TakeLines(), Lines{});

    SetConsoleUp(true);
    // Needs no flush: the report first brings out the five that wait and then shows itself.
    ReportError("new");
    EXPECT_EQ(TakeLines(), (Lines{"plain", "message", "error", "log line", "echo", "new"}));
    FlushConsoleMessageQueue();
    EXPECT_EQ(TakeLines(), Lines{});
}

TEST_F(ConsoleQueue, LogLinesDoNotDrainTheQueue)
{
    SetConsoleUp(false);
    ReportMessage("queued");
    SetConsoleUp(true);
    // Goes straight to the console, past the older report, which stays queued until the flush.
    ConsolePrintLogLine("log line");
    EXPECT_EQ(TakeLines(), Lines{"log line"});
    FlushConsoleMessageQueue();
    EXPECT_EQ(TakeLines(), Lines{"queued"});
}

TEST_F(ConsoleQueue, AConsoleThatCannotAnswerKeepsTheQueue)
{
    // Three ways to be unable to answer: the script function raises an error, it is missing, or
    // there is no game object though the script says yes.
    struct {
        const char* szDown;
        bool bGame;
    } const kDown[] = {
        {"function UI.IsInited() error('not yet') end", true},
        {"UI.IsInited = nil", true},
        {"UI.up = true", false}, // no game object yet
    };
    for (const auto& down : kDown) {
        SCOPED_TRACE(down.szDown);
        // Kept in a Lua global, as two of the cases overwrite the function and the next round
        // needs it back.
        Run("saved = UI.IsInited");
        Run(down.szDown);
        if (!down.bGame)
            g_pGame = nullptr;
        ReportError("kept");
        FlushConsoleMessageQueue();
        // In the last case the script console may well be up, so the missing game has to count
        // too.
        EXPECT_FALSE(IsConsoleInited() && g_pGame);
        Run("UI.IsInited = saved UI.up = true");
        g_pGame = reinterpret_cast<TOK::Game*>(&s_game);
        // Coming up shows nothing by itself; the flush does.
        EXPECT_EQ(TakeLines(), Lines{});
        FlushConsoleMessageQueue();
        EXPECT_EQ(TakeLines(), Lines{"kept"});
    }
}

TEST_F(ConsoleQueue, AnEntryShownDuringTheDrainAppendsBehindTheQueue)
{
    SetConsoleUp(false);
    ReportMessage("first");
    ReportMessage("second");
    // Showing "first" echoes a line, as a log category with the echo flag would.
    lua_register(L, "echo", [](lua_State*) {
        ConsolePrintLogLine("echoed");
        return 0;
    });
    // The original function is held in a local, or the replacement would call itself. The console
    // is down during echo(), so the line is queued and not shown at once, which would put it
    // before "second".
    Run("local add = UI.AddConsoleLog\n"
        "function UI.AddConsoleLog(text, flag)\n"
        "  add(text, flag)\n"
        "  if text == 'first' then UI.up = false echo() UI.up = true end\n"
        "end");
    SetConsoleUp(true);
    FlushConsoleMessageQueue();
    // The drain goes on to entries added while it runs, so one flush shows all three.
    EXPECT_EQ(TakeLines(), (Lines{"first", "second", "echoed"}));
}

TEST_F(ConsoleQueue, ALineEchoedOnAnotherThreadWaitsForTheMainThread)
{
    // Joined before the check, so the line has been handed over by then. It waits although the
    // console is up.
    std::thread([] { BAS::PrintToConsole("from the clock"); }).join();
    EXPECT_EQ(TakeLines(), Lines{});
    FlushConsoleMessageQueue();
    EXPECT_EQ(TakeLines(), Lines{"from the clock"});
}

TEST_F(ConsoleQueue, TheLogGetsTheScriptLocationAsItsPrefix)
{
    testing::internal::CaptureStderr();
    ReportError("Data/a b/x.lua(12): boom");
    ReportMessage("[string \"x\"]:3: boom");
    std::string strLog = testing::internal::GetCapturedStderr();
    EXPECT_EQ(TakeLines(), (Lines{"Data/a b/x.lua(12): boom", "[string \"x\"]:3: boom"}));
    // The location moves in front of the tag, with the rest of the text, ": boom", behind it; the
    // console line keeps its form. A "[string ...]" chunk names no file and stays where it was.
    EXPECT_EQ(strLog, "Data/a b/x.lua(12): [Console] : boom\n[Console] [string \"x\"]:3: boom\n");
}

TEST_F(ConsoleQueue, ReportsMadeWhileDownAreLoggedAtOnce)
{
    SetConsoleUp(false);
    testing::internal::CaptureStderr();
    ReportError("e");
    ReportMessage("m");
    PrintToConsole("p");
    // The plain line "p" is for the console alone and does not reach the log.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Console Error] e\n[Console] m\n");
}

TEST_F(ConsoleQueue, WrappersCallTheirScriptFunctionsAndLeaveTheStack)
{
    Run("function UI.ShowConsoleLog(developer) shown = developer end\n"
        "function UI.DestroyConsole() destroyed = true end");
    // Starts from an empty stack, so a count of 0 afterwards shows that the wrappers left nothing
    // on it.
    lua_settop(L, 0);
    g_bDeveloper = true;
    ShowConsoleLog();
    g_bDeveloper = false;
    DestroyConsole();
    AddConsoleLog("text");
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(Global("shown"), "true");
    EXPECT_EQ(Global("destroyed"), "true");
    EXPECT_EQ(TakeLines(), Lines{"text"});

    // With the whole table gone the wrappers must return quietly and still leave the stack level.
    Run("UI = nil");
    AddConsoleLog("lost");
    ShowConsoleLog();
    EXPECT_FALSE(IsConsoleInited());
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST(ScriptErrorLocation, FindsAFileAndLineAtTheStart)
{
    struct {
        const char* szText;
        bool bFound;
        const char* szFile;
        int iLine;
        const char* szRest;
    } const kCases[] = {
        {"Data/TOK/a.lua(12): boom", true, "Data/TOK/a.lua", 12, ": boom"},
        {"Data/TOK/a.lua:12: boom", true, "Data/TOK/a.lua", 12, ": boom"},
        {"Data\\My Game\\b.lua(7)", true, "Data\\My Game\\b.lua", 7, ""},
        {"x.lua.lua:3:", false, "", 0, "x.lua.lua:3:"}, // no dots in the name
        {"a.lua.b.lua(3)", false, "", 0, "a.lua.b.lua(3)"},
        {"[string \"a.lua\"]:3: boom", false, "", 0, "[string \"a.lua\"]:3: boom"},
        {"see a.lua(3)", true, "see a.lua", 3, ""},
        {"a.lua: no line", false, "", 0, "a.lua: no line"},
        {"a.luac(3)", false, "", 0, "a.luac(3)"},
        {"", false, "", 0, ""},
    };
    for (const auto& c : kCases) {
        // Set up anew for each row, as the parser edits the text in place and a failed parse must
        // leave the file empty and the line at 0.
        std::string strText = c.szText;
        std::string strFile;
        int iLine = 0;
        EXPECT_EQ(ParseScriptErrorLocation(strText, strFile, iLine), c.bFound) << c.szText;
        EXPECT_EQ(strFile, c.szFile) << c.szText;
        EXPECT_EQ(iLine, c.iLine) << c.szText;
        EXPECT_EQ(strText, c.szRest) << c.szText;
    }
}

} // namespace
