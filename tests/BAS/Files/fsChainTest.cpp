// The file-system chain as start-up builds it, over real files: the layered
// data file system under the empty name with the disk as its last layer, the
// disk under "write", translating names inside the table.
#include <functional>
#include <set>
#include <thread>
#include <typeindex>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsMulti.h"
#include "BAS/Files/fsRefCounted.h"
#include "BAS/Files/fsTrans.h"
#include "BAS/Files/fsTranslated.h"
#include "BAS/Files/fsWin.h"
#include "tests/BAS/TempFolder.h"
#include "tests/BAS/ThrownBy.h"

using namespace BAS;

namespace {

// Drains the enumerator. A set is compared because the order of entries is not part of what these
// tests check; it also hides duplicates.
std::set<std::string> Paths(RCPtr<FS::IEnum> pEnum)
{
    std::set<std::string> paths;
    for (; pEnum->IsValid(); pEnum->Next())
        paths.insert(pEnum->GetPath());
    return paths;
}

class Chain : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        // Nothing is mounted yet and no global file system is set; each test chooses its own
        // mounts.
        m_pDisk = CreateWinFS();
        m_pTable = CreateDispatchFS();
    }

    void TearDown() override
    {
        // Also runs after tests that never set a global file system, so it has to cope with there
        // being none. The file systems are let go before the folder they work on.
        ShutdownGlobalFS();
        m_pTable.Reset();
        TempFolder::TearDown();
    }

    // The start-up chain: packs stand in as translating layers over folders.
    void BuildStartUpChain()
    {
        // Later layers lie on top: a loose file on the disk hides one in patch, which hides one in
        // base.
        m_pData = CreateMultiFS();
        m_pData->Add(CreateTransFS("packs/base/", m_pDisk));
        m_pData->Add(CreateTransFS("packs/patch/", m_pDisk));
        m_pData->Add(m_pDisk);
        m_pTable->Mount(m_pData, "");
        // The same disk is mounted a second time because the layered file system refuses writes;
        // "write" is the way to change files.
        m_pTable->Mount(m_pDisk, "write");
        // The map outlives a single test, so entries from an earlier one would spoil the
        // comparison of the whole map.
        TranslatedFolders().clear();
        // The targets begin with "write/", so that mount has to be in the table first.
        MountTranslated(m_pTable, "AppData", "write/AppData/");
        MountTranslated(m_pTable, "Data/TOK", "write/Engine/Scripts/");
        // Wraps the table itself: "AppData/Save/s.txt" becomes "saves/current/s.txt", which the
        // table looks up again and finds under the empty name. The longer mount name takes it away
        // from "AppData".
        m_pTable->Mount(CreateTransFS("saves/current/", m_pTable), "AppData/Save");
        SetGlobalFS(m_pTable);
    }

    // The translating mounts refer back to the table that holds them. Taking them out breaks that
    // circle of references; without this, dropping m_pTable would not free the table. Tests that
    // build the start-up chain call it last.
    void UnmountTranslated()
    {
        for (const char* szName : {"AppData/Save", "Data/TOK", "AppData"})
            m_pTable->Unmount(szName);
    }

    std::string Read(const char* szPath) { return BlockText(FSOpen(szPath, 0x11)); }

    RCPtr<IFileSystem> m_pDisk;
    RCPtr<IDispatchFS> m_pTable;
    RCPtr<IMultiFS> m_pData;
};

TEST_F(Chain, PathsGoToTheLongestMountAndTheTopLayer)
{
    MakeFile("Data/x.xml", "loose");
    MakeFile("packs/base/Data/x.xml", "base");
    MakeFile("packs/base/Data/only.xml", "base only");
    MakeFile("packs/base/Data/patched.xml", "base");
    MakeFile("packs/patch/Data/patched.xml", "patch");
    MakeFile("save/a.ini", "write");
    // Shares its first letters with the "write" mount but is another folder, so it must go to the
    // empty name.
    MakeFile("writer/x", "writer");
    MakeFile("AppData/options.ini", "options");
    MakeFile("saves/current/s.txt", "save");
    MakeFile("Engine/Scripts/autorun.lua", "tok");
    BuildStartUpChain();
    struct Case {
        const char* szPath;
        const char* szContent;
    };
    const Case cases[] = {
        {"Data/x.xml", "loose"},
        {"data/X.XML", "loose"},
        {"Data/only.xml", "base only"},
        {"Data/patched.xml", "patch"},
        {"write/save/a.ini", "write"},
        {"WRITE/save/a.ini", "write"},
        {"writer/x", "writer"},
        {"AppData/options.ini", "options"},
        {"appdata/OPTIONS.ini", "options"},
        {"AppData/Save/s.txt", "save"},
        {"Data/TOK/autorun.lua", "tok"},
        {"data/tok/autorun.lua", "tok"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(FSExists(c.szPath)) << c.szPath;
        EXPECT_EQ(Read(c.szPath), c.szContent) << c.szPath;
    }
    EXPECT_FALSE(FSExists("Data/none.xml"));
    EXPECT_EQ(ThrownBy([&] { FSOpen("Data/none.xml", 0x11); }), typeid(FS::ExPathNotFound));
    // Keys are full host folders with a closing slash, values the mounted names. "AppData/Save" is
    // absent because it was mounted directly and not through MountTranslated.
    const std::map<std::string, std::string> translated = {
        {(m_root / "AppData").string() + "/", "AppData"},
        {(m_root / "Engine/Scripts").string() + "/", "Data/TOK"},
    };
    EXPECT_EQ(TranslatedFolders(), translated);
    UnmountTranslated();
}

TEST_F(Chain, WritesGoThroughWriteAndTranslatedNamesButNotTheLayers)
{
    BuildStartUpChain();
    EXPECT_TRUE(std::filesystem::is_directory("AppData")) << "a translated folder is made when missing";
    // Refused although the disk, which could take the file, is one of the layers: the path falls
    // to the layered file system as a whole.
    EXPECT_EQ(ThrownBy([&] { FSOpen("Data/new.txt", 0x0E); }), typeid(FS::ExAccessDenied));
    EXPECT_EQ(ThrownBy([&] { FSCreateDir("Data/Sub"); }), typeid(FS::ExAccessDenied));
    // Opening for creation does not make parent folders. The error is a missing path and not a
    // denied access, which shows that the name did reach the disk.
    EXPECT_EQ(ThrownBy([&] { FSOpen("AppData/Users/current.ini", 0x0E); }), typeid(FS::ExPathNotFound))
        << "the folder is still missing";
    FSCreateDir("AppData/Users");
    RCPtr<IBlock> pBlock = FSOpen("AppData/Users/current.ini", 0x0E);
    pBlock->SetSize(2);
    pBlock->Write(0, "ok", 2);
    // The block is released before the host reads the file, so that the check sees the finished
    // file.
    pBlock.Reset();
    EXPECT_EQ(ReadHostFile("AppData/Users/current.ini"), "ok");
    // A file on the disk layer opens for writing without create.
    RCPtr<IBlock> pExisting = FSOpen("AppData/Users/current.ini", 0x03);
    pExisting->Write(0, "OK", 2);
    pExisting.Reset();
    EXPECT_EQ(Read("write/AppData/Users/current.ini"), "OK");
    FSRename("write/AppData/Users/current.ini", "write/AppData/Users/old.ini");
    // Both names end up on the same disk, but they belong to different mounts, "write" and the
    // empty name, and the table compares mounts. The file stays where it was, as the delete below
    // needs it.
    EXPECT_EQ(ThrownBy([&] { FSRename("write/AppData/Users/old.ini", "Data/old.ini"); }),
              typeid(IDispatchFS::ExRenameCrossFSs));
    FSDelete("write/AppData/Users/old.ini");
    EXPECT_FALSE(FSExists("AppData/Users/old.ini"));
    UnmountTranslated();
}

TEST_F(Chain, MountPointsAreFoldersThatDoNotExist)
{
    m_pTable->Mount(m_pDisk, "");
    m_pTable->Mount(m_pDisk, "write");
    // A mount name shows folder attributes but does not count as existing, and each operation on
    // the bare name fails in its own way. Callers cannot use Exists to ask whether something is
    // mounted.
    EXPECT_FALSE(m_pTable->Exists("write"));
    EXPECT_EQ(m_pTable->GetAttributes("write"), 1u);
    EXPECT_EQ(ThrownBy([&] { m_pTable->Open("write", 0x11); }), typeid(FS::ExFileNotFound));
    EXPECT_EQ(ThrownBy([&] { m_pTable->SetAttributes("write", 2, 0); }), typeid(FS::ExAccessDenied));
    EXPECT_EQ(ThrownBy([&] { m_pTable->Rename("write", "write/x"); }), typeid(FS::ExPathNotFound));
    EXPECT_FALSE(m_pTable->Exists(""));

    // With no mount, not even the empty name, there is nowhere to send a path: Exists answers
    // false while the other calls throw.
    RCPtr<IDispatchFS> pEmpty = CreateDispatchFS();
    EXPECT_FALSE(pEmpty->Exists("x"));
    EXPECT_EQ(ThrownBy([&] { pEmpty->Open("x", 0x11); }), typeid(FS::ExPathNotFound));
    EXPECT_EQ(ThrownBy([&] { pEmpty->FindFirst(""); }), typeid(FS::ExPathNotFound));
}

TEST_F(Chain, TheLongerNameWinsInEitherMountOrder)
{
    MakeFile("outer/sub/x", "outer");
    MakeFile("outer/subx", "outer subx");
    MakeFile("inner/x", "inner");
    // The choice must depend on the length of the name alone, so both orders run the same checks.
    for (bool bInnerFirst : {false, true}) {
        RCPtr<IDispatchFS> pTable = CreateDispatchFS();
        RCPtr<IFileSystem> pOuter = CreateTransFS("outer/", m_pDisk);
        RCPtr<IFileSystem> pInner = CreateTransFS("inner/", m_pDisk);
        if (bInnerFirst)
            pTable->Mount(pInner, "data/sub");
        pTable->Mount(pOuter, "data");
        if (!bInnerFirst)
            pTable->Mount(pInner, "data/sub");
        EXPECT_EQ(BlockText(pTable->Open("data/sub/x", 0x11)), "inner");
        // "data/sub" is a prefix of this text but does not end at a slash, so the path stays with
        // "data" and becomes "outer/subx".
        EXPECT_EQ(BlockText(pTable->Open("data/subx", 0x11)), "outer subx");
    }
}

TEST_F(Chain, EnumerationKeepsTheCallersSpellingOfTheMount)
{
    MakeFile("logs/a.txt", "a");
    m_pTable->Mount(m_pDisk, "write");
    // The mount is found without regard to case, and the text the caller typed is put back in
    // front of each result. Callers can thus compare results with the path they asked for.
    EXPECT_EQ(Paths(m_pTable->FindFirst("Write/logs")), std::set<std::string>{"Write/logs/a.txt"});
    EXPECT_EQ(Paths(m_pTable->FindFirst("WRITE")), std::set<std::string>{"WRITE/logs"});
    m_pTable->Mount(m_pDisk, "");
    // The empty mount adds nothing in front, not even a slash.
    EXPECT_EQ(Paths(m_pTable->FindFirst("logs")), std::set<std::string>{"logs/a.txt"});
}

TEST_F(Chain, UnmountFindsTheNameInAnyCaseOnce)
{
    m_pTable->Mount(m_pDisk, "write");
    m_pTable->Unmount("WRITE");
    EXPECT_EQ(ThrownBy([&] { m_pTable->Unmount("write"); }), typeid(FS::ExPathNotFound));
    EXPECT_EQ(ThrownBy([&] { m_pTable->Open("write/x", 0x11); }), typeid(FS::ExPathNotFound));
}

TEST_F(Chain, FlushEndsTheCycleThroughATranslatingMount)
{
    m_pTable->Mount(m_pDisk, "");
    m_pTable->Mount(CreateTransFS("x/", m_pTable), "AppData");
    // The table holds a mount that leads back to the table, so a flush handed on blindly would
    // never return. Coming back from this call is the whole check.
    m_pTable->Flush();
    // Breaks the circle of references, so that the table can be freed in TearDown.
    m_pTable->Unmount("AppData");
}

TEST_F(Chain, LayersMergeInEnumerationTopFirst)
{
    MakeFile("a/f/y", "file in A");
    MakeFile("a/f/z", "z");
    MakeFile("b/f/x", "x");
    // A folder with the same name as the file in the lower layer, so the attributes tell which of
    // the two was listed.
    std::filesystem::create_directories("b/f/y");
    RCPtr<IMultiFS> pLayers = CreateMultiFS();
    pLayers->Add(CreateTransFS("a/", m_pDisk));
    pLayers->Add(CreateTransFS("b/", m_pDisk));
    // A multiset, so that "y" listed once for each layer would show up as a duplicate.
    std::multiset<std::string> names;
    for (RCPtr<FS::IEnum> pEnum = pLayers->FindFirst("f"); pEnum->IsValid(); pEnum->Next()) {
        names.insert(pEnum->GetName());
        if (std::string(pEnum->GetName()) == "y") {
            EXPECT_EQ(pEnum->GetAttributes(), 1u) << "y comes from the top layer";
        }
        // The layers' own "a/" and "b/" prefixes must not leak into the paths.
        EXPECT_EQ(std::string(pEnum->GetPath()), std::string("f/") + pEnum->GetName());
    }
    EXPECT_EQ(names, (std::multiset<std::string>{"x", "y", "z"}));
    EXPECT_EQ(pLayers->GetAttributes("f/y"), 1u);
    EXPECT_EQ(BlockText(pLayers->Open("f/z", 0x11)), "z");
    // A folder found in no layer gives an empty enumeration and no exception, unlike GetAttributes
    // below.
    EXPECT_FALSE(pLayers->FindFirst("none")->IsValid());
    EXPECT_EQ(ThrownBy([&] { pLayers->Delete("f/z"); }), typeid(FS::ExAccessDenied));
    EXPECT_EQ(ThrownBy([&] { pLayers->Rename("f/z", "f/w"); }), typeid(FS::ExAccessDenied));
    EXPECT_EQ(ThrownBy([&] { pLayers->Open("f/z", 0x0E); }), typeid(FS::ExAccessDenied));
    EXPECT_EQ(ThrownBy([&] { pLayers->GetAttributes("f/none"); }), typeid(FS::ExPathNotFound));
    // The disk lies beneath both layers but was never added itself, so it cannot be removed.
    EXPECT_EQ(ThrownBy([&] { pLayers->Remove(m_pDisk); }), typeid(FS::ExPathNotFound));
}

TEST_F(Chain, ALayerAddedLastHidesTheEarlierAndRemovingItUncoversThem)
{
    MakeFile("a/f.txt", "A");
    MakeFile("b/f.txt", "B");
    RCPtr<IMultiFS> pLayers = CreateMultiFS();
    RCPtr<IFileSystem> pA = CreateTransFS("a/", m_pDisk);
    RCPtr<IFileSystem> pB = CreateTransFS("b/", m_pDisk);
    pLayers->Add(pA);
    pLayers->Add(pB);
    EXPECT_EQ(BlockText(pLayers->Open("f.txt", 0x11)), "B");
    pLayers->Remove(pB);
    EXPECT_EQ(BlockText(pLayers->Open("f.txt", 0x11)), "A");
}

TEST_F(Chain, TranslationPutsTheTargetInFront)
{
    MakeFile("GFX/Shaders/a.fx", "fx");
    MakeFile("datax", "joined");
    RCPtr<IFileSystem> pShaders = CreateTransFS("GFX/Shaders/", m_pDisk);
    EXPECT_EQ(BlockText(pShaders->Open("a.fx", 0x11)), "fx");
    // The target is taken off again on the way back, so paths are relative to the translated
    // folder.
    EXPECT_EQ(Paths(pShaders->FindFirst("")), std::set<std::string>{"a.fx"});
    pShaders->Rename("a.fx", "b.fx");
    EXPECT_TRUE(std::filesystem::exists("GFX/Shaders/b.fx"));
    EXPECT_EQ(pShaders->GetWrappedFS(), m_pDisk);
    // Target and name are joined as plain text: "data" and "x" make "datax". A target that means a
    // folder needs its closing slash.
    EXPECT_EQ(BlockText(CreateTransFS("data", m_pDisk)->Open("x", 0x11)), "joined");
}

// Uses no fixture and relies on no global file system being set; the Chain tests leave that state
// behind through their TearDown.
TEST(GlobalFS, WithoutAFileSystemNothingExistsAndPathsPassThrough)
{
    EXPECT_FALSE(FSExists("x"));
    std::string strOSPath;
    EXPECT_TRUE(GetOSPath("Data/x.xml", strOSPath));
    EXPECT_EQ(strOSPath, "Data/x.xml");
    EXPECT_EQ(GetGlobalFSLock(), nullptr);
}

TEST_F(Chain, AFailedCallLeavesTheLockFree)
{
    m_pTable->Mount(m_pDisk, "");
    SetGlobalFS(m_pTable);
    // An empty or null path is answered with false and does not throw.
    EXPECT_FALSE(FSExists(""));
    EXPECT_FALSE(FSExists(nullptr));
    EXPECT_EQ(ThrownBy([] { FSOpen("missing.txt", 0x11); }), typeid(FS::ExFileNotFound));
    bool bEntered = false;
    // The try is made on another thread because a lock that its owner may enter again would let
    // this thread in even if a failed call had kept it.
    std::thread other([&] {
        bEntered = GetGlobalFSLock()->TryEnter();
        if (bEntered)
            GetGlobalFSLock()->Leave();
    });
    // The join comes before the result is read, so the flag is not shared between running threads.
    other.join();
    EXPECT_TRUE(bEntered);
}

TEST_F(Chain, BlocksOutliveTheGlobalFileSystem)
{
    MakeFile("f.txt", "x");
    m_pTable->Mount(m_pDisk, "");
    SetGlobalFS(m_pTable);
    RCPtr<IBlock> pBlock = FSOpen("f.txt", 0x11);
    std::string strOSPath;
    EXPECT_TRUE(GetOSPath("f.txt", strOSPath));
    EXPECT_EQ(strOSPath, (m_root / "f.txt").string());
    ShutdownGlobalFS();
    EXPECT_EQ(GetGlobalFSLock(), nullptr);
    // The move leaves the worker with the only reference, so the file is let go on another thread
    // and after the global lock is gone. Releasing a block must therefore not depend on either.
    std::thread worker([p = std::move(pBlock)]() mutable { p.Reset(); });
    worker.join();
}

} // namespace
