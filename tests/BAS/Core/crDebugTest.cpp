/*
 * Log text is followed from its format string to its destinations: FormatLogText expands the
 * directives, the log macros add the category, and the line goes to the log file and, for flagged
 * categories, to the console. The LogLines fixture directs the log into a file of its test folder
 * and reads it back to compare whole contents. Log file, debugger output, console sink and
 * category switches are shared by the whole process, so each change has to be undone for later
 * tests.
 */
#include "BAS/Core/crDebug.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BAS/Core/crConsoleHook.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "tests/BAS/TempFolder.h"

using namespace BAS;

namespace {

// The order of these two definitions matters: the last test expects the later one to be listed
// first.
BAS::DebugCategory g_catTest("TestLog");
BAS::DebugCategory g_catShown("TestShown", dcfConsole);

std::string Format(const char* szFormat, ...)
{
    char szText[256];
    va_list args;
    va_start(args, szFormat);
    FormatLogText(szText, sizeof szText, szFormat, args);
    va_end(args);
    return szText;
}

// Lines reach a log file in the test folder; the debugger output stays quiet.
class LogLines : public TempFolder {
protected:
    void SetUp() override
    {
        // The folder has to be set up first, since the log file is opened by a relative path.
        TempFolder::SetUp();
        SetDebuggerOutput(false);
        m_iFile = ::open("test.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(m_iFile, 0);
        SetLogFile(m_iFile);
        // Throws away console lines queued before this test, so that the console test sees only
        // its own.
        TakeQueuedConsoleLines();
    }

    void TearDown() override
    {
        // The logger lets go of the descriptor before it is closed; otherwise later text could go
        // to a number that has been reused.
        SetLogFile(-1);
        ::close(m_iFile);
        SetDebuggerOutput(true);
        TempFolder::TearDown();
    }

    std::string Written()
    {
        return ReadHostFile("test.log");
    }

    int m_iFile = -1;
};

TEST(LogFormat, DirectivesExpandAsTheEngineDefinesThem)
{
    struct Case {
        std::string strActual;
        const char* szExpected;
    };
    int iValue = -1;
    // Hex output has a fixed width: 8 digits for %x, 4 for %w and 2 for %b. An unknown letter
    // after % or # vanishes together with its sign, and a %q path that cannot be resolved is
    // printed as it came.
    const Case cases[] = {
        {Format("100%%"), "100%"},
        {Format("%c%c", 'o', 'k'), "ok"},
        {Format("<%s>", "text"), "<text>"},
        {Format("%d", iValue), "-1"},
        {Format("%u", 0xFFFFFFFFu), "4294967295"},
        {Format("%x", 0xABu), "000000ab"},
        {Format("%w", 0xABu), "00ab"},
        {Format("%b", 0xABu), "ab"},
        {Format("%f", 1.5), "1.500000"},
        {Format("a%zb"), "ab"},
        {Format("a##b"), "a#b"},
        {Format("a#cb"), "a\r\nb"},
        {Format("a#zb"), "ab"},
        {Format("%q", ":not/a/path"), ":not/a/path"},
        {Format("%q", "no/such/file"), "no/such/file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.strActual, c.szExpected);
    unsigned char bytes[16];
    // 17 is 0x11, so the bytes run 00, 11, 22 up to ff and a misplaced one is easy to see.
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<unsigned char>(i * 17);
    std::string strDump = Format("%p", static_cast<const void*>(bytes));
    EXPECT_NE(strDump.find("  00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff"), std::string::npos) << strDump;
    EXPECT_EQ(strDump.back(), 'f');
}

TEST(LogFormat, CutsWhatDoesNotFit)
{
    char szText[8];
    auto format = [&](const char* szFormat, ...) {
        va_list args;
        va_start(args, szFormat);
        size_t uLength = FormatLogText(szText, sizeof szText, szFormat, args);
        va_end(args);
        return uLength;
    };
    // Eight bytes hold 7 characters and the terminator. The result is the length actually stored,
    // not the length the full text would have had, as snprintf gives.
    EXPECT_EQ(format("%s and more", "a long text"), 7u);
    EXPECT_EQ(std::string(szText), "a long ");
}

// A newline is added only to text without one. An error that starts with "%s(%d)" has that
// position moved in front of the category, which leaves two spaces behind the tag. The expected
// number for #l is counted back 7 lines from the end of the comparison, so inserting or removing a
// line in between means changing the 7.
TEST_F(LogLines, LinesCarryTheirCategoryAndEndOnce)
{
    BAS_LOG(g_catTest, "value %d", 5);
    BAS_LOG(g_catTest, "ends\n");
    BAS_LOG(g_catTest, "ends too\r\n");
    BAS_LOG_ERROR(g_catTest, "%s(%d) went wrong", "nowhere/file.cpp", 12);
    BAS_LOG_ERROR(g_catTest, "plain error");
    BAS_LOG(g_catTest, "at #f:#l");
    EXPECT_EQ(Written(), "[TestLog] value 5\n"
                         "[TestLog] ends\n"
                         "[TestLog] ends too\r\n"
                         "nowhere/file.cpp(12): [TestLog Error]  went wrong\n"
                         "[TestLog Error] plain error\n"
                         "[TestLog] at crDebugTest:" +
                             std::to_string(__LINE__ - 7) + "\n");
}

TEST_F(LogLines, DisabledCategoriesWriteNothing)
{
    SetDebugCategoryEnabled("TestLog", false);
    // An unknown name is ignored and must not affect other categories.
    SetDebugCategoryEnabled("NoSuchCategory", false);
    BAS_LOG(g_catTest, "hidden");
    SetDebugCategoryEnabled("TestLog", true);
    BAS_LOG(g_catTest, "shown");
    EXPECT_EQ(Written(), "[TestLog] shown\n");
}

TEST_F(LogLines, APathArgumentShowsAsTheHostPath)
{
    MakeFile("scripts/a.lua", "");
    // With a file system mounted, the name resolves to a real file and the log shows its full host
    // path; without one it would stay "scripts/a.lua".
    RCPtr<IDispatchFS> pTable = CreateDispatchFS();
    pTable->Mount(CreateWinFS(), "");
    SetGlobalFS(pTable);
    BAS_LOG_ERROR(g_catTest, "%s(%d) bad", "scripts/a.lua", 3);
    ShutdownGlobalFS();
    EXPECT_EQ(Written(), (m_root / "scripts/a.lua").string() + "(3): [TestLog Error]  bad\n");
}

TEST_F(LogLines, EachTextIsOnTheFileWhenTheCallReturns)
{
    BAS_LOG(g_catTest, "first");
    // The file is read while the log is still open, so text held back in a buffer would be missing
    // here.
    EXPECT_EQ(ReadHostFile("test.log"), "[TestLog] first\n");
    const std::string strBig(70000, 'a');
    // Text written directly is not subject to the length limit of log lines, so all 70000
    // characters arrive.
    WriteLogText(strBig.c_str());
    EXPECT_EQ(ReadHostFile("test.log"), "[TestLog] first\n" + strBig);
}

TEST_F(LogLines, LongLinesAreCut)
{
    std::string strHuge(40000, 'x');
    BAS_LOG(g_catTest, "%s", strHuge.c_str());
    BAS_LOG_ERROR(g_catTest, "%s", strHuge.c_str());
    std::string strWritten = Written();
    // The plain line stops at 16383 characters and the error line at 2047, with the category
    // counted in.
    EXPECT_EQ(strWritten.size(), 16383u + 2047u);
}

TEST_F(LogLines, LinesFromSeveralThreadsStayWhole)
{
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    static std::atomic<int> s_iSiteLine{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                // Both statements share one source line so that __LINE__ equals the number that #l
                // prints.
                s_iSiteLine = __LINE__; BAS_LOG(g_catTest, "thread %d line %d #l", t, i);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::string strWritten = Written();
    size_t uLines = 0;
    size_t uStart = 0;
    std::string strLine = std::to_string(s_iSiteLine);
    while (uStart < strWritten.size()) {
        size_t uEnd = strWritten.find('\n', uStart);
        ASSERT_NE(uEnd, std::string::npos);
        std::string strOne = strWritten.substr(uStart, uEnd - uStart);
        // Mixed output from two threads would spoil the start or the end of some line; the count
        // of 4 * 500 = 2000 shows that none is lost.
        EXPECT_EQ(strOne.rfind("[TestLog] thread ", 0), 0u) << strOne;
        EXPECT_EQ(strOne.substr(strOne.size() - strLine.size()), strLine) << strOne;
        ++uLines;
        uStart = uEnd + 1;
    }
    EXPECT_EQ(uLines, static_cast<size_t>(kThreads * kLines));
}

TEST_F(LogLines, FlaggedCategoriesReachTheConsoleQueueUntilItExists)
{
    BAS_LOG(g_catShown, "info %d", 1);
    BAS_LOG_ERROR(g_catShown, "error %d", 2);
    BAS_LOG(g_catTest, "not shown");
    static std::vector<std::pair<std::string, ConsoleLineKind>> s_delivered;
    s_delivered.clear();
    // Setting the sink delivers the two waiting lines first, in order; "later" then goes straight
    // to it. The lambda captures nothing and so needs the static list, which is cleared above in
    // case the test is repeated.
    SetConsoleSink([](const char* szText, ConsoleLineKind kind) { s_delivered.emplace_back(szText, kind); });
    BAS_LOG(g_catShown, "later");
    SetConsoleSink(nullptr);
    const std::vector<std::pair<std::string, ConsoleLineKind>> expected = {
        {"[TestShown] info 1\n", ConsoleLineKind::Plain},
        {"[TestShown Error] error 2\n", ConsoleLineKind::Error},
        {"[TestShown] later\n", ConsoleLineKind::Plain},
    };
    EXPECT_EQ(s_delivered, expected);
}

TEST_F(LogLines, FatalErrorLogsItsTextAndThrowsIt)
{
    try {
        FatalError("cannot load %s", "x.dds");
        FAIL() << "returned";
    } catch (const ExCritical& ex) {
        EXPECT_EQ(ex.GetMessage(), "cannot load x.dds");
        // The exception names the place inside the logging code that throws, not the calling line
        // in this test.
        EXPECT_STREQ(ex.GetFile(), "BAS/Core/crDebug");
        EXPECT_EQ(ex.GetLine(), 394);
    }
    // A fatal text is logged bare, with neither category nor line end.
    EXPECT_EQ(Written(), "cannot load x.dds");
}

TEST(DebugCategories, AreListedLastDefinedFirstAndFoundByExactName)
{
    bool bSeenShown = false;
    bool bTestAfterShown = false;
    for (DebugCategory* p = DebugCategory::First(); p; p = p->m_pNext) {
        if (p == &g_catShown)
            bSeenShown = true;
        if (p == &g_catTest)
            bTestAfterShown = bSeenShown;
    }
    EXPECT_TRUE(bTestAfterShown);
    // Names are compared with case, so this matches nothing and the category stays enabled.
    SetDebugCategoryEnabled("testlog", false);
    EXPECT_TRUE(g_catTest.m_bEnabled);
}

} // namespace
