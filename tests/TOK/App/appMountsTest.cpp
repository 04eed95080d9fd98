/*
 * Builds small pack files and loose files in a temporary startup folder, mounts them through
 * MountPacks, and checks which file each path then reaches. Layers go from the game's own pack
 * folders to those passed by the caller, with loose files on top, so packs and registry values
 * have to be in place before the mount. Results are seen by reading through the file system, in
 * the log, and in the globals g_PackFolders and g_PreloadedPacks.
 */
#include "TOK/App/appMounts.h"

#include <gtest/gtest.h>

#include "BAS/Core/crReg.h"
#include "BAS/Files/fsException.h"
#include "tests/TOK/StartupFolder.h"

namespace {

using Mounts = StartupFolder;

TEST_F(Mounts, TheLastLayerHoldingAPathServesIt)
{
    // Each path is held by a different set of layers, so each answer fixes one step of the order:
    // z.txt is in Patches and mods and comes from mods, w.txt is in mods and loose and comes from
    // the loose file.
    MakePack("Packs/a.qpk", {{"Data/x.txt", "Packs a"}, {"Data/only_packs.txt", "Packs a"}});
    MakePack("Packs/b.qpk", {{"Data/x.txt", "Packs b"}, {"Data/y.txt", "Packs b"}});
    MakePack("Patches/p.qpk", {{"Data/x.txt", "Patches"}, {"Data/y.txt", "Patches"}, {"Data/z.txt", "Patches"}});
    MakePack("mods/m.qpk", {{"Data/z.txt", "mods"}, {"Data/w.txt", "mods"}});
    MakeFile("Data/w.txt", "loose");
    MountPacks({"mods"});

    struct Case {
        const char* szPath;
        const char* szServedBy;
    };
    // The odd spelling data/X.TXT also shows that lookups in packs ignore case.
    for (const Case& c : {Case{"Data/only_packs.txt", "Packs a"}, Case{"data/X.TXT", "Patches"},
                          Case{"Data/y.txt", "Patches"}, Case{"Data/z.txt", "mods"}, Case{"Data/w.txt", "loose"}})
        EXPECT_EQ(Read(c.szPath), c.szServedBy) << c.szPath;
    EXPECT_EQ(g_PackFolders, std::vector<std::string>{"mods"});
}

TEST_F(Mounts, WriteReachesTheWorkingFolderPastThePacks)
{
    MakePack("Packs/a.qpk", {{"Data/x.txt", "pack"}});
    MountPacks({});
    EXPECT_TRUE(BAS::FSExists("Data/x.txt"));
    EXPECT_FALSE(BAS::FSExists("write/Data/x.txt"));
    // The pack's copy does not count under write/, so opening fails until the folder and file
    // exist on disk.
    EXPECT_THROW(BAS::FSOpen("write/Data/x.txt", 0x11), BAS::FS::Exception);

    BAS::FSCreateDir("write/Data");
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen("write/Data/x.txt", 14);
    pFile->SetSize(5);
    pFile->Write(0, "loose", 5);
    // Dropping the reference closes the file, so that the host can read the finished bytes on the
    // next line.
    pFile = nullptr;
    EXPECT_EQ(ReadHostFile("Data/x.txt"), "loose");
    EXPECT_EQ(Read("Data/x.txt"), "loose");
}

TEST_F(Mounts, LocalPacksAreThoseOfTheRegistryLanguage)
{
    // The language has to be in the registry, and the application key named, before MountPacks
    // chooses among the Local packs.
    BAS::RegKey(BAS::RegKey(BAS::RegKey(BAS::RegKey(), "Software"), "Corvane Games"), "Vellora2")
        .SetValue("Language", "German");
    BAS::SetAppKeyName("Vellora2");
    MakePack("Local/English1.qpk", {{"Data/text.txt", "English"}, {"Data/english_only.txt", "English"}});
    MakePack("Local/German1.qpk", {{"Data/text.txt", "German"}});
    MountPacks({});
    EXPECT_EQ(Read("Data/text.txt"), "German");
    // A path held only by the English pack stays absent, so that pack was left out and not merely
    // covered by the German one.
    EXPECT_FALSE(BAS::FSExists("Data/english_only.txt"));
}

// A pack still open from its file refuses an exclusive open of that file.
bool IsFileHeldOpen(const char* szPath)
{
    try {
        // The returned reference is dropped at once, so a successful probe leaves nothing open.
        // Exceptions other than a sharing violation pass through and fail the test.
        BAS::FSOpen(szPath, BAS::FS::omRead | BAS::FS::omWrite);
        return false;
    } catch (const BAS::FS::ExSharingViolation&) {
        return true;
    }
}

TEST_F(Mounts, PreloadPacksAreReadIntoMemoryAndTheirFilesClosed)
{
    // The two names differ in the case of the suffix: _preload is read into memory, while _Preload
    // is mounted from its file like an ordinary pack.
    MakePack("Packs/a_preload.qpk", {{"Data/p.txt", "preloaded"}});
    MakePack("Packs/b_Preload.qpk", {{"Data/q.txt", "from the file"}});
    MountPacks({});
    EXPECT_EQ(Read("Data/p.txt"), "preloaded");
    EXPECT_EQ(Read("Data/q.txt"), "from the file");
    ASSERT_EQ(g_PreloadedPacks.size(), 1u);
    EXPECT_EQ(g_PreloadedPacks[0]->GetSize(), std::filesystem::file_size("Packs/a_preload.qpk"));
    // The write/ prefix makes the probe open the pack file on disk.
    EXPECT_FALSE(IsFileHeldOpen("write/Packs/a_preload.qpk"));
    EXPECT_TRUE(IsFileHeldOpen("write/Packs/b_Preload.qpk"));

    ReleasePreloadedPacks();
    EXPECT_TRUE(g_PreloadedPacks.empty());
}

TEST_F(Mounts, ADamagedPackIsLoggedAndTheOthersMounted)
{
    MakePack("Packs/a.qpk", {{"Data/a.txt", "a"}});
    // Damaged packs stand between and after intact ones, so stopping at the first failure would
    // lose c.qpk.
    MakeFile("Packs/b.qpk", "BPUL but nothing a pool needs");
    MakePack("Packs/c.qpk", {{"Data/c.txt", "c"}});
    MakePack("Packs/d.qpk", {{"Data/d.txt", "d"}});
    // A pool whose header is intact and whose tables are cut off.
    std::string strCut = ReadHostFile("Packs/d.qpk");
    MakeFile("Packs/d.qpk", strCut.substr(0, strCut.size() / 2));
    MountPacks({});
    EXPECT_EQ(Read("Data/a.txt"), "a");
    EXPECT_EQ(Read("Data/c.txt"), "c");
    EXPECT_FALSE(BAS::FSExists("Data/d.txt"));
    std::string strLog = LogText();
    EXPECT_NE(strLog.find("could not mount pack file: Packs/b.qpk"), std::string::npos) << strLog;
    EXPECT_NE(strLog.find("could not mount pack file: Packs/d.qpk"), std::string::npos) << strLog;
    EXPECT_EQ(strLog.find("could not mount pack file: Packs/a.qpk"), std::string::npos) << strLog;
}

// Its pool opens, but its root folder cannot be read: mounted, it would
// break every lookup that reaches it.
TEST_F(Mounts, APackWhoseFoldersCannotBeReadIsLeftOut)
{
    const char* szData = std::getenv("VL_TEST_DATA");
    // Without the variable the path below would be built from a null pointer, so the test stops
    // here.
    ASSERT_NE(szData, nullptr);
    MakePack("Packs/a.qpk", {{"Data/a.txt", "a"}});
    std::filesystem::copy_file(std::string(szData) + "/TOK/damaged_root_folder.qpk", "Packs/b.qpk");
    MountPacks({});
    EXPECT_TRUE(BAS::FSExists("Data/a.txt"));
    // A name that no layer holds makes the lookup go through all of them, and so it would reach
    // the damaged pack if that were mounted.
    EXPECT_FALSE(BAS::FSExists("Data/missing.txt"));
    EXPECT_NE(LogText().find("could not mount pack file: Packs/b.qpk"), std::string::npos);
}

// The game's own pack folders are optional; one the command line names is not.
TEST_F(Mounts, AMissingPackFolderIsLoggedAndAddsNoLayer)
{
    MakeFile("Data/x.txt", "loose");
    MountPacks({"absent"});
    EXPECT_EQ(Read("Data/x.txt"), "loose");
    std::string strLog = LogText();
    for (const char* szFolder : {"Packs/", "Local/", "Patches/"})
        EXPECT_NE(strLog.find(std::string("[Debug] No pack folder ") + szFolder), std::string::npos) << szFolder;
    // The single letter P covers both Packs/ and Patches/, neither of which may be reported as an
    // error.
    EXPECT_EQ(strLog.find("error enumerating packfiles in P"), std::string::npos) << strLog;
    EXPECT_NE(strLog.find("[Debug Error] error enumerating packfiles in absent"), std::string::npos) << strLog;
}

TEST_F(Mounts, PacksSwitchesAddTheirFoldersInOrder)
{
    struct Case {
        const char* szCommandLine;
        std::vector<std::string> folders;
    };
    // The switch name ignores case but the folder keeps its spelling, and the colon is required:
    // -packsmods and a bare -packs add nothing.
    static const Case cases[] = {
        {"", {}},
        {"-packs:mods", {"mods"}},
        {"-PACKS:Upper -packs:second", {"Upper", "second"}},
        {"-packsmods -packs -pack:x", {}},
        {"-safe -packs:a/b -ini=x", {"a/b"}},
    };
    // Static, so the lambda can reach the current case without capturing it.
    static const Case* s_pCase;
    for (const Case& c : cases) {
        s_pCase = &c;
        WithCommandLine(c.szCommandLine, [] {
            EXPECT_EQ(PackFoldersOfCommandLine(), s_pCase->folders) << s_pCase->szCommandLine;
            return 0;
        });
    }
}

} // namespace
