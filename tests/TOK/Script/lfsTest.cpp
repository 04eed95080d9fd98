/*
 * Runs short scripts against the folder, attribute, touch, walk and lock functions of lfs, inside
 * a temporary current folder. Each script checks itself with assert, and Run hands back the error
 * message, so an empty text means that every assert held. Files are made from C++ before the
 * script looks at them, as the scripts work on relative names.
 */
#include "TOK/External/LuaFileSystem/lfs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/BAS/TempFolder.h"
#include "tests/TOK/Script/CoreLuaState.h"

namespace {

// Each test gets its own folder and its own script state. The folder is made first, in the base
// SetUp.
class LfsTest : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        // Open would call into a null state if the pool or the state could not be made, so the
        // test stops here.
        ASSERT_NE(m_state.L(), nullptr);
        m_state.Open(luaopen_lfs);
    }

    CoreLuaState m_state;
};

TEST_F(LfsTest, FoldersAreMadeEnteredAndRemoved)
{
    // The asserts pass err as their message, so a mismatch shows the text that lfs really gave.
    // The steps build on each other: "d" has to be left again before rmdir can be tried from its
    // parent.
    EXPECT_EQ(m_state.Run(R"lua(
        assert(lfs.mkdir("d") == true)
        local ok, err = lfs.mkdir("d")
        assert(ok == nil and err == "d: File exists", err)
        assert(lfs.attributes("d", "mode") == "directory")
        local start = lfs.currentdir()
        assert(lfs.chdir("d") == true)
        assert(lfs.currentdir() == start .. "/d")
        ok, err = lfs.chdir("nowhere")
        assert(ok == nil and err == "nowhere: No such file or directory", err)
        assert(lfs.chdir("..") == true)
        assert(lfs.rmdir("d") == true)
        ok, err = lfs.rmdir("d")
        assert(ok == nil and err == "d: No such file or directory", err)
    )lua"),
              "");
}

TEST_F(LfsTest, AttributesOfAFile)
{
    MakeFile("f.txt", "12345");
    EXPECT_EQ(m_state.Run(R"lua(
        local a = lfs.attributes("f.txt")
        assert(a.mode == "file" and a.size == 5 and a.nlink == 1)
        for _, name in ipairs{"dev", "ino", "nlink", "uid", "gid", "rdev", "access",
                              "modification", "change", "size", "blocks", "blksize"} do
            assert(type(a[name]) == "number", name)
            assert(lfs.attributes("f.txt", name) == a[name], name)
        end
        local ok, err = lfs.attributes("missing.txt")
        assert(ok == nil and err == "missing.txt: No such file or directory", err)
        ok, err = pcall(lfs.attributes, "f.txt", "colour")
        assert(not ok and err:find("invalid attribute name", 1, true), err)
    )lua"),
              "");
}

TEST_F(LfsTest, TouchSetsTimesOfExistingFilesOnly)
{
    // One time given sets both stamps, two set access and then modification. With no time the
    // current one is used, which is far above 3000 seconds after the epoch. A missing file gives
    // an error and is not created.
    MakeFile("f.txt", "x");
    EXPECT_EQ(m_state.Run(R"lua(
        assert(lfs.touch("f.txt", 1000, 2000) == true)
        assert(lfs.attributes("f.txt", "access") == 1000)
        assert(lfs.attributes("f.txt", "modification") == 2000)
        assert(lfs.touch("f.txt", 3000) == true)
        assert(lfs.attributes("f.txt", "modification") == 3000)
        assert(lfs.touch("f.txt") == true)
        assert(lfs.attributes("f.txt", "modification") > 3000)
        local ok, err = lfs.touch("new.txt")
        assert(ok == nil and err == "new.txt: No such file or directory", err)
        assert(lfs.attributes("new.txt") == nil)
    )lua"),
              "");
}

TEST_F(LfsTest, DirListsEveryEntry)
{
    MakeFile("a", "");
    MakeFile("b", "");
    // Puts an entry one level down: the walk must show "sub" but not "c". The names are sorted
    // before the comparison because a folder's order is not fixed.
    MakeFile("sub/c", "");
    EXPECT_EQ(m_state.Run(R"lua(
        local names = {}
        for name in lfs.dir(".") do names[#names + 1] = name end
        table.sort(names)
        assert(table.concat(names, ",") == ".,..,a,b,sub", table.concat(names, ","))
        local ok, err = lfs.dir("missing")
        assert(ok == nil and err == "missing: No such file or directory", err)
        -- a walk left half done is closed by the collector
        local next, state = lfs.dir(".")
        next(state)
        next, state = nil, nil
        collectgarbage()
    )lua"),
              "");
}

TEST_F(LfsTest, LocksNeedAStandardFile)
{
    // No file is made, as the argument's type is refused first. Calling lfs.lock straight from
    // pcall leaves Lua no name for it, hence the '?' in the message.
    EXPECT_EQ(m_state.Run(R"lua(
        local ok, err = pcall(lfs.lock, "f.txt", "w")
        assert(not ok and err == "bad argument #1 to '?' (FILE* expected, got string)", err)
        ok, err = pcall(function() return lfs.unlock({}) end)
        assert(not ok and err:find("FILE* expected, got table", 1, true), err)
    )lua"),
              "");
}

TEST_F(LfsTest, LargeValuesAreHeldAtTheLargestNumber)
{
    int iFile = ::open("big", O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(iFile, 0);
    // Extends the file to 3221225472 bytes without writing them, which is above the 2147483647
    // that the script expects back.
    ASSERT_EQ(::ftruncate(iFile, off_t(3) << 30), 0);
    // Access time, then modification time, both 8589934592 seconds and so beyond 32 bits.
    struct timespec times[2] = {{int64_t(1) << 33, 0}, {int64_t(1) << 33, 0}};
    ASSERT_EQ(::futimens(iFile, times), 0);
    ::close(iFile);
    EXPECT_EQ(m_state.Run(R"lua(
        assert(lfs.attributes("big", "size") == 2147483647)
        assert(lfs.attributes("big", "modification") == 2147483647)
    )lua"),
              "");
}

} // namespace
