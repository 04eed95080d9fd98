/*
 * Checks the pack file system call by call: stored layout, name matching, open modes, sharing,
 * errors, enumeration and renames. Each test works on a fresh Pack, which stacks the file system
 * on a block pool and the pool on a test file. Contents go in and out through the file system,
 * while the layout test flushes and reads folder blocks directly from the pool. Expected listings
 * are in stored order, so they also show where an entry ends up after a change.
 */
#include "BAS/Files/fsPack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BAS/Files/fsException.h"
#include "tests/BAS/PoolFixtures.h"

using namespace PoolTest;
using BAS::IBlock;
using BAS::IFileSystem;
using BAS::IPool;
using BAS::RCPtr;
namespace FS = BAS::FS;

namespace {

// The members are built in this order, each on the one before, and destroyed in reverse. It stays
// an aggregate, so a test can supply its own file and pool.
struct Pack {
    RCPtr<TestFile> pFile{new TestFile};
    RCPtr<IPool> pPool = BAS::CreateBlockPool(pFile, 8);
    RCPtr<IFileSystem> pFS = BAS::CreatePackFS(pPool);

    // Mode 0x0E creates the file or empties an existing one. The folder must exist already.
    void Write(const char* szPath, const std::string& text)
    {
        RCPtr<IBlock> p = pFS->Open(szPath, 0x0E);
        p->SetSize(uint32_t(text.size()));
        p->Write(0, text.data(), uint32_t(text.size()));
    }
    std::string Read(const char* szPath)
    {
        RCPtr<IBlock> p = pFS->Open(szPath, 0x11);
        std::string text(p->GetSize(), '\0');
        p->Read(0, text.data(), uint32_t(text.size()));
        return text;
    }
    // Gives full paths in stored order, spelled as stored and not as asked for.
    std::vector<std::string> List(const char* szFolder)
    {
        std::vector<std::string> paths;
        for (RCPtr<FS::IEnum> p = pFS->FindFirst(szFolder); p->IsValid(); p->Next())
            paths.push_back(p->GetPath());
        return paths;
    }
    std::vector<uint8_t> StoredFolder(uint32_t uId)
    {
        // Folder changes may still be held by the file system, so they are flushed before the
        // block is read past it.
        pFS->Flush();
        RCPtr<IBlock> p = pPool->OpenBlock(uId);
        std::vector<uint8_t> bytes(p->GetSize());
        p->Read(0, bytes.data(), uint32_t(bytes.size()));
        return bytes;
    }
};

TEST(PackFS, FirstWalkCreatesTheRootAndFoldersUseTheEntryLayout)
{
    Pack pack;
    // A new pool has no root, shown by id 0. The first path walked creates it as block 1.
    EXPECT_EQ(pack.pPool->GetRootId(), 0u);
    pack.pFS->CreateDir("a/b/c");
    EXPECT_EQ(pack.pPool->GetRootId(), 1u);
    const std::vector<uint8_t> root = pack.StoredFolder(1);
    // Numbers are stored low byte first: block id 2, attributes 1 for a folder, name length 1,
    // then the name without a terminating zero.
    EXPECT_EQ(root, (std::vector<uint8_t>{2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 'a'}));
    for (const char* sz : {"a", "a/b", "a/b/c"})
        EXPECT_EQ(pack.pFS->GetAttributes(sz), FS::faFolder) << sz;

    pack.Write("a/File.txt", "xyz");
    // The highest bit is set to show that all 32 attribute bits are stored: 0x80000004 becomes 4,
    // 0, 0, 0x80.
    pack.pFS->SetAttributes("a/File.txt", 0x80000004, 0);
    const std::vector<uint8_t> a = pack.StoredFolder(2);
    // Ids follow the order of creation: "a" is 2, "b" is 3, "c" is 4 and File.txt is 5.
    const std::vector<uint8_t> expected{3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 'b',
                                        5, 0, 0, 0, 4, 0, 0, 0x80, 8, 0, 'F', 'i', 'l', 'e', '.', 't', 'x', 't'};
    EXPECT_EQ(a, expected);
}

TEST(PackFS, NamesMatchWithoutRegardToCase)
{
    Pack pack;
    pack.pFS->CreateDir("a");
    pack.Write("a/X.TXT", "hello");
    EXPECT_EQ(pack.Read("A/x.txt"), "hello");
    EXPECT_TRUE(pack.pFS->Exists("A/X.txt"));
    // The new name differs only in case, so it is already taken, by the file itself.
    EXPECT_THROW(pack.pFS->Rename("a/x.txt", "a/X.txt"), FS::ExAccessDenied);
    pack.pFS->Rename("A/x.txt", "a/y.txt");
    EXPECT_EQ(pack.List(""), (std::vector<std::string>{"a"}));
    EXPECT_EQ(pack.List("A"), (std::vector<std::string>{"a/y.txt"})); // as first spelled
}

TEST(PackFS, OpenModes)
{
    Pack pack;
    pack.Write("f", "content");
    {
        // 0x04 opens an existing file and leaves its 7 bytes alone, unlike 0x0E below, which
        // empties it. The scope closes the block before the next opens.
        RCPtr<IBlock> p = pack.pFS->Open("f", 0x04);
        EXPECT_EQ(p->GetSize(), 7u);
    }
    EXPECT_THROW(pack.pFS->Open("f", 0x08), FS::ExAccessDenied);
    EXPECT_THROW(pack.pFS->Open("g", 0x11), FS::ExFileNotFound);
    EXPECT_EQ(pack.pFS->Open("f", 0x0E)->GetSize(), 0u);
    EXPECT_EQ(pack.pFS->GetFileSize("f"), 0u);
}

TEST(PackFS, SharingRules)
{
    struct Case {
        uint32_t uFirst, uSecond;
        // Same means that both opens return one object, Shared that they return two objects over
        // one content. Equal modes do not decide it: 0x11 twice gives one object, while 0x01 twice
        // is refused.
        enum { Same, Shared, Refused } outcome;
    };
    const Case cases[] = {
        {0x11, 0x11, Case::Same},    {0x11, 0x02, Case::Refused}, {0x31, 0x32, Case::Shared},
        {0x01, 0x01, Case::Refused}, {0x13, 0x11, Case::Refused}, {0x33, 0x31, Case::Shared},
        {0x31, 0x22, Case::Refused}, {0x32, 0x32, Case::Same},
    };
    for (const Case& c : cases) {
        // A fresh pack for each case, so no open block is left over from the case before.
        Pack pack;
        pack.Write("f", "abc");
        RCPtr<IBlock> pFirst = pack.pFS->Open("f", c.uFirst);
        if (c.outcome == Case::Refused) {
            EXPECT_THROW(pack.pFS->Open("f", c.uSecond), FS::ExSharingViolation) << c.uFirst << " " << c.uSecond;
            continue;
        }
        RCPtr<IBlock> pSecond = pack.pFS->Open("f", c.uSecond);
        EXPECT_EQ(pFirst.Get() == pSecond.Get(), c.outcome == Case::Same) << c.uFirst << " " << c.uSecond;
        // Both opens see one content.
        pFirst->SetSize(5);
        EXPECT_EQ(pSecond->GetSize(), 5u);
    }
}

TEST(PackFS, FailuresByPath)
{
    Pack pack;
    pack.pFS->CreateDir("d");
    pack.Write("d/f", "x");
    using Op = std::function<void()>;
    // The last argument serves only to name the exception type. A derived type passes as well, so
    // the cases that give FS::Exception accept any more specific error.
    auto expect = [](const char* szWhat, const Op& op, auto exampleException) {
        using Ex = decltype(exampleException);
        EXPECT_THROW(op(), Ex) << szWhat;
    };
    IFileSystem& fs = *pack.pFS;
    expect("open below a file", [&] { fs.Open("d/f/g", 0x11); }, FS::ExAccessDenied());
    expect("open in a missing folder", [&] { fs.Open("x/g", 0x0E); }, FS::ExPathNotFound());
    expect("open a folder", [&] { fs.Open("d", 0x11); }, FS::ExAccessDenied());
    expect("attributes of a missing name", [&] { fs.GetAttributes("d/g"); }, FS::ExFileNotFound());
    expect("attributes of the root", [&] { fs.GetAttributes(""); }, FS::ExFileNotFound());
    expect("attributes in a missing folder", [&] { fs.GetAttributes("x/g"); }, FS::ExPathNotFound());
    expect("size of a missing file", [&] { fs.GetFileSize("d/g"); }, FS::ExFileNotFound());
    expect("folder bit changed", [&] { fs.SetAttributes("d/f", 1, 0); }, FS::ExAccessDenied());
    expect("folder over a file", [&] { fs.CreateDir("d/f"); }, FS::ExAccessDenied());
    expect("delete a missing file", [&] { fs.Delete("d/g"); }, FS::ExFileNotFound());
    expect("delete a full folder", [&] { fs.Delete("d"); }, FS::ExAccessDenied());
    expect("rename a missing file", [&] { fs.Rename("d/g", "h"); }, FS::ExFileNotFound());
    expect("rename into a missing folder", [&] { fs.Rename("d/f", "x/f"); }, FS::ExPathNotFound());
    // The target is spelled "D" on purpose: the check for moving a folder into itself must ignore
    // case too.
    expect("rename a folder into itself", [&] { fs.Rename("d", "D/e"); }, FS::ExAccessDenied());
    expect("rename to an empty name", [&] { fs.Rename("d/f", "d/"); }, FS::Exception());
    expect("enumerate with a trailing slash", [&] { fs.FindFirst("d/"); }, FS::ExPathNotFound());
    expect("enumerate a pattern", [&] { fs.FindFirst("d/*.*"); }, FS::ExPathNotFound());
    // The stored name length has two bytes and ends at 65535, so 65536 is the shortest name that
    // cannot be stored.
    expect("name too long", [&] { fs.CreateDir(std::string(65536, 'n').c_str()); }, FS::Exception());
    {
        // Held open across the attempt, and released by the scope so that the file can be read
        // again below.
        RCPtr<IBlock> pOpen = fs.Open("d/f", 0x11);
        expect("delete an open file", [&] { fs.Delete("d/f"); }, FS::ExAccessDenied());
    }
    // Nothing above lost or changed an entry.
    EXPECT_EQ(pack.List("d"), (std::vector<std::string>{"d/f"}));
    EXPECT_EQ(pack.Read("d/f"), "x");
}

TEST(PackFS, ExistsAnswersWithoutThrowing)
{
    Pack pack;
    pack.Write("f", "x");
    EXPECT_FALSE(pack.pFS->Exists(""));
    EXPECT_TRUE(pack.pFS->Exists("F"));
    // Going below a file or into a missing folder makes other calls throw. Exists has to turn both
    // into a plain no.
    EXPECT_FALSE(pack.pFS->Exists("f/g"));
    EXPECT_FALSE(pack.pFS->Exists("x/g"));
    EXPECT_EQ(pack.pFS->GetProperty("f", FS::KeyOSPath()), nullptr);
    EXPECT_EQ(pack.pFS->GetWrappedFS(), nullptr);
}

TEST(PackFS, FileSizeIsTheSizeOfTheFile)
{
    Pack pack;
    pack.Write("f", std::string(100, 'x'));
    pack.pFS->CreateDir("d");
    EXPECT_EQ(pack.pFS->GetFileSize("f"), 100u);
    EXPECT_EQ(pack.pFS->GetFileSize("d"), 0u);
    RCPtr<IBlock> p = pack.pFS->Open("f", 0x33);
    p->SetSize(5000);
    // Asked while the block is still open and without a flush, so the answer must follow the live
    // size and not a stored one.
    EXPECT_EQ(pack.pFS->GetFileSize("f"), 5000u);
}

TEST(PackFS, EnumeratorKeepsItsCopyAndFollowsRenames)
{
    Pack pack;
    pack.pFS->CreateDir("a/b");
    pack.Write("a/b/x", "1");
    pack.Write("a/b/y", "2");
    // The entries x and y are copied at this point, so deleting both afterwards does not shorten
    // the enumeration.
    RCPtr<FS::IEnum> pEnum = pack.pFS->FindFirst("a/b");
    pack.pFS->Delete("a/b/x");
    pack.pFS->Delete("a/b/y");
    pack.pFS->Rename("a", "z");
    ASSERT_TRUE(pEnum->IsValid());
    // Copied into a string before GetPath is called, so the later comparison does not depend on
    // how long the returned pointer stays good.
    const std::string name = pEnum->GetName();
    // The names come from the copy, but the folder part follows the rename from "a" to "z".
    EXPECT_STREQ(pEnum->GetPath(), "z/b/x");
    EXPECT_EQ(name, "x");
    pEnum->Next();
    EXPECT_STREQ(pEnum->GetName(), "y");
    pEnum->Next();
    EXPECT_FALSE(pEnum->IsValid());
    EXPECT_THROW(pEnum->Next(), FS::Exception);
    EXPECT_THROW(pEnum->GetName(), FS::Exception);
    EXPECT_THROW(pEnum->GetAttributes(), FS::Exception);
    // Deleting a folder whose entries were all deleted succeeds.
    pack.pFS->Delete("z/b");
    EXPECT_EQ(pack.List("z"), std::vector<std::string>{});
}

TEST(PackFS, RenameMovesFoldersWithWhatIsBelowThem)
{
    // Lookups after a rename must not find folders at their old paths, whether the directory cache
    // is off, holds next to nothing or holds the whole tree.
    for (uint32_t uCache : {0u, 1u, 512u}) {
        Pack pack;
        BAS::DynamicCast<BAS::CPackFS>(pack.pFS)->SetDirCacheSize(uCache);
        pack.pFS->CreateDir("a/b/c");
        pack.pFS->CreateDir("t");
        pack.Write("a/b/c/f", "deep");
        pack.pFS->Rename("A/b", "t/moved");
        EXPECT_EQ(pack.Read("t/moved/c/f"), "deep") << uCache;
        EXPECT_FALSE(pack.pFS->Exists("a/b")) << uCache;
        EXPECT_EQ(pack.List("t/moved"), (std::vector<std::string>{"t/moved/c"})) << uCache;
        pack.Write("t/moved/c/g", "new");
        EXPECT_EQ(pack.List("t/moved/c"), (std::vector<std::string>{"t/moved/c/f", "t/moved/c/g"})) << uCache;
    }
}

TEST(PackFS, ChangedAttributesMoveTheEntryToTheEnd)
{
    Pack pack;
    for (const char* sz : {"a", "b", "c"})
        pack.Write(sz, sz);
    // Bit 2 is set and cleared in one call, and clearing wins. The value stays 0, so the entry
    // keeps its place.
    pack.pFS->SetAttributes("a", 2, 2);
    EXPECT_EQ(pack.List(""), (std::vector<std::string>{"a", "b", "c"}));
    // Now the value really changes, and "a" moves behind "c".
    pack.pFS->SetAttributes("a", 2, 0);
    EXPECT_EQ(pack.List(""), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(pack.pFS->GetAttributes("a"), FS::faReadOnly);
}

TEST(PackFS, ContentSurvivesFlushAndReopen)
{
    Pack pack;
    pack.pFS->CreateDir("d/e");
    pack.Write("d/e/big", std::string(70000, 'b'));
    pack.Write("top", "t");
    pack.pFS->Flush();
    // The file system and then the pool are released before the bytes are copied, so the copy is
    // the finished container.
    pack.pFS.Reset();
    pack.pPool.Reset();
    RCPtr<TestFile> pCopy(new TestFile(pack.pFile->m_bytes));
    // All three members are given, so the default initializers, which would create a new pool, do
    // not run.
    Pack reopened{pCopy, BAS::OpenBlockPool(pCopy), nullptr};
    reopened.pFS = BAS::CreatePackFS(reopened.pPool);
    EXPECT_EQ(reopened.Read("D/E/BIG"), std::string(70000, 'b'));
    EXPECT_EQ(reopened.List(""), (std::vector<std::string>{"d", "top"}));
    // Released before the count is checked, so that a write made on release would be noticed:
    // opening and reading must leave the container unchanged.
    reopened.pFS.Reset();
    reopened.pPool.Reset();
    EXPECT_EQ(pCopy->m_iChanges, 0);
}

} // namespace
