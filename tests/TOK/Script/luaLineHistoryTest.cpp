/*
 * Checks the history of executed script lines: records go in through RecordLuaLine, and
 * LuaSourceLineLookup hands the latest ones back as text to a callback that gathers them in one
 * global vector. A record of a file needs only its name and line number, because the text is read
 * from disk when the history is printed, so the tests create their files in the fixture's folder.
 * The history outlives a single test and is therefore cleared before and after each one. A
 * counting file system shows how often files are opened, and a real Lua state shows that records
 * survive the chunk they name.
 */
#include "TOK/Script/luaLineHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/BAS/DiskFolderFS.h"
#include "BAS/Core/crRefCount.h"
#include "BAS/Files/fs.h"
#include "BAS/Files/fsWin.h"
#include "tests/TOK/Script/CoreLuaState.h"
#include "lauxlib.h"
#include "lua.h"

namespace {

// CollectLine is a free function with no state of its own, so the lines it receives have to land
// in a global.
std::vector<std::string> g_printed;

void CollectLine(const char* szLine)
{
    // Copied into a std::string, so the result does not depend on how long szLine stays valid.
    g_printed.push_back(szLine);
}

// Lets the callback fill the emptied vector and returns a copy, so a later print cannot change a
// result already taken.
std::vector<std::string> Print(int iCount)
{
    // Without this, the second print of ATextOnceBuiltIsReused would also return the lines of the
    // first.
    g_printed.clear();
    LuaSourceLineLookup(iCount, CollectLine);
    return g_printed;
}

std::string NumberedLines(int iCount)
{
    std::string strText;
    for (int i = 1; i <= iCount; ++i)
        strText += "line " + std::to_string(i) + "\n";
    return strText;
}

// The disk, counting the files opened through it.
class CountingDiskFS : public BAS::IFileSystem, public BAS::CRefCounted {
public:
    BAS::RCPtr<BAS::IBlock> Open(const char* szPath, uint32_t uMode) override
    {
        // Counted before the call is passed on, so an open that fails counts as well.
        ++m_iOpens;
        return m_pDisk->Open(szPath, uMode);
    }
    BAS::RCPtr<BAS::FS::IEnum> FindFirst(const char* szPath) override { return m_pDisk->FindFirst(szPath); }
    bool Exists(const char* szPath) override { return m_pDisk->Exists(szPath); }
    uint32_t GetFileSize(const char* szPath) override { return m_pDisk->GetFileSize(szPath); }
    void Delete(const char* szPath) override { m_pDisk->Delete(szPath); }
    void Rename(const char* szOld, const char* szNew) override { m_pDisk->Rename(szOld, szNew); }
    uint32_t GetAttributes(const char* szPath) override { return m_pDisk->GetAttributes(szPath); }
    void SetAttributes(const char* szPath, uint32_t uSet, uint32_t uClear) override
    {
        m_pDisk->SetAttributes(szPath, uSet, uClear);
    }
    void CreateDir(const char* szPath) override { m_pDisk->CreateDir(szPath); }
    BAS::RCPtr<BAS::IBlock> GetProperty(const char* szPath, const BAS::StringKey& key) override
    {
        return m_pDisk->GetProperty(szPath, key);
    }
    void Flush() override { m_pDisk->Flush(); }
    BAS::RCPtr<BAS::IFileSystem> GetWrappedFS() override { return m_pDisk; }

    int m_iOpens = 0;

private:
    // Created here rather than taken from the current global file system, so the counter can
    // become the global one without forwarding to itself.
    BAS::RCPtr<BAS::IFileSystem> m_pDisk = BAS::CreateWinFS();
};

class LuaLineHistoryTest : public DiskFolderFS {
protected:
    void SetUp() override
    {
        DiskFolderFS::SetUp();
        // Records left by an earlier test of the same process would otherwise turn up here;
        // EmptyHistoryPrintsNothing depends on it.
        ClearLuaLineHistory();
    }

    void TearDown() override
    {
        ClearLuaLineHistory();
        DiskFolderFS::TearDown();
    }
};

TEST_F(LuaLineHistoryTest, EmptyHistoryPrintsNothing)
{
    EXPECT_TRUE(Print(10).empty());
}

TEST_F(LuaLineHistoryTest, RingKeepsTheLastHundredOldestFirst)
{
    // 300 lines, so each of the recorded numbers 1 to 250 exists in the file.
    MakeFile("a.lua", NumberedLines(300));
    for (int i = 1; i <= 250; ++i)
        RecordLuaLine("@a.lua", i);

    EXPECT_EQ(Print(5), (std::vector<std::string>{"a.lua (246): line 246", "a.lua (247): line 247",
                                                  "a.lua (248): line 248", "a.lua (249): line 249",
                                                  "a.lua (250): line 250"}));
    // A count of zero or below still prints the latest record, and one above the ring's size is
    // cut to what the ring holds: 250 records less the last 100 leaves 151 as the oldest.
    EXPECT_EQ(Print(0), std::vector<std::string>{"a.lua (250): line 250"});
    EXPECT_EQ(Print(-3), std::vector<std::string>{"a.lua (250): line 250"});
    std::vector<std::string> all = Print(500);
    ASSERT_EQ(all.size(), 100u);
    EXPECT_EQ(all.front(), "a.lua (151): line 151");
    EXPECT_EQ(all.back(), "a.lua (250): line 250");
}

TEST_F(LuaLineHistoryTest, FileLinesAndTheirFailures)
{
    MakeFile("s.lua", "first\r\nsecond\n\nlast");
    MakeFile("end.lua", "only\n");
    RecordLuaLine("@s.lua", 1);
    RecordLuaLine("@s.lua", 3);
    RecordLuaLine("@s.lua", 4);
    RecordLuaLine("@s.lua", 5);
    RecordLuaLine("@end.lua", 2);
    RecordLuaLine("@s.lua", 0);
    RecordLuaLine("@missing.lua", 7);
    // A source without a leading @ is no file: its text is printed as it stands, "=stdin"
    // included, and the line number is dropped.
    RecordLuaLine("return 1 + 2", 1);
    RecordLuaLine("=stdin", 4);

    EXPECT_EQ(Print(100), (std::vector<std::string>{
                              "s.lua (1): first\r",
                              "s.lua (3): ",
                              "s.lua (4): last",
                              "s.lua (5): [Line number outside of file range]",
                              "end.lua (2): [Line number outside of file range]",
                              "s.lua (0): [Line number outside of file range]",
                              "missing.lua (7): [File read error]",
                              "[Inline source] return 1 + 2",
                              "[Inline source] =stdin",
                          }));
}

// Within one print, records of the file read last share its lines.
TEST_F(LuaLineHistoryTest, ConsecutiveRecordsOfAFileReadItOnce)
{
    BAS::RCPtr<CountingDiskFS> pCounting(new CountingDiskFS);
    BAS::SetGlobalFS(pCounting);
    MakeFile("a.lua", NumberedLines(3));
    MakeFile("b.lua", NumberedLines(3));
    RecordLuaLine("@a.lua", 1);
    RecordLuaLine("@a.lua", 2);
    RecordLuaLine("inline", 1);
    RecordLuaLine("@a.lua", 3);
    RecordLuaLine("@b.lua", 1);
    RecordLuaLine("@a.lua", 1);
    EXPECT_EQ(Print(6).size(), 6u);
    // The first a.lua record opens the file and the second shares it; "inline" reads no file and
    // leaves those lines in place for the next a.lua record. b.lua replaces them, so the last
    // record has to open a.lua again: a, b, a.
    EXPECT_EQ(pCounting->m_iOpens, 3);
}

TEST_F(LuaLineHistoryTest, ATextOnceBuiltIsReused)
{
    MakeFile("a.lua", "old\n");
    RecordLuaLine("@a.lua", 1);
    EXPECT_EQ(Print(1), std::vector<std::string>{"a.lua (1): old"});
    MakeFile("a.lua", "new\n");
    // The first print stored its text with the record, so the changed file no longer matters to
    // it. The record added below has no text yet and reads the new content.
    EXPECT_EQ(Print(1), std::vector<std::string>{"a.lua (1): old"});
    RecordLuaLine("@a.lua", 1);
    EXPECT_EQ(Print(2), (std::vector<std::string>{"a.lua (1): old", "a.lua (1): new"}));
}

TEST_F(LuaLineHistoryTest, LongNamesAndLinesAreCutAtTheBuffer)
{
    std::string strLong(5000, 'x');
    MakeFile("w.lua", strLong + "\n");
    RecordLuaLine(strLong.c_str(), 1);
    RecordLuaLine("@w.lua", 1);
    std::vector<std::string> lines = Print(2);
    ASSERT_EQ(lines.size(), 2u);
    // The limit of 2047 characters covers prefix and text together: the 16 of "[Inline source] "
    // leave room for 2031 x, the 11 of "w.lua (1): " for 2036.
    EXPECT_EQ(lines[0], ("[Inline source] " + strLong).substr(0, 2047));
    EXPECT_EQ(lines[1], ("w.lua (1): " + strLong).substr(0, 2047));
}

// Records every line event, as the script line hook does.
void RecordingHook(lua_State* L, lua_Debug* ar)
{
    // "S" fills in source and "l" currentline; when lua_getinfo fails neither can be relied on, so
    // nothing is recorded.
    if (lua_getinfo(L, "Sl", ar))
        RecordLuaLine(ar->source, ar->currentline);
}

// A chunk compiled from text is freed by the collector (and here its whole
// pool with it) before the history is printed: each record prints its own
// copy of the name, never the freed text.
TEST_F(LuaLineHistoryTest, ChunkCollectedBeforePrinting)
{
    // Three lines give three line events. The text also serves as the chunk name, and having no @
    // in front it is printed as inline source.
    const std::string strChunk = "local a = 1\nlocal b = a + 1\nreturn b";
    {
        CoreLuaState state;
        lua_State* L = state.L();
        lua_sethook(L, RecordingHook, LUA_MASKLINE, 0);
        ASSERT_EQ(luaL_loadbuffer(L, strChunk.data(), strChunk.size(), strChunk.c_str()), 0);
        ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
        lua_sethook(L, nullptr, 0, 0);
        // The call has taken the function off the stack, so a full collection can free the chunk
        // and its name.
        lua_gc(L, LUA_GCCOLLECT, 0);
        // Fill the freed memory with other text.
        for (int i = 0; i < 1000; ++i) {
            lua_pushfstring(L, "filler %d filler filler filler", i);
            lua_pop(L, 1);
        }
    }
    std::vector<std::string> lines = Print(100);
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& strLine : lines)
        EXPECT_EQ(strLine, "[Inline source] " + strChunk);
}

} // namespace
