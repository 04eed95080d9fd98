// Packs on disk mounted in the global file system as start-up mounts them:
// pack layers under the disk, so loose files hide pack contents.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsMulti.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsWin.h"
#include "tests/BAS/TempFolder.h"

using namespace BAS;

namespace {

class PackMount : public TempFolder {
protected:
    void TearDown() override
    {
        // The global table may still hold packs whose files are open on disk, so it is released
        // before the base class finishes with the temporary folder. This also covers a test that
        // stopped halfway.
        ShutdownGlobalFS();
        TempFolder::TearDown();
    }

    // A pack file on disk holding the given files.
    void MakePack(const char* szPack, const std::vector<std::pair<const char*, std::string>>& files)
    {
        // "Packs/base.qpk" needs the disk folder "Packs" first. A pack without a slash needs none.
        const std::string pack(szPack);
        if (const size_t uSlash = pack.rfind('/'); uSlash != std::string::npos)
            m_pDisk->CreateDir(pack.substr(0, uSlash).c_str());
        // Only the file system returned here keeps the pool and the disk file, so both are let go
        // when MakePack returns and the pack can be opened again.
        RCPtr<IFileSystem> pFS = CreatePackFS(CreateBlockPool(m_pDisk->Open(szPack, 0x0F), 8));
        for (const auto& [szPath, content] : files) {
            std::string folder(szPath);
            // Opening a file does not create its folders, so they are made first. Repeating this
            // for files in one folder does no harm, as an existing folder is accepted.
            if (const size_t uSlash = folder.rfind('/'); uSlash != std::string::npos)
                pFS->CreateDir(folder.substr(0, uSlash).c_str());
            RCPtr<IBlock> p = pFS->Open(szPath, 0x0E);
            p->SetSize(uint32_t(content.size()));
            p->Write(0, content.data(), uint32_t(content.size()));
        }
        pFS->Flush();
    }
    // Read-only, as the data packs are mounted.
    RCPtr<IFileSystem> OpenPack(const char* szPack)
    {
        return CreatePackFS(OpenBlockPool(m_pDisk->Open(szPack, 0x11)));
    }

    RCPtr<IFileSystem> m_pDisk = CreateWinFS();
};

TEST_F(PackMount, LooseFilesHidePacksAndLaterPacksHideEarlierOnes)
{
    MakePack("Packs/base.qpk", {{"Data/a.txt", "base a"}, {"Data/b.txt", "base b"}, {"Data/c.txt", "base c"}});
    MakePack("Patches/patch.qpk", {{"Data/b.txt", "patch b"}, {"Data/Sub/d.txt", "patch d"}});
    MakeFile("Data/a.txt", "loose a");
    const std::string base = ReadHostFile("Packs/base.qpk");

    // Later layers hide earlier ones, so the order of the Add calls is the order of precedence:
    // Data/b.txt comes from the patch, and Data/a.txt from the disk added last.
    RCPtr<IMultiFS> pData = CreateMultiFS();
    pData->Add(OpenPack("Packs/base.qpk"));
    pData->Add(OpenPack("Patches/patch.qpk"));
    pData->Add(m_pDisk);
    RCPtr<IDispatchFS> pTable = CreateDispatchFS();
    pTable->Mount(pData, "");
    pTable->Mount(m_pDisk, "write");
    // The local references are given up, here and after SetGlobalFS, so that ShutdownGlobalFS can
    // release the layers and the pack files with them.
    pData.Reset();
    SetGlobalFS(pTable);
    pTable.Reset();

    struct Case {
        const char* szPath;
        const char* szContent;
    };
    for (const Case& c : {Case{"Data/a.txt", "loose a"}, Case{"data/B.TXT", "patch b"}, Case{"Data/c.txt", "base c"},
                          Case{"DATA/sub/d.txt", "patch d"}}) {
        EXPECT_TRUE(FSExists(c.szPath)) << c.szPath;
        EXPECT_EQ(BlockText(FSOpen(c.szPath, 0x11)), c.szContent) << c.szPath;
    }
    EXPECT_FALSE(FSExists("Data/a.txt/x"));
    // A set, because the merged order is not checked here. A name present in several layers counts
    // once.
    std::set<std::string> names;
    for (RCPtr<FS::IEnum> p = FSFindFirst("Data"); p->IsValid(); p->Next())
        names.insert(p->GetName());
    EXPECT_EQ(names, (std::set<std::string>{"a.txt", "b.txt", "c.txt", "Sub"}));
    // The layered file system refuses changes, so the read-only pack does not
    // see them either.
    EXPECT_THROW(FSOpen("Data/c.txt", 0x0E), FS::ExAccessDenied);

    // The packs are released before the comparison, so a write made on release would show up too.
    ShutdownGlobalFS();
    EXPECT_EQ(ReadHostFile("Packs/base.qpk"), base);
}

TEST_F(PackMount, ThreadsReadAndReleaseFilesOfAMountedPack)
{
    std::vector<std::pair<const char*, std::string>> files;
    const char* names[] = {"f0", "f1", "f2", "f3"};
    // Each file has its own letter and length, from 20000 to 23000 bytes, so bytes taken from
    // another file cannot pass unnoticed.
    for (int i = 0; i < 4; ++i)
        files.push_back({names[i], std::string(20000 + 1000 * i, char('a' + i))});
    MakePack("threads.qpk", files);
    RCPtr<IDispatchFS> pTable = CreateDispatchFS();
    pTable->Mount(OpenPack("threads.qpk"), "");
    SetGlobalFS(pTable);
    pTable.Reset();

    // Opens and last releases run under the global lock; reads do not.
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so the counters need no lock. They are read only
    // after all threads have been joined.
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                // Threads whose numbers differ by 4 start on the same file and the others on
                // different ones, so shared and separate opens are mixed. Each thread goes round
                // all four files.
                const auto& [szPath, content] = files[(t + i) % 4];
                if (BlockText(FSOpen(szPath, 0x11)) != content)
                    ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(8, 0));
}

TEST_F(PackMount, PackOnDiskReusesFreedSpaceAfterReopening)
{
    MakePack("save.qpk", {{"info/savegame.ini", "[Save]\n"}, {"objects.bin", std::string(300000, 'o')}});
    const size_t uSize = ReadHostFile("save.qpk").size();
    {
        RCPtr<IFileSystem> pFS = CreatePackFS(OpenBlockPool(m_pDisk->Open("save.qpk", 0x13)));
        // The block is a temporary and is gone after this statement. Shrinking from 300000 to 100
        // bytes gives up 299900.
        pFS->Open("objects.bin", 0x03)->SetSize(100);
        pFS->Delete("info/savegame.ini");
    }
    {
        // The free space is known here only from what the first scope stored. Nothing is flushed
        // by hand in either scope, so releasing the file system and the pool has to store the
        // changes.
        RCPtr<IFileSystem> pFS = CreatePackFS(OpenBlockPool(m_pDisk->Open("save.qpk", 0x13)));
        RCPtr<IBlock> p = pFS->Open("info/new.bin", 0x0E);
        // The 250000 bytes fit into the space given up before, which is why the file on disk must
        // not end up larger than at the start.
        p->SetSize(250000);
        p->Write(0, std::string(250000, 'n').data(), 250000);
    }
    EXPECT_LE(ReadHostFile("save.qpk").size(), uSize);
    RCPtr<IFileSystem> pReopened = OpenPack("save.qpk");
    EXPECT_EQ(BlockText(pReopened->Open("objects.bin", 0x11)), std::string(100, 'o'));
    EXPECT_EQ(BlockText(pReopened->Open("info/new.bin", 0x11)), std::string(250000, 'n'));
    EXPECT_FALSE(pReopened->Exists("info/savegame.ini"));
}

} // namespace
