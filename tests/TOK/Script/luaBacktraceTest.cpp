/*
 * Checks the line history that LuaLineDebugHook records, and the two functions that show it,
 * LuaBacktraceDump as a string and LuaBacktrace in the debug log. Scripts are written to a
 * temporary folder that is also the global file system and run under the same name, so that a
 * recorded line can be printed with its source text. Lines enter the history through the hook or
 * straight through RecordLuaLine. The history is shared by the whole process, so it is cleared
 * before and after each test.
 */
#include "TOK/Script/luaBacktrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "tests/TOK/ConsoleCapture.h"
#include "TOK/Script/luaLineHistory.h"

namespace {

constexpr const char* kScript = "local f = ...\n"
                                "local function hook(...) LuaLineDebugHook(...) end\n"
                                "hook(f, 'line', 10, 'l')\n"
                                "hook(f, 'line', 11, 'cr')\n"
                                "hook(f, 'count', 0, 'lcr')\n"
                                "hook(nil, 'line', 3, 'l')\n"
                                "hook(f, 'call', 12, 'c')\n"
                                "hook(f, 'tail return', 13, 'r')\n"
                                "hook(f, 7, 14, 'lcr')\n"
                                "hook(f, 'line', 15, 7)\n"
                                "hook(f, 'line', 16)\n";

// The main state over a temporary folder that is also the global file
// system, so recorded lines print with their text.
class LuaBacktraceTest : public ConsoleCapture {
protected:
    void SetUp() override
    {
        ConsoleCapture::SetUp();
        m_previous = std::filesystem::current_path();
        std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_bt_XXXXXX").string();
        // Fills in the XXXXXX in place, so the folder's name is known only after this call.
        ASSERT_NE(::mkdtemp(strTemplate.data()), nullptr);
        m_root = strTemplate;
        std::filesystem::current_path(m_root);
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateWinFS(), "");
        BAS::SetGlobalFS(pTable);
        ClearLuaLineHistory();
        RegisterBacktraceLib(L);
    }

    void TearDown() override
    {
        // m_iLog is set only in tests that called MakeLog. The log is detached before its
        // descriptor is closed, so nothing is logged to a closed one.
        if (m_iLog >= 0) {
            BAS::SetLogFile(-1);
            ::close(m_iLog);
            BAS::SetDebuggerOutput(true);
        }
        ClearLuaLineHistory();
        BAS::ShutdownGlobalFS();
        // The folder is left before it is removed. The error code keeps a failed removal from
        // throwing.
        std::filesystem::current_path(m_previous);
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
        ConsoleCapture::TearDown();
    }

    // Runs the file's text as the chunk "@name" with the arguments on the stack.
    void RunFile(const char* szName, const std::string& strText, int iArgs = 0)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the chunk runs.
        std::ofstream(szName, std::ios::binary) << strText;
        std::string strChunk = std::string("@") + szName;
        ASSERT_EQ(luaL_loadbuffer(L, strText.data(), strText.size(), strChunk.c_str()), 0) << lua_tostring(L, -1);
        // Moves the chunk below its arguments, as lua_pcall expects: with one argument the stack
        // goes from argument, chunk to chunk, argument. With none it stays as it is.
        lua_insert(L, -1 - iArgs);
        ASSERT_EQ(lua_pcall(L, iArgs, 0, 0), 0) << lua_tostring(L, -1);
    }

    std::string Dump(int iCount)
    {
        lua_getglobal(L, "LuaBacktraceDump");
        lua_pushinteger(L, iCount);
        lua_call(L, 1, 1);
        std::string strDump = lua_tostring(L, -1);
        lua_pop(L, 1);
        return strDump;
    }

    // Sends the log to a file of the folder only.
    void MakeLog()
    {
        BAS::SetDebuggerOutput(false);
        m_iLog = ::open("test.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(m_iLog, 0);
        BAS::SetLogFile(m_iLog);
    }

    // What was logged since the last call.
    std::string TakeLog()
    {
        std::ifstream in("test.log", std::ios::binary);
        std::string strLog(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(::ftruncate(m_iLog, 0), 0);
        // Truncating does not move the write position. Without the seek, the next log line would
        // land at its old offset behind a gap of zero bytes.
        EXPECT_EQ(::lseek(m_iLog, 0, SEEK_SET), 0);
        return strLog;
    }

    std::filesystem::path m_root;
    std::filesystem::path m_previous;
    int m_iLog = -1;
};

TEST_F(LuaBacktraceTest, HookRecordsLinesAndForwardsByMask)
{
    Run("forwarded = {} function forward(e, l) forwarded[#forwarded + 1] = e .. ' ' .. tostring(l) end");
    // Stays on the stack as the one argument of the chunk, its f.
    lua_getglobal(L, "forward");
    RunFile("t.lua", kScript, 1);
    EXPECT_EQ(Dump(100), "t.lua (3): hook(f, 'line', 10, 'l')\n"
                         "t.lua (4): hook(f, 'line', 11, 'cr')\n"
                         "t.lua (6): hook(nil, 'line', 3, 'l')\n"
                         "t.lua (10): hook(f, 'line', 15, 7)\n"
                         "t.lua (11): hook(f, 'line', 16)\n");
    Run("result = table.concat(forwarded, ',')");
    EXPECT_EQ(Global("result"), "line 10,call 12,tail return 13");
}

TEST_F(LuaBacktraceTest, LinesOfARealLineHook)
{
    RunFile("h.lua", "debug.sethook(function(e, l) LuaLineDebugHook(nil, e, l, '') end, 'l')\n"
                     "local a = 1\n"
                     "local b = a + 1\n"
                     "debug.sethook()\n");
    EXPECT_EQ(Dump(3), "h.lua (2): local a = 1\n"
                       "h.lua (3): local b = a + 1\n"
                       "h.lua (4): debug.sethook()\n");
}

// A line of the remote debugger's own script is recorded as the line of
// the function two levels further out.
TEST_F(LuaBacktraceTest, RemoteDebuggerLineStandsForItsCaller)
{
    std::string strDebugger(160, '\n');
    strDebugger += "return function(h, ...) h(...) end\n";
    const char* szDebugger = "@data/tok/external/remdebug/engine.lua";
    ASSERT_EQ(luaL_loadbuffer(L, strDebugger.data(), strDebugger.size(), szDebugger), 0);
    lua_call(L, 0, 1);
    RunFile("r.lua",
            "local relay = ...\n"
            "local function hook(...) LuaLineDebugHook(...) end\n"
            "local function stepper() relay(hook, nil, 'line', 1, '') end\n"
            "local function outer() stepper() end\n"
            "outer()\n",
            1);
    EXPECT_EQ(Dump(1), "r.lua (4): local function outer() stepper() end\n");
}

TEST_F(LuaBacktraceTest, DumpCountsAreClampedToTheHistory)
{
    EXPECT_EQ(Dump(5), "");
    // More than the history holds: of 150 lines the last 100 remain, so asking for 500 gives 100.
    for (int i = 1; i <= 150; ++i)
        RecordLuaLine("chunk", i);
    std::string strAll = Dump(500);
    EXPECT_EQ(std::count(strAll.begin(), strAll.end(), '\n'), 100);
    EXPECT_EQ(Dump(1), "[Inline source] chunk\n");
    // Zero and negative counts are raised to one line. A chunk name without '@' is no file, so the
    // name itself is printed as inline source.
    EXPECT_EQ(Dump(0), "[Inline source] chunk\n");
    EXPECT_EQ(Dump(-4), "[Inline source] chunk\n");
}

TEST_F(LuaBacktraceTest, BacktraceWritesTheLinesToTheDebugLog)
{
    MakeLog();
    RecordLuaLine("first", 1);
    RecordLuaLine("second", 2);
    Run("LuaBacktrace(5)");
    EXPECT_EQ(TakeLog(), "[Debug] [Inline source] first\n[Debug] [Inline source] second\n");
    // The category switch silences LuaBacktrace. It is global, so it is turned on again for the
    // tests that follow.
    BAS::g_catDebug.m_bEnabled = false;
    Run("LuaBacktrace(5)");
    BAS::g_catDebug.m_bEnabled = true;
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(LuaBacktraceTest, BadCallsAreReportedAndReturnNothing)
{
    RecordLuaLine("chunk", 1);
    // The string '3' is refused although Lua could convert it to a number.
    const std::vector<std::string> calls = {"LuaBacktraceDump()", "LuaBacktraceDump('3')", "LuaBacktraceDump(1, 2)",
                                            "LuaBacktrace()", "LuaBacktrace(true)"};
    for (const std::string& strCall : calls) {
        Run("results = select('#', " + strCall + ")");
        EXPECT_EQ(Global("results"), "0") << strCall;
        std::vector<std::string> lines = TakeLines();
        ASSERT_FALSE(lines.empty()) << strCall;
        // The name is left without its closing quote, so the text matches the reports of both
        // functions.
        EXPECT_NE(lines.front().find("function 'LuaBacktrace"), std::string::npos) << lines.front();
    }
}

} // namespace
