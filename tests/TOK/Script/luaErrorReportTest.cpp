// The report of an engine function's bad call: the located message, then
// the back-trace of the calling scripts, all on the console.
#include <gtest/gtest.h>

#include "tests/TOK/ConsoleCapture.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaErrorText.h"

namespace {

using Lines = std::vector<std::string>;

// Runs scripts whose engine calls go wrong and compares the console lines they leave, taken with
// TakeLines. A report is a message with the place of the call, followed by a back-trace framed by
// two marker lines. Reporting does not raise, so the calling script continues.
class LuaErrorReport : public ConsoleCapture {};

// Stands for an engine function that wants three integers. On a bad call it reports and returns no
// results instead of raising a Lua error, which is why the script can go on.
int NeedsThree(lua_State* L)
{
    int iX, iY, iZ;
    LuaReadResult args = LuaArgumentReader(L, iX, iY, iZ);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    return 0;
}

TEST_F(LuaErrorReport, ABadCallShowsItsPlaceAndTheCallersAndTheScriptGoesOn)
{
    lua_register(L, "NeedsThree", NeedsThree);
    Run("obj = {Move = NeedsThree}\n"
        "function outer()\n"
        "  obj:Move()\n"
        "end\n"
        "outer() after = true");
    EXPECT_EQ(Global("after"), "true");
    const char* szChunk = "[string \"obj = {Move = NeedsThree}...\"]";
    EXPECT_EQ(TakeLines(), (Lines{std::string(szChunk) + ":3: function 'Move' - Invalid number of arguments - 3 expected, got 1",
                                  "--- Called from : ---", std::string(szChunk) + "(5)",
                                  "--- End of stack dump ---", "\n"}));
}

TEST_F(LuaErrorReport, StackDumpsNameEngineCallersAndNest)
{
    lua_register(L, "stack", [](lua_State* L) {
        // Level 1 leaves out the function "stack" itself, which is level 0.
        lua_pushstring(L, FormatLuaStack(L, 1).c_str());
        return 1;
    });
    // A report while a back-trace prints shows no second back-trace.
    lua_register(L, "nested", [](lua_State* L) {
        ReportLuaError(L, "nested");
        return 0;
    });
    // The first result is kept in a local before it is returned. Returning stack() directly would
    // be a tail call, and the anonymous function would lose its frame. The first call yields two
    // script frames, the second pcall as a C function with line -1 and then the chunk.
    Run("s = (function() local s = stack() return s end)() .. select(2, pcall(stack))");
    const char* szChunk = "[string \"s = (function() local s = stack() return s ...\"]";
    EXPECT_EQ(Global("s"), std::string(szChunk) + "(1)\n" + szChunk + "(1)\n" + "C function caller(-1)\n" + szChunk + "(1)\n");
    // The console function is wrapped so that a second report starts just as the first prints its
    // back-trace heading. The original runs first, so the heading comes before the nested message.
    Run("local add = UI.AddConsoleLog\n"
        "function UI.AddConsoleLog(text, flag)\n"
        "  add(text, flag)\n"
        "  if text == '--- Called from : ---' then nested() end\n"
        "end");
    lua_register(L, "report", [](lua_State* L) {
        ReportLuaError(L, "outer");
        return 0;
    });
    // pcall calls the function directly, so there is neither a name nor a script line to show: the
    // message begins with '?' and has no place.
    Run("pcall(report)");
    EXPECT_EQ(TakeLines(), (Lines{"function '?' - outer", "--- Called from : ---",
                                  "[string \"local add = UI.AddConsoleLog...\"]:4: function 'nested' - nested",
                                  "[string \"pcall(report)\"](1)", "--- End of stack dump ---", "\n"}));
}

} // namespace
