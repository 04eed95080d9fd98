/*
 * Tests blocks of memory that are read, written, resized and moved by offset and count. Most cases
 * fill a block with a known byte pattern, run one operation and compare the content afterwards,
 * also when the operation was refused. A subclass that logs its reads shows in which pieces and in
 * which order the larger copies work.
 */
#include "BAS/Files/blkMemBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

std::vector<uint8_t> Pattern(uint32_t uSize)
{
    std::vector<uint8_t> bytes(uSize);
    // The added i / 251 keeps the pattern from repeating every 256 bytes. Content taken from 65536
    // bytes too far off would differ by 5 or 6 in each byte, so a misplaced piece is noticed.
    for (uint32_t i = 0; i < uSize; ++i)
        bytes[i] = uint8_t(i * 7 + i / 251);
    return bytes;
}

// Goes through Read, so calling it on a PieceLog adds to the log. Compare the log first.
std::vector<uint8_t> Contents(BAS::IBlock& block)
{
    std::vector<uint8_t> bytes(block.GetSize());
    block.Read(0, bytes.data(), uint32_t(bytes.size()));
    return bytes;
}

// A memory block that records the pieces moved through it.
struct PieceLog : BAS::CMemBlock {
    PieceLog() : BAS::CMemBlock(256) {}
    void Read(uint32_t uOffset, void* pBuffer, uint32_t uCount) override
    {
        m_reads.push_back({uOffset, uCount});
        BAS::CMemBlock::Read(uOffset, pBuffer, uCount);
    }
    std::vector<std::pair<uint32_t, uint32_t>> m_reads;
};

TEST(MemBlock, RangesMustLieInsideTheBlock)
{
    struct Case {
        uint32_t uOffset, uCount;
        bool bInside;
    };
    // An empty range may start at the very end, 100, but not behind it. The last two cases add up
    // to 1 in 32 bits, so a check that compares only the sum with the size would let them in.
    const Case cases[] = {
        {100, 0, true}, {101, 0, false}, {0, 100, true}, {1, 100, false},
        {99, 1, true}, {99, 2, false}, {0xFFFFFFFFu, 2, false}, {2, 0xFFFFFFFFu, false},
    };
    auto pBlock = BAS::CreateMemBlock(256);
    pBlock->SetSize(100);
    const auto original = Pattern(100);
    pBlock->Write(0, original.data(), 100);
    std::vector<uint8_t> buffer(200, 0xAA);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uOffset << "+" << c.uCount);
        if (c.bInside) {
            EXPECT_NO_THROW(pBlock->Read(c.uOffset, buffer.data(), c.uCount));
            EXPECT_NO_THROW(pBlock->Write(c.uOffset, buffer.data(), c.uCount));
            pBlock->Write(0, original.data(), 100);
        } else {
            EXPECT_THROW(pBlock->Read(c.uOffset, buffer.data(), c.uCount), BAS::Exception);
            EXPECT_THROW(pBlock->Write(c.uOffset, buffer.data(), c.uCount), BAS::Exception);
            EXPECT_EQ(Contents(*pBlock), original);
        }
    }
}

TEST(MemBlock, CapacityGrowsByGranularityAndSurvivesShrinking)
{
    BAS::CMemBlock block(256);
    struct Step {
        uint32_t uSize, uCapacity;
    };
    // The steps run on one block, so each capacity depends on those before. Size 257 needs a
    // second unit of 256, shrinking to 10 keeps both, and size 0 gives everything back. 70000
    // rounds up to 274 * 256 = 70144.
    const Step steps[] = {{1, 256}, {256, 256}, {257, 512}, {10, 512}, {0, 0}, {10, 256}, {70000, 70144}};
    for (const Step& s : steps) {
        block.SetSize(s.uSize);
        EXPECT_EQ(block.GetSize(), s.uSize);
        EXPECT_EQ(block.GetCapacity(), s.uCapacity) << "size " << s.uSize;
    }

    // Growing keeps the content that was there.
    const auto bytes = Pattern(256);
    block.SetSize(256);
    block.Write(0, bytes.data(), 256);
    block.SetSize(1000);
    std::vector<uint8_t> back(256);
    block.Read(0, back.data(), 256);
    EXPECT_EQ(back, bytes);
    // Shrinking and regrowing within the capacity keeps the array.
    const uint8_t* pData = block.GetData();
    block.SetSize(10);
    block.SetSize(1000);
    EXPECT_EQ(block.GetData(), pData);
}

TEST(MemBlock, GranularityIsAPowerOfTwo)
{
    struct Case {
        uint32_t uGranularity, uCapacityOf300;
    };
    // Granularities 0 and 1 allocate the exact size. 100 is raised to the next power of two, 128,
    // and 300 bytes then take 3 * 128 = 384.
    const Case cases[] = {{0, 300}, {1, 300}, {100, 384}, {4096, 4096}};
    for (const Case& c : cases) {
        BAS::CMemBlock block(c.uGranularity);
        block.SetSize(300);
        EXPECT_EQ(block.GetCapacity(), c.uCapacityOf300) << c.uGranularity;
    }
}

TEST(MemBlock, StaticBlockWrapsMemoryAndRefusesEverySize)
{
    char szText[] = "constant text";
    auto pBlock = BAS::CreateStaticMemBlock(szText, 8);
    EXPECT_EQ(pBlock->GetSize(), 8u);
    pBlock->Write(0, "C", 1);
    EXPECT_EQ(szText[0], 'C');
    // Even the current size, 8, is refused, so callers cannot use SetSize as a harmless no-op on
    // such a block.
    for (uint32_t uSize : {0u, 8u, 9u})
        EXPECT_THROW(pBlock->SetSize(uSize), BAS::ExMemBlockNotSizable) << uSize;
    EXPECT_THROW(pBlock->Read(0, szText, 9), BAS::Exception);
    // Source and target overlap: "Cons" moves one place to the right. Copying byte by byte from
    // the front would spread the first C over the whole range.
    pBlock->Move(1, 0, 4);
    EXPECT_STREQ(szText, "CConsant text");
}

TEST(MemBlock, MoveCopiesOverlapsInSixtyFourKilobytePieces)
{
    constexpr uint32_t kCount = 200000, kShift = 10;
    struct Case {
        uint32_t uDest, uSource;
        std::vector<std::pair<uint32_t, uint32_t>> reads;
    };
    // 200000 is 3 * 65536 + 3392. Moving up starts with the last piece, at 200000 - 65536 =
    // 134464, and moving down starts with the first, so no piece overwrites source bytes that are
    // still to be read.
    const Case cases[] = {
        {kShift, 0, {{134464, 65536}, {68928, 65536}, {3392, 65536}, {0, 3392}}},
        {0, kShift, {{10, 65536}, {65546, 65536}, {131082, 65536}, {196618, 3392}}},
    };
    for (const Case& c : cases) {
        PieceLog block;
        block.SetSize(kCount + kShift);
        const auto before = Pattern(kCount + kShift);
        block.Write(0, before.data(), kCount + kShift);
        block.m_reads.clear();

        block.Move(c.uDest, c.uSource, kCount);

        // Must come before Contents, which reads the block and would add an entry to the log.
        EXPECT_EQ(block.m_reads, c.reads) << c.uDest;
        const auto after = Contents(block);
        EXPECT_TRUE(std::equal(before.begin() + c.uSource, before.begin() + c.uSource + kCount,
                               after.begin() + c.uDest));
    }
}

TEST(MemBlock, MoveOutsideTheBlockChangesNothing)
{
    struct Case {
        uint32_t uDest, uSource, uCount;
    };
    // 91 + 10 passes the end by one, on either side. An empty move from or to 101 is refused too,
    // while 100 is accepted below. In the last case 50 + 0xFFFFFFF0 wraps to 34, which looks like
    // a valid end.
    const Case cases[] = {{91, 0, 10}, {0, 91, 10}, {101, 0, 0}, {0, 101, 0}, {0, 50, 0xFFFFFFF0u}};
    auto pBlock = BAS::CreateMemBlock(256);
    pBlock->SetSize(100);
    const auto original = Pattern(100);
    pBlock->Write(0, original.data(), 100);
    for (const Case& c : cases) {
        EXPECT_THROW(pBlock->Move(c.uDest, c.uSource, c.uCount), BAS::Exception) << c.uDest << "," << c.uSource;
        EXPECT_EQ(Contents(*pBlock), original);
    }
    EXPECT_NO_THROW(pBlock->Move(100, 0, 0));
}

TEST(MemBlock, CopyBlockMakesAnExactCopyInMegabytePieces)
{
    struct Case {
        uint32_t uSize;
        size_t nReads;
    };
    // One read per megabyte begun: 3 MB take three, one byte more takes a fourth, and an empty
    // block is not read at all.
    const Case cases[] = {{0, 0}, {5, 1}, {3u << 20, 3}, {(3u << 20) + 1, 4}};
    for (const Case& c : cases) {
        BAS::RCPtr<PieceLog> pSource(new PieceLog);
        pSource->SetSize(c.uSize);
        const auto bytes = Pattern(c.uSize);
        if (c.uSize)
            pSource->Write(0, bytes.data(), c.uSize);
        auto pDest = BAS::CreateMemBlock(65536);
        // The target starts with a size that fits none of the cases, so the copy has to shrink it
        // for 0 and 5 bytes and grow it for the others.
        pDest->SetSize(17);

        BAS::CopyBlock(pSource, pDest);

        EXPECT_EQ(pSource->m_reads.size(), c.nReads) << c.uSize;
        EXPECT_EQ(Contents(*pDest), bytes) << c.uSize;
    }
}

} // namespace
