// Events injected into the terminal reach the handlers of "terminal": their
// results decide the chain; errors, missing handlers and odd results are
// reported and continue. Changed files reach FileSystemChanged.
#include <gtest/gtest.h>

#include "BAS/Core/crTerminal.h"
#include "tests/TOK/ConsoleCapture.h"
#include "TOK/Script/luaChangeNotifications.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaTerminalTarget.h"

namespace {

using BAS::Terminal;

// Injects key, mouse and system events into the Terminal and checks what the Lua table "terminal"
// receives and what the dispatch returns: 0 when a handler consumed the event, 1 when processing
// goes on. Handlers set up by the fixture write their name and arguments into the global "calls",
// which Calls() reads and empties. Problems appear as console lines, taken with TakeLines(). The
// last test feeds file changes to the script function FileSystemChanged instead.
class TerminalTargetTest : public ConsoleCapture {
protected:
    void SetUp() override
    {
        ConsoleCapture::SetUp();
        OpenPointLib(L);
        RegisterTerminalLib(L);
        // record() installs a handler that logs its call and returns a fixed result. Going through
        // select('#', ...) keeps false and nil arguments in the log, where a plain table walk
        // would stop at a nil.
        Run("calls = {}\n"
            "local function record(name, result)\n"
            "  terminal[name] = function(...)\n"
            "    local args = {name}\n"
            "    for i = 1, select('#', ...) do args[#args + 1] = tostring((select(i, ...))) end\n"
            "    calls[#calls + 1] = table.concat(args, ' ')\n"
            "    return result\n"
            "  end\n"
            "end\n"
            "for _, name in ipairs{'OnKbdChar', 'OnKbdKeyUp', 'OnMouseMove', 'OnMouseWheelBack',\n"
            "    'OnLButtonDown', 'OnRButtonDoubleClick', 'OnMButtonUp', 'OnSystemActivate'} do\n"
            "  record(name, const.eConsumed)\n"
            "end\n"
            "record('OnMouseWheelForward', 7)\n"
            "record('OnKbdKeyDown', const.eContinueProcessing)\n");
    }

    // Emptying the log after reading it lets each case see its own calls alone. The string is
    // copied out before the pop, as Lua may free it afterwards.
    std::string Calls()
    {
        lua_getglobal(L, "table");
        lua_getfield(L, -1, "concat");
        lua_getglobal(L, "calls");
        lua_pushstring(L, "|");
        lua_call(L, 2, 1);
        std::string strCalls = lua_tostring(L, -1);
        lua_pop(L, 2);
        Run("calls = {}");
        return strCalls;
    }

    TOK::CLuaTerminalTarget m_target;
};

TEST_F(TerminalTargetTest, EachEventCallsItsHandlerWithItsArguments)
{
    struct Case {
        // A lambda without captures converts to a plain function pointer, so each case can hold
        // its own dispatch call.
        int32_t (*pfnInject)();
        int32_t iResult;
        const char* szCalls;
    };
    // The first number picks the handler, and numbers without one (key 3, mouse 12, system 9) call
    // nothing and return 1. Mouse event 2 is split by its last argument: 0 calls OnMouseWheelBack,
    // 120 calls OnMouseWheelForward. The latter returns 7, which counts as continue. Character
    // 0xE9 arrives as the two UTF-8 bytes C3 A9.
    const Case cases[] = {
        {[] { return Terminal::DispatchKeyEvent(0, -1, 0xE9, 0); }, 0, "OnKbdChar \xC3\xA9 -1 false"},
        {[] { return Terminal::DispatchKeyEvent(1, 65, 'a', 0); }, 0, "OnKbdKeyUp a 65 false"},
        {[] { return Terminal::DispatchKeyEvent(2, 65, 'a', 1); }, 1, "OnKbdKeyDown a 65 true"},
        {[] { return Terminal::DispatchKeyEvent(3, -1, 0, 0); }, 1, ""},
        {[] { return Terminal::DispatchMouseEvent(0, 3, 4, 0); }, 0, "OnMouseMove (3, 4)"},
        {[] { return Terminal::DispatchMouseEvent(2, 3, 4, 0); }, 0, "OnMouseWheelBack (3, 4)"},
        {[] { return Terminal::DispatchMouseEvent(2, 3, 4, 120); }, 1, "OnMouseWheelForward (3, 4)"},
        {[] { return Terminal::DispatchMouseEvent(3, 1, 2, 0); }, 0, "OnLButtonDown (1, 2)"},
        {[] { return Terminal::DispatchMouseEvent(8, 1, 2, 0); }, 0, "OnRButtonDoubleClick (1, 2)"},
        {[] { return Terminal::DispatchMouseEvent(10, 1, 2, 0); }, 0, "OnMButtonUp (1, 2)"},
        {[] { return Terminal::DispatchMouseEvent(12, 1, 2, 0); }, 1, ""},
        {[] { return Terminal::DispatchSystemEvent(Terminal::eActivated); }, 0, "OnSystemActivate"},
        {[] { return Terminal::DispatchSystemEvent(9); }, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pfnInject(), c.iResult) << c.szCalls;
        EXPECT_EQ(Calls(), c.szCalls);
    }
    // Neither the result 7 nor an event number without a handler is reported.
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(TerminalTargetTest, MissingRaisingAndOddHandlersAreReportedAndContinue)
{
    struct Case {
        const char* szScript;
        int32_t iResult;
        std::vector<std::string> lines;
    };
    // A value that is no function is itself taken as the result, so 0 and '0' both consume the
    // event. A handler returning a table is reported with the same "no value" text as one
    // returning nothing. The last case defines a global error handler, which stays in the state
    // for whatever follows it.
    const Case cases[] = {
        {"terminal.OnSystemSize = nil", 1, {"Unexpected result(no value) in function OnSystemSize"}},
        {"terminal.OnSystemSize = 0", 0, {}},
        {"terminal.OnSystemSize = '0'", 0, {}},
        {"terminal.OnSystemSize = function() end", 1, {"Unexpected result(no value) in function OnSystemSize"}},
        {"terminal.OnSystemSize = function() return {} end", 1,
         {"Unexpected result(no value) in function OnSystemSize"}},
        {"terminal.OnSystemSize = function() error('x') end", 1, {"While calling 'OnSystemSize' Lua function"}},
        {"function __pcall_error_handler(e) return e end terminal.OnSystemSize = function() error('x') end", 1,
         {"While calling 'OnSystemSize' Lua function"}},
    };
    for (const Case& c : cases) {
        Run(c.szScript);
        // Taken after the script has run, so the comparison covers the dispatch alone, including
        // the cases where the handler raises.
        const int iTop = lua_gettop(L);
        EXPECT_EQ(Terminal::DispatchSystemEvent(Terminal::eSizeChanged), c.iResult) << c.szScript;
        EXPECT_EQ(lua_gettop(L), iTop);
        EXPECT_EQ(TakeLines(), c.lines) << c.szScript;
    }
}

TEST_F(TerminalTargetTest, KeyConstantsAndTheKeyboardFocus)
{
    Run("vals = {const.vkA, const.vka, const.vkF1, const.vkReturn, const.vkLshift, const.vkNumpad0}");
    Run("s = table.concat(vals, ',')");
    EXPECT_EQ(Global("s"), "65,65,112,13,160,96");

    EXPECT_FALSE(IsLuaKeyboardFocusSet());
    Run("terminal.desktop = {}");
    EXPECT_FALSE(IsLuaKeyboardFocusSet());
    Run("terminal.desktop.keyboard_focus = false");
    EXPECT_FALSE(IsLuaKeyboardFocusSet());
    // In Lua only nil and false are untrue, so a focus of 0 counts as set.
    Run("terminal.desktop.keyboard_focus = 0");
    EXPECT_TRUE(IsLuaKeyboardFocusSet());
}

TEST_F(TerminalTargetTest, TheInputFunctionsReportBadArguments)
{
    Run("r = terminal.IsKeyPressed('a')");
    EXPECT_EQ(Global("r"), "false");
    EXPECT_FALSE(TakeLines().empty());
    // select('#') tells a call without results apart from one that returns nil.
    Run("n = select('#', terminal.SetMousePos(1, 2))");
    EXPECT_EQ(Global("n"), "0");
    EXPECT_FALSE(TakeLines().empty());
}

TEST_F(TerminalTargetTest, ChangedFilesReachTheScriptsInOrder)
{
    Run("got = {} function FileSystemChanged(list)\n"
        "  for i, c in ipairs(list) do got[#got + 1] = c.filename .. '=' .. c.change end end");
    TOK::CLuaChangeNotificationsMonitor monitor;
    // The change code 9 matches no known kind and reaches the script as "Unknown"; the entry is
    // still passed on.
    monitor.OnFilesChanged({{"a.lua", BAS::fckAdded}, {"b.lua", BAS::fckModified}, {"c", BAS::fckRemoved}, {"d", 9}});
    Run("s = table.concat(got, ' ')");
    EXPECT_EQ(Global("s"), "a.lua=Created b.lua=Modified c=Deleted d=Unknown");

    Run("FileSystemChanged = nil");
    monitor.OnFilesChanged({{"a.lua", BAS::fckAdded}});
    const std::vector<std::string> lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    // Only the start of the line is compared, since the Lua error text follows the line break.
    EXPECT_EQ(lines[0].rfind("Error while calling LUA function: FileSystemChanged\n", 0), 0u);
}

} // namespace
