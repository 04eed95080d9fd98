/*
 * Checks a block pool, which keeps numbered, resizable blocks inside one file, by using its
 * interface and then reading the raw bytes it leaves. The Pool fixture joins an in-memory file to
 * a fresh pool; tests add patterned blocks, free or resize them, and take an image of the flushed
 * file. FullRow builds the harder case of a block spread over many extents. An extent is an offset
 * and a length, a hole is a free extent, and a block's row lists its extents.
 */
#include "BAS/Files/fsPool.h"

#include <gtest/gtest.h>

#include <numeric>

#include "tests/BAS/PoolFixtures.h"

using namespace PoolTest;
using BAS::IBlock;
using BAS::IPool;
using BAS::RCPtr;

namespace {

// The shift by eight keeps the pattern from repeating every 256 bytes. With seed 1, byte 0 is 7;
// at 256 the sum 7943 has the same low byte, but the xor with 1 makes it 6.
std::vector<uint8_t> Pattern(uint32_t uSize, uint32_t uSeed)
{
    std::vector<uint8_t> bytes(uSize);
    for (uint32_t i = 0; i < uSize; ++i)
        bytes[i] = uint8_t((i * 31 + uSeed * 7) ^ (i >> 8));
    return bytes;
}

// The size is set first because a write past the block's current size throws.
void Fill(IBlock& block, uint32_t uSize, uint32_t uSeed)
{
    block.SetSize(uSize);
    const auto bytes = Pattern(uSize, uSeed);
    block.Write(0, bytes.data(), uSize);
}

std::vector<uint8_t> Content(IBlock& block)
{
    std::vector<uint8_t> bytes(block.GetSize());
    block.Read(0, bytes.data(), uint32_t(bytes.size()));
    return bytes;
}

struct Pool {
    RCPtr<TestFile> pFile{new TestFile};
    RCPtr<IPool> pPool = BAS::CreateBlockPool(pFile, 8);

    // A block of the given size, flushed so its extents are exact.
    uint32_t Block(uint32_t uSize, uint32_t uSeed = 0)
    {
        const uint32_t uId = pPool->AllocateBlock();
        // This handle goes when the function returns, so a test may free the id at once.
        RCPtr<IBlock> p = pPool->OpenBlock(uId);
        Fill(*p, uSize, uSeed);
        return uId;
    }
    // PoolImage sees only the file's bytes, so without the flush it could show an older table.
    PoolImage Image()
    {
        pPool->Flush();
        return PoolImage(pFile->m_bytes);
    }
};

// The 500 old bytes must vanish, not just be overwritten. Comparing the start as text also fixes
// the byte order: 0x4C555042 stored low byte first is BPUL.
TEST(BlockPool, CreateWritesTheBareHeader)
{
    RCPtr<TestFile> pFile(new TestFile(std::vector<uint8_t>(500, 0xEE)));
    RCPtr<IPool> pPool = BAS::CreateBlockPool(pFile, 8);
    std::vector<uint8_t> expected(92, 0);
    PutU32(expected, 0, 0x4C555042);
    PutU32(expected, 4, 92);
    PutU32(expected, 8, 8);
    EXPECT_EQ(pFile->m_bytes, expected);
    EXPECT_EQ(std::string(pFile->m_bytes.begin(), pFile->m_bytes.begin() + 4), "BPUL");
    EXPECT_EQ(pPool->GetRootId(), 0u);
}

// Freeing 5 and then 3 puts 3 at the head with 5 behind it; once both are used up, the new id 7
// follows.
TEST(BlockPool, IdsAreIssuedInOrderAndFreedOnesReusedLastFirst)
{
    Pool pool;
    for (uint32_t u = 1; u <= 6; ++u)
        EXPECT_EQ(pool.pPool->AllocateBlock(), u);
    pool.pPool->FreeBlock(5);
    pool.pPool->FreeBlock(3);
    pool.pPool->Flush();

    // The chain survives a reopen.
    RCPtr<IPool> pReopened = BAS::OpenBlockPool(pool.pFile);
    EXPECT_EQ(pReopened->AllocateBlock(), 3u);
    EXPECT_EQ(pReopened->AllocateBlock(), 5u);
    EXPECT_EQ(pReopened->AllocateBlock(), 7u);
}

TEST(BlockPool, EmptyChainIsZeroOrAllOnes)
{
    for (uint32_t uHead : {0u, 0xFFFFFFFFu}) {
        Pool pool;
        pool.Block(10);
        pool.Block(10);
        pool.pPool->Flush();
        // The head of the free id chain lies at offset 12; either empty value must lead to the
        // unused id 3.
        PutU32(pool.pFile->m_bytes, 12, uHead);
        RCPtr<IPool> pReopened = BAS::OpenBlockPool(pool.pFile);
        EXPECT_EQ(pReopened->AllocateBlock(), 3u) << uHead;
    }
}

// Offset plus length may reach the size but not pass it, even for zero bytes. At size 3000, 2999 +
// 1 passes, while reading nothing at 3001 throws.
TEST(BlockPool, ReadsAndWritesStayInsideTheBlock)
{
    Pool pool;
    RCPtr<IBlock> p = pool.pPool->OpenBlock(pool.pPool->AllocateBlock());
    uint8_t bytes[2] = {1, 2};
    EXPECT_EQ(p->GetSize(), 0u);
    EXPECT_THROW(p->Write(0, bytes, 1), BAS::FS::Exception);
    EXPECT_NO_THROW(p->Write(0, bytes, 0));
    p->SetSize(3000);
    EXPECT_NO_THROW(p->Write(2999, bytes, 1));
    EXPECT_THROW(p->Write(2999, bytes, 2), BAS::FS::Exception);
    EXPECT_THROW(p->Read(3001, bytes, 0), BAS::FS::Exception);
    EXPECT_NO_THROW(p->Read(3000, bytes, 0));
}

// Opening an id twice gives one shared object, so both references have to go before the id can be
// freed.
TEST(BlockPool, OpenBlocksAreSharedAndCannotBeFreed)
{
    Pool pool;
    const uint32_t uId = pool.Block(100);
    RCPtr<IBlock> p1 = pool.pPool->OpenBlock(uId);
    RCPtr<IBlock> p2 = pool.pPool->OpenBlock(uId);
    EXPECT_EQ(p1.Get(), p2.Get());
    EXPECT_EQ(pool.pPool->GetBlockId(p1), uId);
    EXPECT_THROW(pool.pPool->FreeBlock(uId), BAS::Exception);
    p1.Reset();
    EXPECT_THROW(pool.pPool->FreeBlock(uId), BAS::Exception);
    p2.Reset();
    EXPECT_NO_THROW(pool.pPool->FreeBlock(uId));
    EXPECT_THROW(pool.pPool->OpenBlock(uId), BAS::Exception);
    EXPECT_THROW(pool.pPool->FreeBlock(uId), BAS::Exception);
}

// Id 2 is merely the next in line. The foreign block has id 1, which is valid in this pool too, so
// ownership must be checked and not just the number.
TEST(BlockPool, RefusesIdsItNeverIssuedAndForeignBlocks)
{
    Pool pool;
    pool.Block(10);
    EXPECT_THROW(pool.pPool->OpenBlock(0), BAS::Exception);
    EXPECT_THROW(pool.pPool->OpenBlock(2), BAS::Exception);
    EXPECT_THROW(pool.pPool->FreeBlock(0), BAS::Exception);
    EXPECT_THROW(pool.pPool->FreeBlock(2), BAS::Exception);
    Pool other;
    RCPtr<IBlock> pForeign = other.pPool->OpenBlock(other.Block(10));
    EXPECT_THROW(pool.pPool->GetBlockId(pForeign), BAS::Exception);
    EXPECT_THROW(pool.pPool->GetBlockId(RCPtr<IBlock>(new TestFile)), BAS::Exception);
}

TEST(BlockPool, PoolThatIsOnlyReadStaysByteIdentical)
{
    Pool pool;
    const uint32_t uA = pool.Block(5000, 1);
    pool.Block(100, 2);
    pool.pPool->FreeBlock(pool.Block(3000, 3)); // leaves a stored hole list
    pool.pPool->SetRootId(uA);
    pool.Image();
    const std::vector<uint8_t> before = pool.pFile->m_bytes;
    pool.pPool.Reset();

    // The scope below closes block and pool before the checks, so a write made while closing is
    // caught too.
    RCPtr<TestFile> pCopy(new TestFile(before));
    {
        RCPtr<IPool> pPool = BAS::OpenBlockPool(pCopy);
        pPool->SetRootId(pPool->GetRootId());
        RCPtr<IBlock> p = pPool->OpenBlock(uA);
        EXPECT_EQ(Content(*p), Pattern(5000, 1));
        p->Flush();
        pPool->Flush();
    }
    EXPECT_EQ(pCopy->m_iChanges, 0);
    EXPECT_EQ(pCopy->m_bytes, before);
}

// Growth reserves 1024 bytes beyond the size: 10 + 1024 = 1034 behind the 92-byte header. Size 20
// still fits in that, and the flush cuts the extent to 20.
TEST(BlockPool, GrowthKeepsSlackUntilFlush)
{
    Pool pool;
    RCPtr<IBlock> p = pool.pPool->OpenBlock(pool.pPool->AllocateBlock());
    p->SetSize(10);
    EXPECT_EQ(pool.pFile->m_bytes.size(), 92u + 1034u);
    p->SetSize(20);
    EXPECT_EQ(pool.pFile->m_bytes.size(), 92u + 1034u);
    p->Flush();
    EXPECT_EQ(pool.Image().Row(1), (std::vector<Extent>{{92, 20}}));
}

TEST(BlockPool, BlockAtTheEndGrowsInPlace)
{
    Pool pool;
    const uint32_t uId = pool.Block(3000, 4);
    RCPtr<IBlock> p = pool.pPool->OpenBlock(uId);
    p->SetSize(9000);
    p->Flush();
    const PoolImage image = pool.Image();
    ASSERT_EQ(image.Row(uId).size(), 1u);
    EXPECT_EQ(image.Row(uId)[0].uLength, 9000u);
    const auto bytes = Content(*p);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3000), Pattern(3000, 4));
}

TEST(BlockPool, FreeingAtTheEndShrinksTheFile)
{
    Pool pool;
    pool.Block(100);
    pool.pPool->Flush();
    const size_t uSize = pool.pFile->m_bytes.size();
    const uint32_t uLast = pool.Block(5000);
    pool.pPool->FreeBlock(uLast);
    pool.pPool->Flush();
    const PoolImage image(pool.pFile->m_bytes);
    EXPECT_EQ(image.ListCount(), 0u);
    // Only the table grew, in place, by the one row of the freed id.
    EXPECT_EQ(pool.pFile->m_bytes.size(), uSize + 64);
}

// The last block keeps C off the end of the data, where freed space would shrink the file instead.
// Freeing B joins all three: 100 + 200 + 300 = 600.
TEST(BlockPool, FreedNeighboursMergeIntoOneHole)
{
    Pool pool;
    const uint32_t uA = pool.Block(100), uB = pool.Block(200), uC = pool.Block(300);
    pool.Block(10);
    const Extent a = pool.Image().Row(uA)[0];
    pool.pPool->FreeBlock(uA);
    pool.pPool->FreeBlock(uC);
    EXPECT_EQ(pool.Image().Holes().size(), 2u);
    pool.pPool->FreeBlock(uB);
    EXPECT_EQ(pool.Image().Holes(), (std::vector<Extent>{{a.uOffset, 600}}));
}

TEST(BlockPool, AllocationTakesTheFirstHoleThatFits)
{
    // Holes of 1050, 2200 and 1100 bytes, kept apart by small blocks; a new
    // block of 76 bytes asks for 1100 bytes.
    Pool pool;
    const uint32_t uSmall = pool.Block(1050);
    pool.Block(1);
    const uint32_t uLarge = pool.Block(2200);
    pool.Block(1);
    const uint32_t uExact = pool.Block(1100);
    pool.Block(1);
    const uint32_t uLargeAt = pool.Image().Row(uLarge)[0].uOffset;
    for (uint32_t u : {uSmall, uLarge, uExact})
        pool.pPool->FreeBlock(u);
    // The search stops at the hole of 2200 although a later one fits exactly: first fit, not best
    // fit.
    const uint32_t uNew = pool.Block(76);
    EXPECT_EQ(pool.Image().Row(uNew), (std::vector<Extent>{{uLargeAt, 76}}));
}

// Three entries of 8 bytes need 24. Holes of 10 cannot take them, so the list goes to the end of
// the file; a hole of 100 can, and it still counts as a hole.
TEST(BlockPool, HoleListIsStoredInAHoleWhenOneIsLargeEnough)
{
    struct Case {
        uint32_t uHole;
        bool bInHole;
    };
    for (Case c : {Case{10, false}, Case{100, true}}) {
        Pool pool;
        std::vector<uint32_t> holes;
        for (int i = 0; i < 3; ++i) {
            holes.push_back(pool.Block(i == 1 ? c.uHole : 10));
            pool.Block(1);
        }
        for (uint32_t u : holes)
            pool.pPool->FreeBlock(u);
        const PoolImage image = pool.Image();
        ASSERT_EQ(image.ListCount(), 3u);
        if (c.bInHole) {
            EXPECT_EQ(image.ListOffset(), image.Holes()[1].uOffset);
            EXPECT_GT(pool.pFile->m_bytes.size(), image.ListOffset() + 24);
        } else {
            EXPECT_EQ(image.ListOffset() + 24, pool.pFile->m_bytes.size());
        }
    }
}

// The last block grows into the space where the list was stored, so the pool has to write the list
// again behind the new data.
TEST(BlockPool, GrowingOverAnAppendedListStoresItAgain)
{
    Pool pool;
    const uint32_t uLast = pool.Block(10);
    std::vector<uint32_t> holes;
    for (int i = 0; i < 3; ++i) {
        holes.push_back(pool.Block(10));
        pool.Block(1);
    }
    for (uint32_t u : holes)
        pool.pPool->FreeBlock(u);
    pool.Block(50, 9); // the data now ends with this block, the list after it
    const uint32_t uGrow = pool.Block(1, 5);
    const PoolImage before = pool.Image();
    ASSERT_EQ(before.ListOffset() + 24, pool.pFile->m_bytes.size());
    pool.pPool.Reset();

    RCPtr<IPool> pPool = BAS::OpenBlockPool(pool.pFile);
    {
        RCPtr<IBlock> p = pPool->OpenBlock(uGrow);
        p->SetSize(4000);
    }
    pPool->Flush();
    const PoolImage after(pool.pFile->m_bytes);
    EXPECT_EQ(after.Holes(), before.Holes());
    EXPECT_EQ(after.ListOffset() + 24, pool.pFile->m_bytes.size());
    RCPtr<IPool> pReopened = BAS::OpenBlockPool(pool.pFile);
    RCPtr<IBlock> p = pReopened->OpenBlock(uGrow);
    EXPECT_EQ(p->GetSize(), 4000u);
    EXPECT_NO_THROW(pReopened->OpenBlock(uLast)->SetSize(5000));
}

// The freed 100 bytes lie right behind the first block, and 10 + 100 = 110 uses them to the last
// byte.
TEST(BlockPool, EmptyHoleListIsNotStored)
{
    Pool pool;
    const uint32_t uGrow = pool.Block(10);
    const uint32_t uA = pool.Block(100);
    pool.Block(10);
    pool.pPool->FreeBlock(uA);
    EXPECT_EQ(pool.Image().ListCount(), 1u);
    // Growing in place takes the whole hole.
    pool.pPool->OpenBlock(uGrow)->SetSize(110);
    const PoolImage image = pool.Image();
    EXPECT_EQ(image.ListOffset(), 0u);
    EXPECT_EQ(image.ListCount(), 0u);
}

// A block with all eight extents used, each followed by a small separator
// block, so it cannot grow in place.
struct FullRow {
    Pool pool;
    uint32_t uId;
    std::vector<uint32_t> separators;
    std::vector<uint8_t> content;

    // The flush comes before the separator is allocated: it cuts off the growth slack, so the
    // separator lands directly behind the extent. A seed for each extent makes swapped extents
    // visible.
    explicit FullRow(const std::vector<uint32_t>& lengths)
    {
        uId = pool.pPool->AllocateBlock();
        RCPtr<IBlock> p = pool.pPool->OpenBlock(uId);
        uint32_t uSeed = 0;
        for (uint32_t uLength : lengths) {
            const uint32_t uAt = p->GetSize();
            p->SetSize(uAt + uLength);
            const auto bytes = Pattern(uLength, ++uSeed);
            p->Write(uAt, bytes.data(), uLength);
            p->Flush();
            separators.push_back(pool.Block(100));
        }
        content = Content(*p);
    }
    std::vector<Extent> Row()
    {
        const std::vector<Extent> row = pool.Image().Row(uId);
        CheckAccounting(pool.pFile->m_bytes);
        return row;
    }
    // Growth is measured from the size at construction, because content is not updated; a second
    // call would not add to the first.
    void GrowBy(uint32_t uBytes)
    {
        RCPtr<IBlock> p = pool.pPool->OpenBlock(uId);
        p->SetSize(uint32_t(content.size()) + uBytes);
        const auto bytes = Content(*p);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + content.size()), content);
    }
};

// Freeing the first separator leaves 100 bytes between extents 0 and 1. Extent 1 slides down over
// them and part of its own old range, so the two become one of 4000 and a place is free for the
// new 500 bytes.
TEST(BlockPool, FullRowMovesOneExtentBesideItsNeighbour)
{
    FullRow full({2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000});
    const std::vector<Extent> before = full.Row();
    ASSERT_EQ(before.size(), 8u);
    full.pool.pPool->FreeBlock(full.separators[0]);
    full.GrowBy(500);
    const std::vector<Extent> after = full.Row();
    ASSERT_EQ(after.size(), 8u);
    EXPECT_EQ(after[0], (Extent{before[0].uOffset, 4000}));
    EXPECT_EQ(after[6], before[7]);
    EXPECT_EQ(after[7].uLength, 500u);
}

// Nothing can close up in place here. Copying the pair 300 + 200 into one extent of 500 costs less
// than moving the last extent of 5000.
TEST(BlockPool, FullRowMergesTwoSmallExtentsIntoNewSpace)
{
    FullRow full({300, 200, 2000, 2000, 2000, 2000, 2000, 5000});
    const std::vector<Extent> before = full.Row();
    full.GrowBy(100);
    const std::vector<Extent> after = full.Row();
    ASSERT_EQ(after.size(), 8u);
    EXPECT_EQ(after[0].uLength, 500u);
    EXPECT_GT(after[0].uOffset, before[7].uOffset);
    EXPECT_EQ(after[6], before[7]);
}

// The smallest pair is 4000 bytes, but the last extent only 2000, so that one moves to a range of
// 2000 + 700 = 2700.
TEST(BlockPool, FullRowWithNoMoveRelocatesItsLastExtent)
{
    FullRow full({2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000});
    const std::vector<Extent> before = full.Row();
    full.GrowBy(700);
    const std::vector<Extent> after = full.Row();
    ASSERT_EQ(after.size(), 8u);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 7, after.begin()));
    EXPECT_EQ(after[7].uLength, 2700u);
    EXPECT_NE(after[7].uOffset, before[7].uOffset);
    // The old range is free space now.
    const auto holes = full.pool.Image().Holes();
    EXPECT_NE(std::find(holes.begin(), holes.end(), before[7]), holes.end());
}

// Size 2500 needs the first extent and 500 bytes of the second, so the third is given back whole.
TEST(BlockPool, ShrinkingGivesBackWholeExtentsAndKeepsLittleSlack)
{
    FullRow full({2000, 2000, 2000});
    full.GrowBy(0);
    RCPtr<IBlock> p = full.pool.pPool->OpenBlock(full.uId);
    p->SetSize(2500);
    p->Flush();
    const std::vector<Extent> row = full.Row();
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[1].uLength, 500u);
    EXPECT_EQ(Content(*p), std::vector<uint8_t>(full.content.begin(), full.content.begin() + 2500));
    p->SetSize(0);
    p->Flush();
    EXPECT_TRUE(full.Row().empty());
}

} // namespace
