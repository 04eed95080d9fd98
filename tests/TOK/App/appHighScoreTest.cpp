// High scores in a temporary AppData: local files in order, damaged and
// failing; the online list, the six-hour rule and submissions against a
// server of the test's own on loopback; the page opened in the browser.
#include "TOK/App/appHighScoreLib.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "BAS/Core/crMD5.h"
#include "BAS/Files/fsFileUtil.h"
#include "Platform/Shell/OpenAddress.h"
#include "TOK/App/appHighScore.h"
#include "TOK/App/appStartupIni.h"
#include "lauxlib.h"
#include "tests/BAS/Core/LoopbackHttpServer.h"
#include "tests/TOK/StartupFolder.h"

namespace {

using namespace TOK::HighScore;

// The fixture hands the code under test a clock that returns this variable, so a test moves time
// by writing to it. SetUp does not reset it: a test that changes the hour must put 12 back for
// those that follow.
BAS::DateTime s_now{2026, 3, 0, 10, 12, 0, 0, 0};
BAS::DateTime Now() { return s_now; }

class HighScores : public StartupScripts {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the rest uses what it provides, such as the Lua state
        // L. The ini file is written empty before it is loaded, so the tests put their own server
        // addresses into g_Config.
        StartupScripts::SetUp();
        MakeFile("config.ini", "");
        LoadStartupIni();
        SelectUserPaths();
        BAS::FSCreateDir("AppData/Users");
        OpenHighScoreLib(L);
        SetHighScoreClock(Now);
    }
    void TearDown() override
    {
        // High score state is dropped while the test clock and the base fixture still stand, the
        // reverse of the order in SetUp.
        ResetHighScoreState();
        SetHighScoreClock(nullptr);
        StartupScripts::TearDown();
    }

    // A fatal assertion returns from the function it stands in, so a script error ends Run and
    // marks the test failed, while the calling test goes on with its next line.
    void Run(const std::string& strScript) { ASSERT_EQ(luaL_dostring(L, strScript.c_str()), 0) << lua_tostring(L, -1); }
    // Gives the first-hand result of a Lua expression as text. Numbers count as strings for
    // lua_isstring, so 50 comes back as "50"; nil, booleans and tables give their type name. An
    // expression that returns no value at all leaves the stack empty and gives "nothing", which
    // differs from "nil". The stack must be empty on entry for this to work, hence the lua_settop
    // at the end.
    std::string Eval(const std::string& strExpression)
    {
        EXPECT_EQ(luaL_dostring(L, ("return " + strExpression).c_str()), 0) << lua_tostring(L, -1);
        std::string strValue = lua_gettop(L) == 0      ? "nothing"
                               : lua_isstring(L, -1) ? lua_tostring(L, -1)
                                                     : luaL_typename(L, -1);
        lua_settop(L, 0);
        return strValue;
    }
    // Asks until the expression gives the text or five seconds pass.
    bool Await(const std::string& strExpression, const std::string& strWanted)
    {
        for (int i = 0; i < 500; ++i) {
            if (Eval(strExpression) == strWanted)
                return true;
            // The check comes before the sleep, so a result that is already there costs no
            // waiting.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    static std::string Local(int iMap)
    {
        std::string strList;
        // The score is stored unsigned; the cast shows 4294967295 as -1, so that expected texts
        // can use the number the script passed in.
        for (const HighScoreEntry& e : LoadLocal(iMap))
            strList += std::to_string(int32_t(e.uScore)) + ":" + e.strName + ";";
        return strList;
    }

    // The wrapping function calls GetOnline once and tests that one result. Zero is true in Lua,
    // so an empty list would give 0, while "none" means that there is no list.
    static constexpr const char* kListLength = "(function() local t = HighScore.GetOnline() return t and #t or 'none' end)()";
};

TEST_F(HighScores, LocalFilesKeepTheBestFirst)
{
    // Scores rank as unsigned numbers: -1 becomes 4294967295 and therefore comes before 50.
    Run("for _, s in ipairs({5, 50, 7, -1}) do HighScore.RegisterLocal('p' .. s, 'c', s, 3) end");
    EXPECT_EQ(Local(3), "-1:p-1;50:p50;7:p7;5:p5;");
    EXPECT_EQ(Eval("HighScore.GetLocal(3)[2].score"), "50");
    EXPECT_EQ(Eval("HighScore.GetLocal(3)[4].comment"), "c");
    // A map without scores gives an empty table, whereas an argument that is no number gives no
    // return value.
    EXPECT_EQ(Eval("#HighScore.GetLocal(8)"), "0");
    EXPECT_EQ(Eval("HighScore.GetLocal('x')"), "nothing");
    // Equal scores keep the order in which they were registered.
    Run("HighScore.RegisterLocal('a', 'first', 9, 4) HighScore.RegisterLocal('b', 'second', 9, 4)");
    EXPECT_EQ(Local(4), "9:a;9:b;");
}

TEST_F(HighScores, DamagedFilesReadWhatTheyHold)
{
    Run("for s = 1, 3 do HighScore.RegisterLocal('n' .. s, '', s, 2) end");
    // This is where the file for map 2 under AppData/Users ends up on the host, below the test's
    // own root.
    const std::filesystem::path file = m_root / "home/.local/share/Vellora2/Users/highscore2.dat";
    const std::string strWhole = ReadHostFile(file.string());
    MakeFile(file.string(), "garbage that is no compressed block");
    EXPECT_EQ(Local(2), "");
    // How many entries survive in half a file is left open; the demand is just that reading it
    // does not throw.
    MakeFile(file.string(), strWhole.substr(0, strWhole.size() / 2));
    EXPECT_NO_THROW(Local(2));
    // With the first bytes back the full list returns, so the failed reads left nothing behind
    // that spoils a later one.
    MakeFile(file.string(), strWhole);
    EXPECT_EQ(Local(2), "3:n3;2:n2;1:n1;");
}

TEST_F(HighScores, AFailedSaveKeepsTheOldScores)
{
    Run("HighScore.RegisterLocal('kept', '', 10, 5)");
    // A directory now stands where the save would put its temporary file, and the folder inside
    // keeps it from being empty. The second save therefore fails before the finished file is
    // replaced, and the score of 10 remains.
    std::filesystem::create_directories(m_root / "home/.local/share/Vellora2/Users/highscore5.dat.tmp/blocker");
    Run("HighScore.RegisterLocal('lost', '', 20, 5)");
    EXPECT_EQ(Local(5), "10:kept;");
}

TEST_F(HighScores, OnlineListFillsOneSlotPerMap)
{
    // With three maps known, the expected slots follow from holding the ids within 1 to 3: id 0
    // lands in slot 1, id 2 in slot 2 and id 99 in slot 3. The element that is not a map takes no
    // slot.
    LoopbackHttpServer server({200, "<list><map id='0' score='7' name='low' comment='c'/><other id='2'/>"
                                    "<map id='2' score='20' name='two &amp; more'/><map id='99' score='99' name='far'/>"
                                    "</list>"});
    g_Config->Set("HighScore", "ListPage", server.Url("/highscores/get_highscore.php").c_str());
    // The map table has named keys, for which Lua's length operator would give 0, so the three
    // slots can come only from counting its entries.
    Run("game = {history_nodes_descr = {a = 1, b = 2, c = 3}} HighScore.StartGetting()");
    ASSERT_TRUE(Await(kListLength, "3"));
    EXPECT_EQ(Eval("HighScore.GetOnline()[1].name"), "low");
    EXPECT_EQ(Eval("HighScore.GetOnline()[2].name"), "two & more");
    EXPECT_EQ(Eval("HighScore.GetOnline()[3].score"), "99");
    Run("HighScore.StopGetting()");
    // Stopping the fetch keeps a list that has already arrived.
    EXPECT_EQ(Eval(kListLength), "3");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].strHead.find("User-Agent: vellora2"), std::string::npos);
}

TEST_F(HighScores, PagesThatGiveNoList)
{
    // In each row one thing stands in the way of a list: the map element is not closed, the page
    // is too long though well formed, the table of maps is empty, or it is a number instead of a
    // table.
    struct Case {
        const char* szWhy;
        std::string strPage;
        const char* szSlots;
    } cases[] = {
        {"malformed", "<list><map id='1' score='5'></list>", "{a = 1}"},
        {"oversized", "<list>" + std::string(130000, ' ') + "<map id='1' score='5'/></list>", "{a = 1}"},
        {"no maps known", "<list><map id='1' score='5'/></list>", "{}"},
        {"no map table", "<list><map id='1' score='5'/></list>", "7"},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server({200, c.strPage});
        g_Config->Set("HighScore", "ListPage", server.Url("/list").c_str());
        Run(std::string("game = {history_nodes_descr = ") + c.szSlots + "} HighScore.StartGetting(true)");
        // A missing list proves little before the page has been asked for, so the test first waits
        // up to five seconds for the request. It then looks 30 times, 10 ms apart, for a list that
        // must not appear.
        for (int i = 0; i < 500 && server.Requests().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // However long the download takes, no list comes of it.
        for (int i = 0; i < 30; ++i) {
            EXPECT_EQ(Eval(kListLength), "none") << c.szWhy;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The state goes before this case's server does, and the next case starts without a trace
        // of it.
        ResetHighScoreState();
    }
}

TEST_F(HighScores, AListIsFetchedAgainOnlyAfterSixHoursOrWhenForced)
{
    LoopbackHttpServer server({200, "<list><map id='1' score='5'/></list>"});
    g_Config->Set("HighScore", "ListPage", server.Url("/list").c_str());
    Run("game = {history_nodes_descr = {1}}");
    // The count is read after the list is there, because by then a call that fetches must have
    // made its request.
    auto fetchAndCount = [&](const char* szCall) {
        Run(szCall);
        EXPECT_TRUE(Await(kListLength, "1")) << szCall;
        return server.Requests().size();
    };
    EXPECT_EQ(fetchAndCount("HighScore.StartGetting()"), 1u);
    // Three hours after the fetch at 12 the list is still fresh and the count stays at 1. At 18
    // exactly six hours have passed, which is enough for a second request.
    s_now.m_wHour = 15;
    EXPECT_EQ(fetchAndCount("HighScore.StartGetting()"), 1u);
    s_now.m_wHour = 18;
    EXPECT_EQ(fetchAndCount("HighScore.StartGetting()"), 2u);
    // No time has passed since the last fetch, so the third request is due to the force argument
    // alone.
    EXPECT_EQ(fetchAndCount("HighScore.StartGetting(true)"), 3u);
    // The clock is shared by the tests of this file, so it goes back to its starting hour.
    s_now.m_wHour = 12;
}

// The server's view of a form body.
std::map<std::string, std::string> DecodeForm(const std::string& strBody)
{
    // Turns %XX into the byte it names and a plus sign into a space. The bound on i makes sure
    // that two characters follow the percent sign, as in "%26", which gives "&".
    auto decode = [](const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '%' && i + 2 < s.size()) {
                out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += s[i] == '+' ? ' ' : s[i];
            }
        }
        return out;
    };
    std::map<std::string, std::string> fields;
    size_t uStart = 0;
    // Pairs are split before they are decoded, so an encoded "&" or "=" inside a value cannot
    // break it up. The last pair has no "&" after it: its end becomes the body's size and the next
    // start lies one past that, which ends the loop.
    while (uStart <= strBody.size()) {
        size_t uEnd = strBody.find('&', uStart);
        if (uEnd == std::string::npos) uEnd = strBody.size();
        const std::string strPair = strBody.substr(uStart, uEnd - uStart);
        const size_t uEq = strPair.find('=');
        // Without "=" the whole pair is the name and the value is empty. A repeated name
        // overwrites the earlier one, so the map's size counts distinct names.
        fields[decode(strPair.substr(0, uEq))] = uEq == std::string::npos ? "" : decode(strPair.substr(uEq + 1));
        uStart = uEnd + 1;
    }
    return fields;
}

TEST_F(HighScores, SubmissionsArriveWholeAndReportTheirStatus)
{
    // A redirect counts as a successful submission just like 200; a server error leaves the status
    // at "error".
    for (auto [iStatus, szAfter] : {std::pair{200, "not sending"}, {302, "not sending"}, {500, "error"}}) {
        LoopbackHttpServer server({iStatus, ""});
        g_Config->Set("HighScore", "SubmitServer", server.Url("").c_str());
        Run("HighScore.StartSending('player 1', 's9', 'A&B=C', 'Here', 'ok%20?', 1234, 2)");
        EXPECT_TRUE(Await("HighScore.GetSendingStatus()", szAfter)) << iStatus;
        ASSERT_EQ(server.Requests().size(), 1u);
        const std::string strBody = server.Requests()[0].strBody;
        std::map<std::string, std::string> form = DecodeForm(strBody);
        EXPECT_EQ(form["form2_m_sName"], "A&B=C");
        // The text comes back with its literal "%20", which shows that the percent sign was itself
        // encoded before sending.
        EXPECT_EQ(form["form2_m_sComment"], "ok%20?");
        EXPECT_EQ(form["form2_m_sPlayerId"], "player 1");
        EXPECT_EQ(form["form2_m_nScore"], "1234");
        EXPECT_EQ(form["form2_m_sInstId"], "0");
        EXPECT_EQ(form["form2_dosubmit"], "Submit");
        EXPECT_EQ(form.size(), 16u);
        // The checksum is the MD5 of the encoded values in form order.
        const std::string strBeforeSum = strBody.substr(0, strBody.find("&form2_m_sChecksum="));
        std::string strValues;
        // Collects the values as they stand in the body, without decoding, and puts "&" after
        // each, the last included: "a=1&b=2" gives "1&2&". Hashing decoded values would give
        // another sum.
        for (size_t u = 0; u < strBeforeSum.size();) {
            const size_t uEq = strBeforeSum.find('=', u);
            size_t uAmp = strBeforeSum.find('&', uEq);
            if (uAmp == std::string::npos) uAmp = strBeforeSum.size();
            strValues += strBeforeSum.substr(uEq + 1, uAmp - uEq - 1) + "&";
            u = uAmp + 1;
        }
        BAS::MD5Hash md5;
        md5.Update(reinterpret_cast<const uint8_t*>(strValues.data()), uint32_t(strValues.size()));
        md5.Finish();
        EXPECT_EQ(form["form2_m_sChecksum"], md5.GetHexDigest());
        // The sender is stopped while this round's server still exists, and the next round starts
        // from a clean status.
        Run("HighScore.StopSending()");
    }
}

TEST_F(HighScores, StopSendingEndsASendInFlight)
{
    // The test needs a server that leaves the send unfinished, since the status is expected to be
    // "sending" right after the start.
    LoopbackHttpServer server({200, "", true});
    g_Config->Set("HighScore", "SubmitServer", server.Url("").c_str());
    Run("HighScore.StartSending('p', 's', 'n', 'c', '', 1, 1)");
    EXPECT_EQ(Eval("HighScore.GetSendingStatus()"), "sending");
    // A second start replaces the first sender, stopping it.
    Run("HighScore.StartSending('p', 's', 'n', 'c', '', 2, 1)");
    // Gives both requests up to two seconds to arrive, so that the stop meets a send under way.
    // The first sender may be stopped before its request gets through; the loop then just runs
    // out.
    for (int i = 0; i < 200 && server.Requests().size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto before = std::chrono::steady_clock::now();
    Run("HighScore.StopSending()");
    // The bound shows that stopping does not sit waiting for the server's reply.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_EQ(Eval("HighScore.GetSendingStatus()"), "not sending");
}

TEST_F(HighScores, WithoutUsableServersNothingIsFetchedOrSent)
{
    for (const char* szAddress : {"", "http://scores.example/list", "ftp://x/", "http://127.0.0.1@evil.example/"}) {
        g_Config->Set("HighScore", "ListPage", szAddress);
        g_Config->Set("HighScore", "SubmitServer", szAddress);
        // The fetch is forced, so the six-hour rule cannot be the reason that no list appears.
        Run("game = {history_nodes_descr = {1}} HighScore.StartGetting(true)");
        EXPECT_EQ(Eval(kListLength), "none") << szAddress;
        Run("HighScore.StartSending('p', 's', 'n', 'c', '', 1, 1)");
        // The error is expected at once, without waiting, because the address is turned down when
        // sending starts.
        EXPECT_EQ(Eval("HighScore.GetSendingStatus()"), "error") << szAddress;
    }
    // The counterpart: https is allowed for a host elsewhere, and plain http for loopback, with a
    // port too.
    EXPECT_TRUE(IsAllowedServerAddress("https://scores.example/list"));
    EXPECT_TRUE(IsAllowedServerAddress("http://127.0.0.1:8080/x"));
}

// The launcher is a plain function that cannot carry a pointer to the test, so its calls are
// gathered at file level and cleared by the test that uses them.
std::vector<std::vector<std::string>> s_launched;
// Walks the argument array up to its null end and copies the texts, so the record does not depend
// on the caller's pointers. Returning true reports a successful launch.
bool RecordLaunch(const char* const* argv)
{
    std::vector<std::string> args;
    for (; *argv; ++argv)
        args.emplace_back(*argv);
    s_launched.push_back(args);
    return true;
}

TEST_F(HighScores, VisitOnlineOpensThePageAsOneArgument)
{
    Platform::Shell::SetAddressLauncher(RecordLaunch);
    s_launched.clear();
    g_Config->Set("HighScore", "ViewPage", "https://scores.example/highscores/highscores.php");
    Run("HighScore.VisitOnline('me & you', 4)");
    ASSERT_EQ(s_launched.size(), 1u);
    // The name is encoded, with "%20" for a space and "%26" for "&", so it cannot start a new
    // query field. The entire address is one argument after the program name.
    EXPECT_EQ(s_launched[0], (std::vector<std::string>{
                                 "xdg-open", "https://scores.example/highscores/highscores.php?player=me%20%26%20you"
                                             "&map=4&lang=English"}));
    // Text that starts with dashes would reach the program as an option, so it is refused, as is
    // an empty address. The count stays at 1: neither got as far as the launcher.
    EXPECT_FALSE(Platform::Shell::OpenAddress("--help"));
    EXPECT_FALSE(Platform::Shell::OpenAddress(""));
    EXPECT_EQ(s_launched.size(), 1u);
    Platform::Shell::SetAddressLauncher(nullptr);
}

} // namespace
