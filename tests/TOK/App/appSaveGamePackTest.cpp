/*
 * Drives save packs against real files: opening, writing, committing, discarding and unmounting. A
 * new save grows in a .tmp file beside its target and replaces the target at the commit, so the
 * tests compare the old file's bytes after each kind of failure, including a process killed
 * halfway. The open pack is held in g_SaveFileBlock and its entries are reached under
 * AppData/Save/, where they hide a disk folder of that name. Opening with true begins a new save,
 * with false it mounts an existing one, and the Lua functions reach the same mounting.
 */
#include "TOK/App/appSaveGamePack.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BAS/Files/fsGlobal.h"
#include "tests/TOK/SaveFolder.h"
#include "lua.h"

namespace {

class SaveGamePack : public SaveFolder {
protected:
    // Bytes that do not compress, so that a save is no smaller than a save can be.
    static std::string Bytes(int n, char c)
    {
        std::string strBytes(static_cast<size_t>(n), c);
        // The character serves merely as the seed. The same size and character give the same bytes
        // again, so a test can compare with a second call and need not keep the content.
        uint32_t uState = static_cast<uint8_t>(c);
        for (char& b : strBytes) {
            uState = uState * 1103515245u + 12345u;
            b = static_cast<char>(uState >> 24);
        }
        return strBytes;
    }
    // Reads through the mount. With no pack mounted the same path reaches the disk folder
    // user/Save/, so a save has to be open.
    static std::string SaveText(const char* szPath) { return Read((std::string(kSaveMount) + "/" + szPath).c_str()); }
};

TEST_F(SaveGamePack, ACommittedSaveIsMountedAndOpensAgain)
{
    // WriteSave returns with the committed save still mounted, which is why its entries can be
    // read before any OpenSaveGamePack.
    ASSERT_TRUE(WriteSave("AppData/a.sav", {{"savegame.rlm", Bytes(5000, 'r')}, {"info/realm.txt", "Valley"}}));
    EXPECT_TRUE(std::filesystem::exists("user/a.sav"));
    EXPECT_FALSE(std::filesystem::exists("user/a.sav.tmp"));
    ASSERT_NE(g_SaveFileBlock, nullptr);
    EXPECT_EQ(SaveText("info/realm.txt"), "Valley");
    EXPECT_TRUE(UnmountSaveGamePack());
    EXPECT_EQ(g_SaveFileBlock, nullptr);
    EXPECT_FALSE(BAS::FSExists("AppData/Save/info/realm.txt"));
    const std::string strStored = ReadHostFile("user/a.sav");
    // A committed file begins with this four-byte tag; a later test changes it to see the file
    // refused.
    EXPECT_EQ(strStored.substr(0, 4), "LZIS");
    ASSERT_TRUE(OpenSaveGamePack("AppData/a.sav", false));
    EXPECT_EQ(SaveText("savegame.rlm"), Bytes(5000, 'r'));
    UnmountSaveGamePack();
    EXPECT_EQ(ReadHostFile("user/a.sav"), strStored); // reading writes nothing
}

TEST_F(SaveGamePack, TheMountHidesTheDiskFolderOfTheSameName)
{
    // Lies at the very path the pack's entry will have. It must be hidden while the pack is
    // mounted and come back untouched afterwards.
    MakeFile("user/Save/savegame.ini", "[Control]\ngame=disk\n");
    ASSERT_TRUE(WriteSave("AppData/a.sav", {{"savegame.ini", "[Control]\ngame=pack\n"}, {"pad", Bytes(3000, 'p')}}));
    EXPECT_EQ(Read("AppData/Save/savegame.ini"), "[Control]\ngame=pack\n");
    UnmountSaveGamePack();
    EXPECT_EQ(Read("AppData/Save/savegame.ini"), "[Control]\ngame=disk\n");
}

TEST_F(SaveGamePack, APlainPoolOpensAndSmallFilesAreRefused)
{
    // Built directly with MakePack and not through a commit; opening for reading has to accept
    // this form as well.
    MakePack("user/plain.sav", {{"savegame.ini", "plain"}, {"pad.bin", Bytes(3000, 'p')}});
    ASSERT_TRUE(OpenSaveGamePack("AppData/plain.sav", false));
    EXPECT_EQ(SaveText("savegame.ini"), "plain");
    UnmountSaveGamePack();

    const std::string strPlain = ReadHostFile("user/plain.sav");
    // Exactly 1024 bytes are still too few, even though they are the start of a pack that just
    // opened.
    MakeFile("user/small.sav", strPlain.substr(0, 1024));
    EXPECT_FALSE(OpenSaveGamePack("AppData/small.sav", false));
    EXPECT_EQ(g_SaveFileBlock, nullptr);
    EXPECT_FALSE(OpenSaveGamePack("AppData/missing.sav", false));
    EXPECT_EQ(ReadHostFile("user/small.sav"), strPlain.substr(0, 1024));
}

TEST_F(SaveGamePack, DamagedSavesAreRefusedWithoutAWrite)
{
    ASSERT_TRUE(WriteSave("AppData/good.sav", {{"savegame.rlm", Bytes(70000, 'g')}, {"savegame.ini", "[Game]\n"}}));
    UnmountSaveGamePack();
    const std::string strGood = ReadHostFile("user/good.sav");
    // Damage may be refused at opening or get past it; both are allowed, and the content read is
    // not compared. What must hold either way is that nothing stays mounted and that the file
    // keeps its bytes.
    auto tryDamaged = [&](const std::string& strBytes, const std::string& strWhat) {
        MakeFile("user/bad.sav", strBytes);
        if (OpenSaveGamePack("AppData/bad.sav", false)) {
            // Damage the first check cannot see shows when an entry is read.
            try {
                // Read for its effect alone. A BAS::Exception is an accepted answer to damage; an
                // exception of another kind would fail the test.
                BlockText(BAS::FSOpen("AppData/Save/savegame.rlm", 0x33));
            } catch (const BAS::Exception&) {
            }
            UnmountSaveGamePack();
        }
        EXPECT_EQ(g_SaveFileBlock, nullptr) << strWhat;
        EXPECT_EQ(ReadHostFile("user/bad.sav"), strBytes) << strWhat;
    };
    // Starts at 1025, the first length the size rule lets through, then tries 1122, 1219 and so
    // on.
    for (size_t uCut = 1025; uCut < strGood.size(); uCut += 97) tryDamaged(strGood.substr(0, uCut), "cut");
    for (size_t i = 0; i < strGood.size(); i += 13) {
        std::string strFlipped = strGood;
        // XOR with a nonzero value changes the byte whatever it was, so no round tests an
        // undamaged file.
        strFlipped[i] = static_cast<char>(strFlipped[i] ^ 0xA5);
        tryDamaged(strFlipped, "flip at " + std::to_string(i));
    }
    std::string strWrongTag = strGood;
    strWrongTag.replace(0, 4, "LZIX");
    tryDamaged(strWrongTag, "wrong tag");
    std::string strHuge = strGood;
    // Overwrites the four bytes after the tag. Read as a little-endian number they give
    // 2147483647, far more than the file could hold.
    strHuge.replace(4, 4, "\xff\xff\xff\x7f");
    tryDamaged(strHuge, "huge count");
}

TEST_F(SaveGamePack, AFailedSaveLeavesTheOldOneByteForByte)
{
    ASSERT_TRUE(WriteSave("AppData/keep.sav", {{"savegame.rlm", Bytes(3000, 'o')}}));
    UnmountSaveGamePack();
    const std::string strOld = ReadHostFile("user/keep.sav");

    // Discarded after the entries were written.
    ASSERT_TRUE(OpenSaveGamePack("AppData/keep.sav", true));
    // Goes into the new pack, not into keep.sav, so discarding has nothing to restore in the old
    // file.
    BAS::WriteStringToFile("AppData/Save/savegame.rlm", "new");
    DiscardSaveGamePack();
    EXPECT_EQ(ReadHostFile("user/keep.sav"), strOld);
    EXPECT_FALSE(std::filesystem::exists("user/keep.sav.tmp"));

    // The replacing rename refused: a read-only target.
    ASSERT_TRUE(OpenSaveGamePack("AppData/keep.sav", true));
    // Made read-only after the opening succeeded, so that the commit is the step that fails. The
    // permissions are given back below because later steps replace this file.
    std::filesystem::permissions("user/keep.sav", std::filesystem::perms::owner_read);
    EXPECT_FALSE(CommitSaveGamePack());
    std::filesystem::permissions("user/keep.sav", std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadHostFile("user/keep.sav"), strOld);
    EXPECT_FALSE(std::filesystem::exists("user/keep.sav.tmp"));
    // A failed commit also ends the save: the pack is unmounted and its temporary file removed,
    // with no separate discard.
    EXPECT_EQ(g_SaveFileBlock, nullptr);

    // The temporary name taken by a folder: nothing opens.
    std::filesystem::create_directory("user/keep.sav.tmp");
    EXPECT_FALSE(OpenSaveGamePack("AppData/keep.sav", true));
    EXPECT_EQ(ReadHostFile("user/keep.sav"), strOld);
    // The opening above failed, so no save is being written, and a commit has to say so by
    // returning false.
    EXPECT_FALSE(CommitSaveGamePack());

    // A new save unmounts the one open before.
    std::filesystem::remove("user/keep.sav.tmp");
    ASSERT_TRUE(OpenSaveGamePack("AppData/keep.sav", false));
    // Replaces the file that is mounted for reading at this moment. Reading the 'n' bytes
    // afterwards shows that the mount is the new save and not the old one.
    ASSERT_TRUE(WriteSave("AppData/keep.sav", {{"savegame.rlm", Bytes(3000, 'n')}}));
    EXPECT_EQ(SaveText("savegame.rlm"), Bytes(3000, 'n'));
}

TEST_F(SaveGamePack, AChildKilledMidSaveLeavesTheOldSave)
{
    ASSERT_TRUE(WriteSave("AppData/kill.sav", {{"savegame.rlm", Bytes(3000, 'o')}}));
    UnmountSaveGamePack();
    const std::string strOld = ReadHostFile("user/kill.sav");
    // The child gets its own copy of the mount state but works in the same folder, so its death
    // leaves its files behind and the parent's globals unchanged.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (OpenSaveGamePack("AppData/kill.sav", true)) {
            BAS::WriteStringToFile("AppData/Save/savegame.rlm", Bytes(200000, 'n'));
            // Pushes the data out to the file, so that a partly written temporary file is there
            // when the child dies.
            BAS::FSOpen("AppData/Save/savegame.rlm", 0x33)->Flush();
        }
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int iStatus = 0;
    ASSERT_EQ(::waitpid(pid, &iStatus, 0), pid);
    // The child must have died by the signal. A normal exit would mean that nothing was
    // interrupted.
    EXPECT_TRUE(WIFSIGNALED(iStatus));
    EXPECT_EQ(ReadHostFile("user/kill.sav"), strOld);
    ASSERT_TRUE(std::filesystem::exists("user/kill.sav.tmp"));

    // The next save of that name leaves no temporary file, and neither does
    // the sweep start-up makes of the others.
    ASSERT_TRUE(WriteSave("AppData/kill.sav", {{"savegame.rlm", Bytes(3000, 'p')}}));
    UnmountSaveGamePack();
    EXPECT_FALSE(std::filesystem::exists("user/kill.sav.tmp"));
    MakeFile("user/other.sav.tmp", "left");
    MakeFile("user/quick.save.tmp", "left");
    // Ends in .tmp but not in .sav.tmp or .save.tmp, so the sweep has to leave it alone, as it
    // does the finished kill.sav.
    MakeFile("user/notes.tmp", "kept");
    RemoveStaleSaveTemporaries("AppData/");
    EXPECT_FALSE(std::filesystem::exists("user/other.sav.tmp"));
    EXPECT_FALSE(std::filesystem::exists("user/quick.save.tmp"));
    EXPECT_TRUE(std::filesystem::exists("user/notes.tmp"));
    EXPECT_TRUE(std::filesystem::exists("user/kill.sav"));
}

TEST_F(SaveGamePack, ScriptFunctionsMountAndUnmount)
{
    g_Config = BAS::CreateIni();
    g_Config->SetInt("Engine", "LuaMemory", 8);
    lua_State* L = g_LuaState = OpenLua();
    ASSERT_TRUE(WriteSave("AppData/s.sav", {{"savegame.ini", "x"}, {"pad", Bytes(3000, 'p')}}));
    // Unmounted first, so that the script call below is what mounts the save.
    UnmountSaveGamePack();
    // Calls a C function through Lua with one argument or none and pops its single result, which
    // keeps the stack level between calls. "nil" stands for any result that is not a boolean.
    auto call = [&](lua_CFunction pfn, const char* szArg) {
        lua_pushcfunction(L, pfn);
        if (szArg) lua_pushstring(L, szArg);
        lua_call(L, szArg ? 1 : 0, 1);
        const std::string strResult = lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false") : "nil";
        lua_pop(L, 1);
        return strResult;
    };
    EXPECT_EQ(call(LuaOpenAndMountSaveFile, "AppData/s.sav"), "true");
    EXPECT_EQ(SaveText("savegame.ini"), "x");
    EXPECT_EQ(call(LuaUnmountSaveFile, nullptr), "nil");
    EXPECT_EQ(g_SaveFileBlock, nullptr);
    EXPECT_EQ(call(LuaOpenAndMountSaveFile, "AppData/none.sav"), "false");
    // A null here passes no argument at all. That gives no boolean, unlike a file that is missing,
    // which gives false.
    EXPECT_EQ(call(LuaOpenAndMountSaveFile, nullptr), "nil");
    DoneLua();
}

} // namespace
