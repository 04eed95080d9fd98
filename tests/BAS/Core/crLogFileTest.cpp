// The log file in a temporary folder with an injected clock, and the debug
// settings of a config.ini written for each case.
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crLogFile.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "tests/BAS/TempFolder.h"

using namespace BAS;

// Outside the unnamed namespace, so the compiler cannot see the whole class
// tree and must call through the vtable under construction.
struct PureCallBase {
    // While this constructor runs the object is still a PureCallBase, so the call reaches the pure
    // slot and not PureCallProbe::Pure.
    PureCallBase() { CallPure(this); }
    virtual ~PureCallBase() = default;
    virtual void Pure() = 0;
    [[gnu::noinline]] static void CallPure(PureCallBase* pBase) { pBase->Pure(); }
};
struct PureCallProbe : PureCallBase {
    void Pure() override {}
};

namespace {

// The one source of time for FixedClock. SetUp puts it back to the same instant, so a test that
// moves it does not affect the next.
DateTime s_now;
DebugCategory s_catSwitched("TestSwitched");

DateTime FixedClock()
{
    return s_now;
}

// Gives the build time as eight lower-case hex digits padded with zeros, the form the log file
// name and the Timestamp line are checked against.
std::string Stamp()
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "%08x", GetExecutableBuildTime());
    return sz;
}

// Returns bare names in a sorted set, so the order in which the system lists the folder does not
// matter. A missing folder makes directory_iterator throw.
std::set<std::string> FilesIn(const std::string& strFolder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(strFolder))
        names.insert(entry.path().filename().string());
    return names;
}

class LogFile : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        // The third field does not appear in the log's name: with 21 as the day and 15:04:05 as
        // the time, the name starts 20261221-15.04.05.
        s_now = {2026, 12, 1, 21, 15, 4, 5, 0};
        SetLogClock(FixedClock);
        SetDebuggerOutput(false);
    }
    void TearDown() override
    {
        // The log is closed while the fixed clock is still installed, and the base class is torn
        // down last.
        Debug::Done();
        SetLogClock(nullptr);
        SetDebuggerOutput(true);
        TempFolder::TearDown();
    }
};

// The cases build on one another. The first three share one second, so the second and third names
// gain -1 and -2; the fourth moves the clock and starts again without a suffix.
TEST_F(LogFile, NamesCarryTheDateAndBuildTimeAndCountOnWithinASecond)
{
    struct Case {
        DateTime now;
        const char* szExpected;
    } cases[] = {
        {{2026, 12, 1, 21, 15, 4, 5, 0}, "20261221-15.04.05-%s.log"},
        {{2026, 12, 1, 21, 15, 4, 5, 0}, "20261221-15.04.05-%s-1.log"},
        {{2026, 12, 1, 21, 15, 4, 5, 0}, "20261221-15.04.05-%s-2.log"},
        {{2027, 1, 5, 2, 3, 0, 9, 0}, "20270102-03.00.09-%s.log"},
    };
    for (const Case& c : cases) {
        s_now = c.now;
        OpenLogFile("logs/", "crashes/", "default.dmp");
        char szExpected[128];
        std::snprintf(szExpected, sizeof szExpected, c.szExpected, Stamp().c_str());
        EXPECT_EQ(GetDebugPaths().strLogFileName, std::string("logs/") + szExpected);
        // Closing in each pass lets the next one open a log of its own, and puts the Debug::Done()
        // line into the last log before it is read below.
        Debug::Done();
    }
    std::string strLog = ReadHostFile(GetDebugPaths().strLogFileName);
    // rfind with position 0 can match only at the very start, so this tests that the log begins
    // with the line.
    EXPECT_EQ(strLog.rfind("[Debug] *** executable info\r\n", 0), 0u) << strLog;
    for (const char* szLine : {"[Debug] Timestamp: ", "[Debug] *** hardware info\r\n", "[Debug] *** OS info\r\n",
                               "[Debug] *** Debug::Init()\r\n", "[Debug] *** Debug::Done()\r\n"})
        EXPECT_NE(strLog.find(szLine), std::string::npos) << szLine;
    EXPECT_NE(strLog.find("[Debug] Timestamp: " + Stamp() + "\r\n"), std::string::npos);
}

TEST_F(LogFile, OnlyTheNewestLogsAreKept)
{
    std::filesystem::create_directories("logs");
    // Created oldest first; the times agree with the order.
    for (int i = 0; i < 25; ++i) {
        char szName[32];
        std::snprintf(szName, sizeof szName, "logs/old%02d.log", i);
        MakeFile(szName, "old");
        // Access and modification times lie one second apart. Files made in a quick loop could
        // otherwise share a time and leave their age order open.
        struct timespec times[2] = {{1000000 + i, 0}, {1000000 + i, 0}};
        ::utimensat(AT_FDCWD, szName, times, 0);
    }
    MakeFile("logs/notes.txt", "kept");
    OpenLogFile("logs/", "crashes/", "default.dmp");

    std::set<std::string> names = FilesIn("logs");
    // Of the 25 old logs the 20 newest stay. With the log just opened and notes.txt, which is no
    // log, that makes 22.
    EXPECT_EQ(names.size(), 22u);
    for (int i = 0; i < 25; ++i) {
        char szName[32];
        std::snprintf(szName, sizeof szName, "old%02d.log", i);
        // old00 to old04 are the oldest five and must be gone; old05 to old24 must remain.
        EXPECT_EQ(names.count(szName), i < 5 ? 0u : 1u) << szName;
    }
    EXPECT_EQ(names.count("notes.txt"), 1u);
}

TEST_F(LogFile, AFolderThatCannotBeMadeMovesToTheTemporaryFolder)
{
    // A plain file named blocked makes it impossible to create blocked/logs/ beneath it.
    MakeFile("blocked", "a file where the folder should be");
    std::filesystem::create_directories("tmp");
    std::string strTemp = (m_root / "tmp").string();
    const char* szOldTemp = std::getenv("TMPDIR");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    std::string strOldTemp = szOldTemp ? szOldTemp : "";
    ::setenv("TMPDIR", strTemp.c_str(), 1);
    OpenLogFile("blocked/logs/", "crashes/", "default.dmp");
    // A variable that was not set is removed again, since an empty TMPDIR is not the same as none.
    szOldTemp ? ::setenv("TMPDIR", strOldTemp.c_str(), 1) : ::unsetenv("TMPDIR");

    EXPECT_EQ(GetDebugPaths().strLogFolder, strTemp + "/blocked/logs/");
    EXPECT_EQ(FilesIn(strTemp + "/blocked/logs").size(), 1u);
}

TEST_F(LogFile, PureVirtualCallsThrowOnceInstalled)
{
    InstallPureCallHandler();
    try {
        // The exception leaves the base constructor, so the probe never comes to exist and its
        // destructor does not run. FAIL is reached only if the call returns.
        PureCallProbe probe;
        FAIL() << "the pure call returned";
    } catch (const BAS::Exception& ex) {
        EXPECT_STREQ(ex.GetFile(), "BAS/Core/crDebug");
        EXPECT_EQ(ex.GetLine(), 737);
    }
}

class DebugSettings : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        SetGlobalFS(CreateWinFS());
        // The paths are shared by the whole process, so each test starts from these known values
        // and not from what an earlier test left.
        GetDebugPaths() = {"logs/", "crashes/", "default.dmp", "exe/", "exe/game", ""};
    }
    void TearDown() override
    {
        ShutdownGlobalFS();
        // CategoriesAreSwitchedByName turns this category off. Turning it on here keeps that from
        // reaching later tests, even when the test fails halfway.
        SetDebugCategoryEnabled("TestSwitched", true);
        SetDebuggerOutput(true);
        TempFolder::TearDown();
    }
};

// A map folder alone gains a missing slash and a file name made from the link timestamp: syms
// becomes syms/ and syms/<stamp>.map. A map file alone clears the folder. With both given, the
// file name is kept as written and not joined to the folder.
TEST_F(DebugSettings, KeysPlaceTheCrashFilesAndTheSymbolFile)
{
    const std::string strStampMap = [] {
        char sz[16];
        std::snprintf(sz, sizeof sz, "%08x.map", GetLogLinkTimestamp());
        return std::string(sz);
    }();
    struct Case {
        const char* szIni;
        DebugPaths expected;
    } cases[] = {
        {"[Debug]\r\n", {"logs/", "crashes/", "default.dmp", "exe/", "exe/game", ""}},
        {"[Debug]\nCrash folder = my/crashes/\nMiniDump file = dumps/x.dmp\n",
         {"logs/", "my/crashes/", "dumps/x.dmp", "exe/", "exe/game", ""}},
        {"[Debug]\nMap folder = syms\n", {"logs/", "crashes/", "default.dmp", "syms/", "syms/" + strStampMap, ""}},
        {"[Debug]\nMap file = other/game.debug\n",
         {"logs/", "crashes/", "default.dmp", "", "other/game.debug", ""}},
        {"[Debug]\nMap folder = syms/\nMap file = game.debug\n",
         {"logs/", "crashes/", "default.dmp", "syms/", "game.debug", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szIni);
        // Settings without a key keep their old value, so without this reset the crash folder of
        // the second case would show up in the third.
        GetDebugPaths() = {"logs/", "crashes/", "default.dmp", "exe/", "exe/game", ""};
        MakeFile("config.ini", c.szIni);
        ReadDebugSettings();
        const DebugPaths& paths = GetDebugPaths();
        EXPECT_EQ(paths.strCrashFolder, c.expected.strCrashFolder);
        EXPECT_EQ(paths.strMiniDumpPath, c.expected.strMiniDumpPath);
        EXPECT_EQ(paths.strMapFolder, c.expected.strMapFolder);
        EXPECT_EQ(paths.strMapFile, c.expected.strMapFile);
    }
}

TEST_F(DebugSettings, CategoriesAreSwitchedByName)
{
    // NoSuchCategory matches no category. Such a name must neither stop the reading nor touch
    // other categories, which the check of g_catDebug shows.
    MakeFile("config.ini", "[Debug Categories]\nTestSwitched = 0\nNoSuchCategory = 0\n");
    ReadDebugSettings();
    EXPECT_FALSE(s_catSwitched.m_bEnabled);
    EXPECT_TRUE(g_catDebug.m_bEnabled);

    MakeFile("config.ini", "[Debug Categories]\nTestSwitched = 1\n");
    ReadDebugSettings();
    EXPECT_TRUE(s_catSwitched.m_bEnabled);
}

// No config.ini is written here, so the values from SetUp must survive the call.
TEST_F(DebugSettings, AMissingConfigChangesNothing)
{
    ReadDebugSettings();
    EXPECT_EQ(GetDebugPaths().strCrashFolder, "crashes/");
    EXPECT_EQ(GetDebugPaths().strMapFile, "exe/game");
}

} // namespace
