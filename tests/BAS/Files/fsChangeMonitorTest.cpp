/*
 * Drives a folder monitor over real files with a hand-set clock and compares the lists that its
 * listeners receive. The fixture builds the monitor on first use; a test then changes files and
 * calls Poll, once to pick up the changes and again after the quiet time to have them delivered.
 * Time moves only when a test advances g_uNow, which FakeTick hands to the monitor. Most plain
 * operations run as a table of cases, while timing, held files, long names, moved folders and
 * damaged files have tests of their own. The monitor must exist before the files change, or the
 * changes belong to its starting state.
 */
#include "BAS/Files/fsChangeMonitor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BAS/Files/fsBlockDecompress.h"
#include "BAS/Files/fsGlobal.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/TOK/LogCapture.h"

namespace BAS {
// Found by the test reports through the argument's namespace.
void PrintTo(const FsChange& change, std::ostream* pOut)
{
    *pOut << change.iKind << ' ' << change.strPath;
}
} // namespace BAS

namespace {

uint32_t g_uNow = 0;
uint32_t FakeTick()
{
    return g_uNow;
}

struct RecordingListener : BAS::IChangeNotificationsMonitor {
    // Keeps each call as a list of its own, so a call with no changes can be told from no call.
    void OnFilesChanged(const std::vector<BAS::FsChange>& changes) override { m_calls.push_back(changes); }
    std::vector<std::vector<BAS::FsChange>> m_calls;
};

// The watched folder is "watched/" below the test folder; "ignored/" below it
// is on the ignore list.
class Watcher : public DiskFolderFS {
protected:
    void SetUp() override
    {
        DiskFolderFS::SetUp();
        std::filesystem::create_directories("watched/ignored");
        MakeFile("watched/old.txt", "old");
        // Resolved to the real path because reported names are compared as text; a link in the
        // temporary folder's path would otherwise make them differ. The closing slash lets names
        // be appended directly.
        m_strRoot = std::filesystem::canonical("watched").string() + "/";
        g_uNow = 1000;
        // A program-wide setting that one test changes, so it is set again for each.
        BAS::g_iFSChangeNotifyTimeMs = 2000;
    }

    // Built at the first call, which lets a test prepare folders, the quiet time or the global
    // file system beforehand. The fixture's listener is added here and so has number 0.
    BAS::FsChangeMonitor& Monitor()
    {
        if (!m_pMonitor) {
            m_pMonitor.emplace(std::map<std::string, std::string>{{m_strRoot, "Watched"}},
                               std::vector<std::string>{"watched/IGNORED"}, FakeTick);
            m_pMonitor->AddMonitor(&m_listener);
        }
        return *m_pMonitor;
    }

    // Polls, then lets the quiet time pass and polls again.
    void Settle()
    {
        Monitor().Poll();
        // The quiet time has to be exceeded, not just reached: 2001 against the 2000 set in SetUp.
        g_uNow += 2001;
        Monitor().Poll();
    }

    BAS::FsChange Change(const std::string& strName, int32_t iKind) const { return {m_strRoot + strName, iKind}; }

    std::string m_strRoot;
    RecordingListener m_listener;
    std::optional<BAS::FsChangeMonitor> m_pMonitor;
};

// An empty expected list means one call with no changes; no list at all means no call.
struct WatchCase {
    const char* szName;
    std::function<void()> act;
    // Names below the watched folder; none: no listener is called.
    std::optional<std::vector<std::pair<std::string, int32_t>>> expected;
};

void PrintTo(const WatchCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

void Write(const char* szPath, const char* szText)
{
    // Append mode creates a missing file and lengthens an existing one, so the one helper serves
    // for both added and modified files.
    std::FILE* pFile = std::fopen(szPath, "ab");
    std::fputs(szText, pFile);
    std::fclose(pFile);
}

class WatchedOperation : public Watcher, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(WatchedOperation, GivesTheSettledList)
{
    // Starts the watch before the case touches any file.
    Monitor();
    GetParam().act();
    Settle();
    if (!GetParam().expected) {
        EXPECT_TRUE(m_listener.m_calls.empty());
        return;
    }
    std::vector<BAS::FsChange> expected;
    for (const auto& [strName, iKind] : *GetParam().expected)
        expected.push_back(Change(strName, iKind));
    ASSERT_EQ(m_listener.m_calls.size(), 1u);
    // Compares the order of the changes as well as their content.
    EXPECT_EQ(m_listener.m_calls[0], expected);
}

using Names = std::vector<std::pair<std::string, int32_t>>;

INSTANTIATE_TEST_SUITE_P(
    FsChangeMonitor, WatchedOperation,
    ::testing::Values(
        WatchCase{"Create", [] { Write("watched/new.txt", "x"); }, Names{{"new.txt", BAS::fckAdded}}},
        WatchCase{"Write", [] { Write("watched/old.txt", "x"); }, Names{{"old.txt", BAS::fckModified}}},
        WatchCase{"RewriteWithinTheQuietTime",
                  [] {
                      // Two writes in one period are delivered as a single change.
                      Write("watched/old.txt", "x");
                      Write("watched/old.txt", "y");
                  },
                  Names{{"old.txt", BAS::fckModified}}},
        WatchCase{"CreateThenWrite",
                  [] {
                      // The later write does not turn the file from added into modified: listeners
                      // have not heard of it yet.
                      Write("watched/new.txt", "x");
                      Write("watched/new.txt", "y");
                  },
                  Names{{"new.txt", BAS::fckAdded}}},
        WatchCase{"WriteThenDelete",
                  [] {
                      Write("watched/old.txt", "x");
                      std::filesystem::remove("watched/old.txt");
                  },
                  Names{{"old.txt", BAS::fckRemoved}}},
        // Gone by the flush: dropped, yet the listeners hear of the period.
        WatchCase{"CreateThenDelete",
                  [] {
                      Write("watched/new.txt", "x");
                      std::filesystem::remove("watched/new.txt");
                  },
                  Names{}},
        WatchCase{"Delete", [] { std::filesystem::remove("watched/old.txt"); }, Names{{"old.txt", BAS::fckRemoved}}},
        WatchCase{"NewFolderWithAFile",
                  [] {
                      // The file may be there before the new folders are watched, so their
                      // contents have to be looked through as well. The folders themselves are not
                      // reported.
                      std::filesystem::create_directories("watched/sub/deeper");
                      Write("watched/sub/deeper/new.txt", "x");
                  },
                  Names{{"sub/deeper/new.txt", BAS::fckAdded}}},
        WatchCase{"NewEmptyFolder", [] { std::filesystem::create_directory("watched/empty"); }, std::nullopt},
        WatchCase{"Rename", [] { std::filesystem::rename("watched/old.txt", "watched/renamed.txt"); }, std::nullopt},
        WatchCase{"IgnoredInAnyCase", [] { Write("watched/ignored/new.txt", "x"); }, std::nullopt},
        WatchCase{"OutsideTheWatchedFolder", [] { Write("elsewhere.txt", "x"); }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.szName); });

TEST_F(Watcher, WaitsForTheQuietTimeAndCallsNobodyForAQuietPeriod)
{
    Monitor();
    Write("watched/old.txt", "x");
    Monitor().Poll();
    // The poll at 1000 saw the write. At 3000 exactly 2000 ms have passed, which is not enough; at
    // 3001 the list goes out.
    g_uNow += 2000;
    Monitor().Poll();
    EXPECT_TRUE(m_listener.m_calls.empty());
    g_uNow += 1;
    Monitor().Poll();
    EXPECT_EQ(m_listener.m_calls.size(), 1u);
    // Much more time passes but nothing has changed, so the count of calls stays at one.
    g_uNow += 5000;
    Monitor().Poll();
    EXPECT_EQ(m_listener.m_calls.size(), 1u);
}

TEST_F(Watcher, QuietTimeOfZeroFlushesAtTheNextMillisecond)
{
    BAS::g_iFSChangeNotifyTimeMs = 0;
    Monitor();
    Write("watched/old.txt", "x");
    Monitor().Poll();
    EXPECT_TRUE(m_listener.m_calls.empty());
    // Even a quiet time of zero must be exceeded, so a poll in the same millisecond holds the
    // change back.
    g_uNow += 1;
    Monitor().Poll();
    EXPECT_EQ(m_listener.m_calls.size(), 1u);
}

TEST_F(Watcher, FileHeldOpenWaitsForAFlushAtWhichItCanBeOpened)
{
    Monitor();
    {
        // While this block is held, the monitor cannot open the file at the flush. The listeners
        // are still called, with the file left out of the list.
        BAS::RCPtr<BAS::IBlock> pHeld = BAS::FSOpen("watched/old.txt", BAS::FS::omRead | BAS::FS::omWrite);
        Write("watched/old.txt", "x");
        Settle();
        ASSERT_EQ(m_listener.m_calls.size(), 1u);
        EXPECT_TRUE(m_listener.m_calls[0].empty());
    }
    g_uNow += 2001;
    // No new write is made: the change was kept from the earlier flush, and one poll is enough
    // because it is already waiting.
    Monitor().Poll();
    ASSERT_EQ(m_listener.m_calls.size(), 2u);
    EXPECT_EQ(m_listener.m_calls[1], (std::vector<BAS::FsChange>{Change("old.txt", BAS::fckModified)}));
}

TEST_F(Watcher, ListenersKeepTheirNumbersAndAreCalledOnceEach)
{
    RecordingListener other;
    // Adding a listener again returns the number it already has and does not make it be called
    // twice.
    EXPECT_EQ(Monitor().AddMonitor(&m_listener), 0);
    EXPECT_EQ(Monitor().AddMonitor(&other), 1);
    EXPECT_EQ(Monitor().AddMonitor(&other), 1);
    Write("watched/new.txt", "x");
    Settle();
    EXPECT_EQ(m_listener.m_calls.size(), 1u);
    EXPECT_EQ(other.m_calls.size(), 1u);
}

TEST_F(Watcher, NamesTooLongForTheBufferAreSkipped)
{
    Monitor();
    // 1,023 characters below the root fit with the terminator; 1,024 do not.
    std::string strFolder = "watched/" + std::string(200, 'f') + "/" + std::string(200, 'g') + "/" +
                            std::string(200, 'h') + "/" + std::string(200, 'i') + "/";
    std::filesystem::create_directories(strFolder);
    size_t uBelowRoot = strFolder.size() - std::string("watched/").size();
    // The four folders take 4 * 201 = 804 characters, leaving 219 for the name that fits and 220
    // for the one that does not. Splitting the path this way keeps each part below the usual limit
    // of 255 for a single name.
    std::string strFits(1023 - uBelowRoot, 'a');
    std::string strTooLong(1024 - uBelowRoot, 'b');
    Write((strFolder + strFits).c_str(), "x");
    Write((strFolder + strTooLong).c_str(), "x");
    Settle();
    ASSERT_EQ(m_listener.m_calls.size(), 1u);
    // substr(8) drops "watched/", since Change puts the root in front itself.
    EXPECT_EQ(m_listener.m_calls[0],
              (std::vector<BAS::FsChange>{Change(strFolder.substr(8) + strFits, BAS::fckAdded)}));
}

TEST_F(Watcher, FoldersMovedInAreWatchedAndMovedOutAreNot)
{
    MakeFile("outside/inner/a.txt", "a");
    std::filesystem::create_directories("watched/leaving");
    Monitor();
    // Neither move is reported by itself; the writes after the first Settle show which folders are
    // watched now.
    std::filesystem::rename("outside", "watched/arrived");
    std::filesystem::rename("watched/leaving", "gone");
    Settle();
    EXPECT_TRUE(m_listener.m_calls.empty());
    Write("watched/arrived/inner/a.txt", "x");
    Write("gone/b.txt", "x");
    Settle();
    ASSERT_EQ(m_listener.m_calls.size(), 1u);
    // Modified and not added, because the file came in with its folder. It lies one level further
    // down, so the watch covers the whole moved tree.
    EXPECT_EQ(m_listener.m_calls[0], (std::vector<BAS::FsChange>{Change("arrived/inner/a.txt", BAS::fckModified)}));
}

// A file that opens as compressed and is damaged is logged and passed over;
// the changes beside it still reach the listeners.
TEST_F(Watcher, ADamagedFileIsLoggedAndTheOtherChangesGoOn)
{
    BAS::RCPtr<BAS::IBlockDecompressFS> pDecompress = BAS::CreateBlockDecompressFS(BAS::GetGlobalFS());
    BAS::RegisterPageCodecs(*pDecompress);
    // The decompressing file system wraps the former global one and takes its place, so files
    // opened through the global file system are now checked for compression.
    BAS::SetGlobalFS(pDecompress);
    LogCapture log;
    Monitor();
    Write("watched/a.sav", "LZIS cut short");
    Write("watched/b.txt", "b");
    Settle();
    ASSERT_EQ(m_listener.m_calls.size(), 1u);
    EXPECT_EQ(m_listener.m_calls[0], (std::vector<BAS::FsChange>{Change("b.txt", BAS::fckAdded)}));
    const std::vector<std::string> lines = log.Take("a.sav");
    ASSERT_EQ(lines.size(), 1u);
    // The line must name the full path and the exception type, the only trace of a change the
    // listeners never receive.
    EXPECT_NE(lines[0].find("[FsChange Error] Cannot open changed file " + m_strRoot +
                            "a.sav: BAS::CPageCompressBlock::ExInvalidFormat thrown at "),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("BAS/Files/blkPageCompress("), std::string::npos) << lines[0];
}

TEST_F(Watcher, MissingFolderIsNotWatched)
{
    // A missing folder is passed over without failing the constructor, and the other folder is
    // still watched.
    BAS::FsChangeMonitor monitor({{m_strRoot + "missing/", "Missing"}, {m_strRoot, "Watched"}}, {}, FakeTick);
    EXPECT_EQ(monitor.WatchedFolderCount(), 1u);
}

} // namespace
