// A read or a write of no bytes is nothing on every kind of block: the buffer
// may be null (an empty vector's data()).
#include <gtest/gtest.h>

#include <functional>

#include "BAS/Files/blkLZSS.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "BAS/Files/fsStat.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/BAS/PoolFixtures.h"

namespace {

using BAS::IBlock;
using BAS::RCPtr;

class ZeroCount : public DiskFolderFS {
protected:
    void SetUp() override
    {
        // The base class goes first, so that its folder is there when the file is made. The disk
        // and statistics rows open this file and expect it to be empty.
        DiskFolderFS::SetUp();
        MakeFile("empty.bin", "");
    }
};

TEST_F(ZeroCount, EveryBlockReadsAndWritesNoBytesIntoANullBuffer)
{
    const struct {
        const char* szName;
        std::function<RCPtr<IBlock>()> open;
        // Rows that leave this out count as writable. The two opened for reading only set it to
        // false, and their write is skipped.
        bool bWritable = true;
    } cases[] = {
        {"disk, read-only", [] { return BAS::FSOpen("empty.bin", BAS::FS::omRead); }, false},
        {"disk, writable", [] { return BAS::FSOpen("empty.bin", BAS::FS::omRead | BAS::FS::omWrite); }},
        {"memory", [] { return BAS::CreateMemBlock(256); }},
        {"static memory", [] { return BAS::CreateStaticMemBlock(nullptr, 0); }},
        {"page file",
         [] {
             RCPtr<BAS::IPool> pPool = BAS::CreateBlockPool(RCPtr<IBlock>(new PoolTest::TestFile), 8);
             return pPool->OpenBlock(pPool->AllocateBlock());
         }},
        {"pack",
         [] {
             return BAS::CreatePackFS(BAS::CreateBlockPool(RCPtr<IBlock>(new PoolTest::TestFile), 8))->Open("a.txt", 0x0E);
         }},
        {"compressed pages", [] { return BAS::CreateLZSSBlock(BAS::CreateMemBlock(256), 4096, 0xC4); }},
        {"statistics", [] { return BAS::CreateStatFS(BAS::GetGlobalFS())->Open("empty.bin", BAS::FS::omRead); }, false},
    };
    for (const auto& c : cases) {
        // The pools and file systems made inside the lambdas lose their local references before
        // this returns, so the block has to stay usable without the caller holding them.
        RCPtr<IBlock> pBlock = c.open();
        EXPECT_NO_THROW(pBlock->Read(0, nullptr, 0)) << c.szName;
        if (c.bWritable) { EXPECT_NO_THROW(pBlock->Write(0, nullptr, 0)) << c.szName; }
        // Checked after the write as well: writing no bytes must not make a block grow, not even a
        // pack entry or a pool block that was only just created.
        EXPECT_EQ(pBlock->GetSize(), 0u) << c.szName;
    }
}

} // namespace
