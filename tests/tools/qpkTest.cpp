// The pack tool run as a program: what it adds, lists and extracts, and adds
// it must refuse without changing the pack (names that clash with the pack
// or with each other, damaged packs).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/BAS/PoolFixtures.h"
#include "tests/BAS/TempFolder.h"
#include "tests/RunProgram.h"
#include "BAS/Files/blkLZIS.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsWin.h"

namespace {

using BAS::IBlock;
using BAS::IFileSystem;
using BAS::IPool;
using BAS::RCPtr;
using PoolTest::PutU32;
using PoolTest::TestFile;
using PoolTest::U32At;

class QpkTool : public TempFolder {
protected:
    // Runs qpk with the arguments, separated by spaces; answers its exit code.
    static int Qpk(const std::string& strArgs)
    {
        std::vector<std::string> args = {VL_QPK_PROGRAM};
        std::istringstream words(strArgs);
        for (std::string strWord; words >> strWord;)
            args.push_back(strWord);
        return RunProgram(args, "", "out.txt", "err.txt");
    }
    static std::string Out() { return ReadHostFile("out.txt"); }
    static std::string Err() { return ReadHostFile("err.txt"); }
};

TEST_F(QpkTool, AddsListsAndExtracts)
{
    MakeFile("a.txt", "alpha");
    MakeFile("d/b.txt", "bravo!");
    MakeFile("d/e/c.bin", std::string(3000, 'c'));
    ASSERT_EQ(Qpk("add p.qpk a.txt ./d/"), 0) << Err();
    ASSERT_EQ(Qpk("list p.qpk"), 0) << Err();
    const std::string strList = Out();
    EXPECT_NE(strList.find("         5  a.txt\n"), std::string::npos) << strList;
    EXPECT_NE(strList.find("            d/\n"), std::string::npos) << strList;
    EXPECT_NE(strList.find("         6  d/b.txt\n"), std::string::npos) << strList;
    EXPECT_NE(strList.find("      3000  d/e/c.bin\n"), std::string::npos) << strList;

    // A second add to the pack replaces a file and adds beside the others.
    MakeFile("a.txt", "alpha, again");
    MakeFile("f.txt", "foxtrot");
    ASSERT_EQ(Qpk("add p.qpk a.txt f.txt"), 0) << Err();
    EXPECT_EQ(Out(), "a.txt\nf.txt\n");
    ASSERT_EQ(Qpk("extract p.qpk out"), 0) << Err();
    EXPECT_EQ(ReadHostFile("out/a.txt"), "alpha, again");
    EXPECT_EQ(ReadHostFile("out/f.txt"), "foxtrot");
    EXPECT_EQ(ReadHostFile("out/d/b.txt"), "bravo!");
    EXPECT_EQ(ReadHostFile("out/d/e/c.bin"), std::string(3000, 'c'));
}

TEST_F(QpkTool, RefusedAddsChangeNothing)
{
    MakeFile("first.txt", "first");
    MakeFile("x/in.txt", "in x");
    MakeFile("y", "file y");
    ASSERT_EQ(Qpk("add p.qpk x y"), 0) << Err();
    const std::string strPack = ReadHostFile("p.qpk");
    // Sources on the disk that clash with the pack: a file x, a folder y.
    std::filesystem::remove_all("x");
    std::filesystem::remove("y");
    MakeFile("x", "file x");
    MakeFile("y/in.txt", "in y");
    MakeFile("Dir/f", "f");
    MakeFile("dir", "d");
    const struct {
        const char* szArgs;
        const char* szError;
    } cases[] = {
        {"add p.qpk first.txt x", "qpk: 'x' is a folder in the pack; cannot add x\n"},
        {"add p.qpk first.txt y", "qpk: 'y' is a file in the pack; cannot add y\n"},
        {"add p.qpk first.txt X", "qpk: 'X' is a folder in the pack; cannot add X\n"},
        {"add p.qpk first.txt Dir dir", "qpk: 'dir' would be added both as a file and as a folder\n"},
        {"add new.qpk first.txt Dir dir", "qpk: 'dir' would be added both as a file and as a folder\n"},
        {"add p.qpk first.txt missing.txt", "qpk: BAS::FS::ExFileNotFound"},
        {"add p.qpk first.txt ../first.txt", "qpk: give sources as relative paths"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szArgs);
        EXPECT_EQ(Qpk(c.szArgs), 1);
        EXPECT_EQ(Out(), "");
        EXPECT_EQ(Err().substr(0, std::string(c.szError).size()), c.szError);
        EXPECT_EQ(ReadHostFile("p.qpk"), strPack);
        EXPECT_FALSE(std::filesystem::exists("new.qpk"));
    }
}

// A pack made through the engine: "top.txt" in the root, "a.txt" and
// "b.txt" in "dir", and a freed id.
std::vector<uint8_t> SamplePack()
{
    RCPtr<TestFile> pFile(new TestFile);
    RCPtr<IPool> pPool = BAS::CreateBlockPool(pFile, 8);
    RCPtr<IFileSystem> pFS = BAS::CreatePackFS(pPool);
    pFS->CreateDir("dir");
    for (const char* sz : {"top.txt", "gone", "dir/a.txt", "dir/b.txt"})
        pFS->Open(sz, 0x0E)->SetSize(40);
    pFS->Delete("gone");
    pFS->Flush();
    return pFile->m_bytes;
}

// The damage lies in "dir", off the path of the file being added, so only a
// check of the whole pack finds it.
TEST_F(QpkTool, DamagedPacksAreRefusedBeforeAnAdd)
{
    const std::vector<uint8_t> sound = SamplePack();
    const PoolTest::PoolImage image(sound);
    const uint32_t uRoot = image.RootId();
    const uint32_t uDir = image.EntryId(uRoot, "dir");
    const size_t uDirEntries = image.Row(uDir).at(0).uOffset;
    const size_t uTopExtent = image.RowAt(image.EntryId(uRoot, "top.txt"));
    const uint32_t uAOffset = image.Row(image.EntryId(uDir, "a.txt")).at(0).uOffset;
    using Patch = std::function<void(std::vector<uint8_t>&)>;
    const struct {
        const char* szWhat;
        Patch patch;
    } cases[] = {
        {"entry with a freed id", [&](auto& b) { PutU32(b, uDirEntries, image.FreeHead()); }},
        {"entry with an id past the table", [&](auto& b) { PutU32(b, uDirEntries, 1000); }},
        {"two files sharing bytes", [&](auto& b) { PutU32(b, uTopExtent, uAOffset); }},
    };
    MakeFile("new.txt", "new");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        std::vector<uint8_t> bytes = sound;
        c.patch(bytes);
        const std::string strPack(bytes.begin(), bytes.end());
        MakeFile("p.qpk", strPack);
        EXPECT_EQ(Qpk("add p.qpk new.txt"), 1);
        EXPECT_EQ(Out(), "");
        EXPECT_EQ(ReadHostFile("p.qpk"), strPack);
    }
    // The sound pack takes the file.
    MakeFile("p.qpk", std::string(sound.begin(), sound.end()));
    EXPECT_EQ(Qpk("add p.qpk new.txt"), 0) << Err();
    EXPECT_EQ(Out(), "new.txt\n");
}

// A saved game is a page-compressed file holding a pack.
TEST_F(QpkTool, ListsAndExtractsACompressedPackAsASaveIs)
{
    MakeFile("info/realm.txt", "Valley");
    MakeFile("savegame.rlm", std::string(5000, 'r'));
    ASSERT_EQ(Qpk("add p.qpk info savegame.rlm"), 0) << Err();
    const std::string strPack = ReadHostFile("p.qpk");
    {
        RCPtr<IBlock> pFile = BAS::CreateWinFS()->Open("save0000.sav", 0x0F);
        RCPtr<IBlock> pPages = BAS::CreateLZISBlock(pFile, 0x8000, 2);
        pPages->SetSize(static_cast<uint32_t>(strPack.size()));
        pPages->Write(0, strPack.data(), static_cast<uint32_t>(strPack.size()));
        pPages->Flush();
    }
    ASSERT_EQ(ReadHostFile("save0000.sav").substr(0, 4), "LZIS");
    ASSERT_EQ(Qpk("list save0000.sav"), 0) << Err();
    EXPECT_NE(Out().find("         6  info/realm.txt\n"), std::string::npos) << Out();
    EXPECT_NE(Out().find("      5000  savegame.rlm\n"), std::string::npos) << Out();
    ASSERT_EQ(Qpk("extract save0000.sav out"), 0) << Err();
    EXPECT_EQ(ReadHostFile("out/info/realm.txt"), "Valley");
    EXPECT_EQ(ReadHostFile("out/savegame.rlm"), std::string(5000, 'r'));
}

} // namespace
