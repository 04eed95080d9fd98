// The main state: its pool and libraries, running text and files, engine
// exceptions inside scripts, and the panic handler.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/BAS/DiskFolderFS.h"
#include "tests/BAS/ThrownBy.h"
#include "BAS/Core/crStatsSender.h"
#include "BAS/Files/fsException.h"
#include "tests/TOK/ConsoleCapture.h"
#include "TOK/Script/luaRunScript.h"
#include "TOK/Script/luaStatsSender.h"

namespace {

using Lines = std::vector<std::string>;

// Gives the console fixture a name of its own. The tests use its open state L and its helpers to
// run text, read globals and take logged lines.
class LuaState : public ConsoleCapture {};

TEST_F(LuaState, OpensItsLibrariesInOrderAndNoOthers)
{
    // The whole list is compared, so an added, missing or reordered library fails the test.
    std::vector<std::string> names;
    for (const LuaLibraryOpener& library : GetLuaLibraryOpeners())
        names.emplace_back(library.szName);
    EXPECT_EQ(names, (std::vector<std::string>{"base", "table", "package", "string", "profiler", "io", "debug", "lfs",
                                                "globals"}));
    // Ten names must be tables, among them coroutine, os and utf8, which have no opener of their
    // own in the list above. math must stay absent.
    Run("kinds = type(coroutine) .. type(table) .. type(package) .. type(string) .. type(profiler) ..\n"
        "        type(io) .. type(os) .. type(debug) .. type(lfs) .. type(utf8)\n"
        "missing = type(math)");
    EXPECT_EQ(Global("kinds"), "tabletabletabletabletabletabletabletabletabletable");
    EXPECT_EQ(Global("missing"), "nil");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaState, SocketCoreWaitsInPreloadUntilRequired)
{
    // The opener is present but has not run: package.loaded has no entry until the require below.
    // tostring turns that nil into text.
    Run("preloaded = type(package.preload['socket.core'])\n"
        "loaded = tostring(package.loaded['socket.core'])");
    EXPECT_EQ(Global("preloaded"), "function");
    EXPECT_EQ(Global("loaded"), "nil");
    Run("tcp = type(require('socket.core').tcp)");
    EXPECT_EQ(Global("tcp"), "function");
}

// The statistics line of the open state.
std::string StatsLine(float fSeconds)
{
    // Stays empty when no Lua statistics sender is registered, which is how the tests tell that no
    // state is open.
    std::string strLine;
    BAS::ForEachStatsSender([&](BAS::StatsSender& sender) {
        // Other senders may be registered too, so the cast picks out the one for Lua by its type.
        if (dynamic_cast<TOK::CLuaStatsSender*>(&sender))
            sender.GetText(strLine, fSeconds, 1);
    });
    return strLine;
}

// Uses no fixture, because it must control the configuration and the opening of the state itself.
// It therefore resets both globals before it ends.
TEST(LuaStateSize, LuaMemoryOutsideOneTo1024IsRefused)
{
    g_Config = BAS::CreateIni();
    // Covers both sides of the range and text that is no number. "0x401" is 1025 in hexadecimal,
    // so it is too large even when read that way.
    for (const char* szSize : {"0", "-1", "1025", "lots", "0x401"}) {
        g_Config->Set("Engine", "LuaMemory", szSize);
        EXPECT_EQ(ThrownBy([] { OpenLua(); }), typeid(BAS::ExCritical)) << szSize;
    }
    // There is no default size: a missing key and a missing configuration are refused just like a
    // bad value.
    g_Config->RemoveSection("Engine");
    EXPECT_EQ(ThrownBy([] { OpenLua(); }), typeid(BAS::ExCritical)) << "no key";
    g_Config = nullptr;
    EXPECT_EQ(ThrownBy([] { OpenLua(); }), typeid(BAS::ExCritical)) << "no configuration";

    // One megabyte is the smallest size accepted. The statistics line appears with the state and
    // vanishes after DoneLua, which also clears g_LuaState.
    g_Config = BAS::CreateIni();
    g_Config->SetInt("Engine", "LuaMemory", 1);
    EXPECT_EQ(StatsLine(1.0f), "") << "no statistics while no state is open";
    g_LuaState = OpenLua();
    EXPECT_NE(g_LuaState, nullptr);
    EXPECT_NE(StatsLine(1.0f), "");
    DoneLua();
    EXPECT_EQ(g_LuaState, nullptr);
    EXPECT_EQ(StatsLine(1.0f), "");
    g_Config = nullptr;
}

TEST_F(LuaState, StatisticsCountThePoolsUse)
{
    int iUsedKB = 0, iPoolKB = 0, iPeakKB = 0;
    float fRate = 0;
    std::string strLine = StatsLine(2.0f);
    // All four numbers must be read, otherwise the comparisons below would work on the zeros set
    // above.
    ASSERT_EQ(std::sscanf(strLine.c_str(), "Lua memory: %dK of %dK (%dK peak), %f allocations per second\n", &iUsedKB,
                          &iPoolKB, &iPeakKB, &fRate), 4) << strLine;
    // The pool is configured in megabytes and printed in kilobytes.
    EXPECT_EQ(iPoolKB, kPoolMegabytes * 1024);
    EXPECT_GT(iUsedKB, 0);
    EXPECT_GE(iPeakKB, iUsedKB);
    EXPECT_GT(fRate, 0.0f);
    EXPECT_EQ(strLine.back(), '\n');

    // The call above took the allocation count and no script has run since, so the rate is now
    // zero.
    EXPECT_NE(StatsLine(1.0f).find(", 0.00 allocations per second"), std::string::npos) << "the count restarts";
    Run("local t = {} for i = 1, 1000 do t[i] = {} end");
    // A thousand tables were just made, yet zero seconds must print a zero rate and not the result
    // of a division by zero. The tables are made again afterwards, so the last check does not
    // depend on what this call did to the count.
    EXPECT_NE(StatsLine(0.0f).find(", 0.00 allocations"), std::string::npos) << "no time, no rate";
    Run("local t = {} for i = 1, 1000 do t[i] = {} end");
    EXPECT_EQ(StatsLine(1.0f).find(", 0.00 allocations"), std::string::npos);
}

TEST_F(LuaState, StatisticsShowTheConfiguredPoolSize)
{
    // The fixture's state is closed before another is opened, and L must be set again because the
    // old pointer is dead. 64 megabytes print as 64 * 1024 = 65536K.
    DoneLua();
    g_Config->SetInt("Engine", "LuaMemory", 64);
    g_LuaState = L = OpenLua();
    EXPECT_NE(StatsLine(1.0f).find(" of 65536K "), std::string::npos);
}

TEST_F(LuaState, DoStringRunsTextAndLeavesTheStack)
{
    lua_settop(L, 0);
    // The text returns two values, but they are dropped: the stack is as empty afterwards as
    // before.
    EXPECT_TRUE(LuaDoString(L, "x = 1 return 1, 2", nullptr));
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(Global("x"), "1");

    // Level 0 keeps the position out of the message, so "boom" is logged bare. The number 7 is
    // logged as text, while a table has no text to show. A syntax error fails the same way, with
    // the source text as the chunk name.
    EXPECT_FALSE(LuaDoString(L, "error('boom', 0)", nullptr));
    EXPECT_FALSE(LuaDoString(L, "x = = 2", nullptr));
    EXPECT_FALSE(LuaDoString(L, "error(7, 0)", nullptr));
    EXPECT_FALSE(LuaDoString(L, "error({}, 0)", nullptr));
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(TakeLines(), (Lines{"boom", "[string \"x = = 2\"]:1: unexpected symbol near '='", "7", ""}));
}

TEST_F(LuaState, DoStringWithAnEnvironmentWritesIntoThatTable)
{
    // Assignments to undeclared names land in the game table and not among the globals. The value
    // is then copied to the global v so that the helper can read it.
    Run("game = {}");
    EXPECT_TRUE(LuaDoString(L, "undeclared = 5", "game"));
    EXPECT_EQ(Global("undeclared"), "nil");
    Run("v = game.undeclared");
    EXPECT_EQ(Global("v"), "5");

    // A name that holds no table, or nothing at all, is refused before the text runs, so ran stays
    // nil. The reason is logged and the stack is left even.
    Run("notatable = 3");
    EXPECT_FALSE(LuaDoString(L, "ran = true", "notatable"));
    EXPECT_FALSE(LuaDoString(L, "ran = true", "missing"));
    EXPECT_EQ(Global("ran"), "nil");
    EXPECT_EQ(TakeLines(), (Lines{"script environment 'notatable' is no table",
                                  "script environment 'missing' is no table"}));
    EXPECT_EQ(lua_gettop(L), 0);
}

// Runs script files from a disk folder with a four megabyte state.
class LuaDoFileTest : public DiskFolderFS {
protected:
    void SetUp() override
    {
        DiskFolderFS::SetUp();
        // The configuration must be in place before OpenLua, which takes the pool size from it and
        // throws without one.
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 4);
        g_LuaState = L = OpenLua();
        MakeFile("scripts/ret.lua", "return 1, 'two'");
        MakeFile("scripts/err.lua", "local x = 1\nerror('bad')");
    }

    void TearDown() override
    {
        // The state closes first, while the configuration and the file system it was opened with
        // still exist.
        DoneLua();
        g_Config = nullptr;
        DiskFolderFS::TearDown();
    }

    lua_State* L = nullptr;
};

TEST_F(LuaDoFileTest, WhatTheFileReturnsStaysOnTheStack)
{
    lua_settop(L, 0);
    // The differently cased name still finds scripts/ret.lua. Unlike LuaDoString, which drops
    // returned values, both stay on the stack for the caller.
    EXPECT_TRUE(LuaDoFile(L, "Scripts/Ret.lua", nullptr, true));
    ASSERT_EQ(lua_gettop(L), 2);
    EXPECT_STREQ(lua_tostring(L, 2), "two");
}

TEST_F(LuaDoFileTest, AnErrorStaysOnTopUnlessPopped)
{
    lua_settop(L, 0);
    // The last argument decides who removes the error: true pops it, false leaves it on top for
    // the caller to read and pop.
    EXPECT_FALSE(LuaDoFile(L, "Scripts/Err.lua", nullptr, true));
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_FALSE(LuaDoFile(L, "Scripts/Err.lua", nullptr, false));
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "[string \"Scripts/Err.lua\"]:2: bad") << "named in the caller's case";
}

TEST_F(LuaDoFileTest, AProfileReportThatCannotBeWrittenIsLoggedAndTheStateCloses)
{
    // A plain file takes the folder's name, so the report cannot be written there.
    MakeFile("AppData", "a file where the report's folder should be");
    // Something must be profiled first, so that closing the state has a report to write.
    ASSERT_EQ(luaL_dostring(L, "profiler.start() local function f() end f() profiler.stop()"), 0);
    testing::internal::CaptureStderr();
    DoneLua();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Script profile report not written"), std::string::npos);
    EXPECT_EQ(g_LuaState, nullptr);
    // TearDown calls DoneLua, so a state is opened again for it to close.
    g_LuaState = L = OpenLua();
}

TEST_F(LuaDoFileTest, AnEnvironmentAndAMissingFile)
{
    MakeFile("scripts/env.lua", "y = 3");
    // The environment table must exist as a global before the file is run in it.
    lua_newtable(L);
    lua_setglobal(L, "game");
    EXPECT_TRUE(LuaDoFile(L, "scripts/env.lua", "game", true));
    lua_getglobal(L, "game");
    lua_getfield(L, -1, "y");
    EXPECT_EQ(lua_tointeger(L, -1), 3);
    lua_settop(L, 0);
    // A missing file throws and does not return false, so callers must handle both ways of
    // failing. The stack stays as it was.
    EXPECT_THROW(LuaDoFile(L, "scripts/none.lua", nullptr, true), BAS::FS::Exception);
    EXPECT_EQ(lua_gettop(L), 0);
}

// Engine functions that throw, and a guard that shows their unwinding.
bool g_bUnwound = false;
// A local of this type sets the flag from its destructor, which runs when the exception unwinds
// the function's frame.
struct Unwound {
    ~Unwound() { g_bUnwound = true; }
};
int ThrowEngine(lua_State*)
{
    // Without unwinding, for example if a jump left this frame directly, the destructor would be
    // skipped and the flag would stay false.
    Unwound guard;
    BAS_THROW(BAS::ExCritical, "disk on fire");
}
int ThrowStd(lua_State*)
{
    // A standard exception carries no source position, so its script error shows just the type and
    // the text.
    throw std::runtime_error("out of range");
}

TEST_F(LuaState, AnEngineExceptionBecomesAScriptErrorOfTheInnermostRun)
{
    lua_register(L, "throwEngine", ThrowEngine);
    lua_register(L, "throwStd", ThrowStd);
    // Four ways of catching are tried: pcall on the function itself, pcall around a Lua caller, a
    // coroutine and an xpcall handler. The last line proves that the script goes on after each.
    Run("ok1, e1 = pcall(throwEngine)\n"
        "ok2, e2 = pcall(function() throwStd() end)\n"
        "co = coroutine.create(function() throwEngine() end)\n"
        "ok3, e3 = coroutine.resume(co)\n"
        "ok4, e4 = xpcall(throwStd, function(m) return 'handled: ' .. m end)\n"
        "after = 'ran'");
    EXPECT_TRUE(g_bUnwound);
    EXPECT_EQ(Global("ok1"), "false");
    EXPECT_EQ(Global("e1").find("C++ exception BAS::ExCritical thrown at tests/TOK/Script/luaStateTest("), 0u) << Global("e1");
    EXPECT_NE(Global("e1").find("): disk on fire"), std::string::npos) << Global("e1");
    EXPECT_EQ(Global("e2"), "[string \"ok1, e1 = pcall(throwEngine)...\"]:2: C++ exception std::runtime_error: out of range");
    EXPECT_EQ(Global("ok3"), "false");
    EXPECT_NE(Global("e3").find("BAS::ExCritical"), std::string::npos);
    EXPECT_EQ(Global("e4"), "handled: C++ exception std::runtime_error: out of range");
    EXPECT_EQ(Global("after"), "ran");

    // With no pcall in the script, the error ends the run: LuaDoString returns false and logs the
    // message.
    EXPECT_FALSE(LuaDoString(L, "throwStd()", nullptr));
    EXPECT_EQ(TakeLines(), Lines{"[string \"throwStd()\"]:1: C++ exception std::runtime_error: out of range"});
}

TEST_F(LuaState, PanicLogsTheErrorAndEndsTheProcessWithStatusOne)
{
    // GoogleTest runs the block in a child process, so the exit does not end the test program. The
    // expected text is a regular expression, hence the escaped plus signs.
    EXPECT_EXIT(
        {
            lua_pushstring(L, "outside any protected call");
            lua_error(L);
        },
        testing::ExitedWithCode(1), "Error while executing Lua code from C\\+\\+: outside any protected call");
}

} // namespace
