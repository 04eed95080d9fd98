// One download at a time from a loopback server into a file of the user
// folder, each way a download can end, and the bug report that this
// program cannot send.
#include "TOK/Script/luaDownloadGlobals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TOK/App/appStartupIni.h"
#include "lauxlib.h"
#include "tests/BAS/Core/LoopbackHttpServer.h"
#include "tests/TOK/StartupFolder.h"

namespace {

// Drives the script-side download and bug report functions as a script would, by running Lua text
// in the state L and comparing the results as one string. SetUp registers the functions and
// prepares the user folder, Eval runs one call, AwaitFinished polls until the transfer is over,
// and UserFile reads what DownloadEnd stored. The tests lean on the difference between "false",
// which is an answer, and "", which means the call returned no value.
class Downloads : public StartupScripts {
protected:
    void SetUp() override
    {
        StartupScripts::SetUp();
        MakeFile("config.ini", "");
        LoadStartupIni();
        // The paths are selected once the ini is loaded. UserFile depends on this step, because
        // the scripts name files under AppData/ and the tests look for them in the user folder.
        SelectUserPaths();
        const luaL_Reg functions[] = {{"DownloadBegin", LuaDownloadBegin},   {"DownloadStatus", LuaDownloadStatus},
                                      {"DownloadEnd", LuaDownloadEnd},       {"ReportBugBegin", LuaReportBugBegin},
                                      {"ReportBugStatus", LuaReportBugStatus}, {"ReportBugEnd", LuaReportBugEnd}};
        for (const luaL_Reg& function : functions)
            lua_register(L, function.name, function.func);
    }
    void TearDown() override
    {
        // A job lives on between script calls, so one left running by a failed test is dropped
        // here. Otherwise the next test's DownloadBegin would be refused as a second download.
        ResetDownloadJob();
        StartupScripts::TearDown();
    }

    // The results of the chunk, joined by commas.
    std::string Eval(const std::string& strChunk)
    {
        // With the stack emptied first, indices 1 to lua_gettop are exactly the chunk's results.
        lua_settop(L, 0);
        EXPECT_EQ(luaL_loadstring(L, strChunk.c_str()), 0);
        EXPECT_EQ(lua_pcall(L, 0, LUA_MULTRET, 0), 0) << lua_tostring(L, -1);
        std::string strResults;
        // Each round pushes tostring and a copy and pops the one text they leave, so lua_gettop is
        // back at the number of results when the condition is tested. Two results true and false
        // give "true,false", and a chunk without results gives "".
        for (int i = 1; i <= lua_gettop(L); ++i) {
            // Lua's own tostring is called because lua_tostring gives null for a boolean, and most
            // answers here are booleans.
            lua_getglobal(L, "tostring");
            lua_pushvalue(L, i);
            lua_call(L, 1, 1);
            strResults += (i > 1 ? "," : "") + std::string(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_settop(L, 0);
        return strResults;
    }
    void AwaitFinished()
    {
        // The first result of DownloadStatus is true while the transfer runs, and rfind at
        // position 0 tests for that prefix. After 500 waits of 10 ms the loop gives up without
        // failing, so it is the caller's next check that shows a stuck download.
        for (int i = 0; i < 500 && Eval("return DownloadStatus()").rfind("true", 0) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string UserFile(const char* szName) const
    {
        return ReadHostFile((m_root / "home/.local/share/Vellora2" / szName).string());
    }
};

// A finished download stays pending until DownloadEnd names its file. That call writes the body
// and drops the job, after which both DownloadStatus and DownloadEnd return no value.
TEST_F(Downloads, AFinishedDownloadIsWrittenWhole)
{
    // The body has 13 bytes, well under the size of 100 passed to DownloadBegin, so nothing is
    // cut.
    LoopbackHttpServer server({200, "payload bytes"});
    EXPECT_EQ(Eval("return DownloadBegin('" + server.Url("/f") + "', 100)"), "true");
    AwaitFinished();
    EXPECT_EQ(Eval("return DownloadStatus()"), "false,false");
    EXPECT_EQ(Eval("return DownloadEnd('AppData/got.bin')"), "true");
    EXPECT_EQ(UserFile("got.bin"), "payload bytes");
    EXPECT_EQ(Eval("return DownloadStatus()"), "");
    EXPECT_EQ(Eval("return DownloadEnd('AppData/again.bin')"), "");
    EXPECT_NE(server.Requests()[0].strHead.find("User-Agent: CG_LUA_Download"), std::string::npos);
}

// Every row starts a download successfully and then fails at its end. DownloadEnd answers false
// but still drops the job, as the empty status shows, and this is what lets the next row begin its
// own.
TEST_F(Downloads, EndsThatWriteNothing)
{
    struct Case {
        const char* szWhy;
        LoopbackHttpServer::Response response;
        // The size is kept as text because it is spliced into the Lua call. In the second row a
        // limit of 3 meets a body of 6 bytes.
        const char* szSize;
        std::string strEnd;
    } cases[] = {
        {"no file named", {200, "abc"}, "100", "DownloadEnd()"},
        {"a body cut at the size", {200, "abcdef"}, "3", "DownloadEnd('AppData/cut.bin')"},
        {"a server error", {500, "abc"}, "100", "DownloadEnd('AppData/err.bin')"},
        {"an unwritable file", {200, "abc"}, "100", "DownloadEnd('AppData/nofolder/x/y.bin')"},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server(c.response);
        EXPECT_EQ(Eval("return DownloadBegin('" + server.Url("/f") + "', " + c.szSize + ")"), "true") << c.szWhy;
        AwaitFinished();
        EXPECT_EQ(Eval("return " + c.strEnd), "false") << c.szWhy;
        EXPECT_EQ(Eval("return DownloadStatus()"), "") << c.szWhy;
    }
    // The transfers that were cut or answered with status 500 must leave no content behind, not
    // even the bytes that did arrive.
    EXPECT_EQ(UserFile("cut.bin"), "");
    EXPECT_EQ(UserFile("err.bin"), "");
}

// Refusals come in two forms. Unusable arguments and a second download return no value, while an
// address that is not accepted answers false.
TEST_F(Downloads, BeginsThatStartNothing)
{
    // The checks at the end expect "true,false" twice, so they rely on this response keeping the
    // transfer unfinished.
    LoopbackHttpServer server({200, "", true});
    EXPECT_EQ(Eval("return DownloadBegin('" + server.Url("/f") + "', 0)"), "");
    EXPECT_EQ(Eval("return DownloadBegin('" + server.Url("/f") + "', -5)"), "");
    EXPECT_EQ(Eval("return DownloadBegin('file:///etc/passwd', 10)"), "false");
    EXPECT_EQ(Eval("return DownloadBegin('-o x', 10)"), "false");
    EXPECT_EQ(Eval("return DownloadBegin(5)"), "");
    EXPECT_EQ(Eval("return DownloadBegin('" + server.Url("/f") + "', 10)"), "true");
    // The first download is still running, so this one is refused with no value and a line in the
    // log.
    EXPECT_EQ(Eval("return DownloadBegin('" + server.Url("/g") + "', 10)"), "");
    EXPECT_NE(LogText().find("Only one download can be executed at the same time!"), std::string::npos);
    EXPECT_EQ(Eval("return DownloadStatus()"), "true,false");
    // A bad file argument keeps the download.
    EXPECT_EQ(Eval("return DownloadEnd(5, 6)"), "");
    EXPECT_EQ(Eval("return DownloadStatus()"), "true,false");
    // Ending a download that is still running is allowed. With valid arguments the answer is
    // false, since there is no complete body to store.
    EXPECT_EQ(Eval("return DownloadEnd('AppData/x.bin')"), "false");
}

// ReportBugBegin checks its arguments before it answers: an acceptable list gives false, a bad one
// gives no value. Neither form writes to the log.
TEST_F(Downloads, BugReportsHaveNoSender)
{
    const std::string strLogBefore = LogText();
    // Accepted are four strings, one of which may be empty, and an optional fifth argument that
    // may be a number or a string.
    for (const char* szCall : {"ReportBugBegin('a', 'b', 'c', 'd')", "ReportBugBegin('a', '', 'c', 'd', 5)",
                               "ReportBugBegin('a', 'b', 'c', 'd', 'e')"})
        EXPECT_EQ(Eval(std::string("return ") + szCall), "false") << szCall;
    // Refused are a number in second place, three arguments, and six arguments.
    for (const char* szCall : {"ReportBugBegin('a', 5, 'c', 'd', 'e')", "ReportBugBegin('a', 'b', 'c')",
                               "ReportBugBegin('a', 'b', 'c', 'd', 'e', 'f')"})
        EXPECT_EQ(Eval(std::string("return ") + szCall), "") << szCall;
    EXPECT_EQ(LogText(), strLogBefore);
    // Without a report the status still gives two values, unlike DownloadStatus, which returns
    // none when there is no job.
    EXPECT_EQ(Eval("return ReportBugStatus()"), "false,false");
    EXPECT_EQ(Eval("return ReportBugEnd()"), "");
}

} // namespace
