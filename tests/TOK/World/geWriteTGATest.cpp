// The TGA writer's bytes: header fields, rows bottom first, a block that
// held more, and sides the 16-bit header cannot hold.
#include "TOK/World/geWriteTGA.h"

#include <gtest/gtest.h>

#include <vector>

#include "BAS/Files/blkMemBlock.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Contents(BAS::CMemBlock& block) { return Bytes(block.GetData(), block.GetData() + block.GetSize()); }

// This is the 18-byte TGA header: type 2 is uncompressed true colour, and width and height are
// stored low byte first. The closing descriptor byte of 0 puts the origin at the bottom left,
// which is why the rows are written last to first.
Bytes Header(uint16_t uWidth, uint16_t uHeight, uint8_t uBits)
{
    return {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(uWidth), uint8_t(uWidth >> 8), uint8_t(uHeight),
            uint8_t(uHeight >> 8), uBits, 0};
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(WriteTGA, StoresTheHeaderAndTheRowsFromTheLastToTheFirst)
{
    BAS::RCPtr<BAS::CMemBlock> pBlock(new BAS::CMemBlock(64));
    const uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    TOK::WriteTGA(pBlock, pixels, 2, 2, 24);
    // A row is 2 * 3 = 6 bytes with no padding, so bytes 7 to 12 come first.
    EXPECT_EQ(Contents(*pBlock), Concat(Header(2, 2, 24), {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
}

TEST(WriteTGA, ReplacesALongerFileAndWritesTheHeaderAloneForHeightZero)
{
    BAS::RCPtr<BAS::CMemBlock> pBlock(new BAS::CMemBlock(64));
    const Bytes old(100, 0xEE);
    pBlock->SetSize(100);
    pBlock->Write(0, old.data(), 100);
    const uint8_t pixels[] = {1, 2, 3, 4};
    TOK::WriteTGA(pBlock, pixels, 1, 1, 32);
    // The block shrinks from 100 bytes to 18 + 4 = 22, with none of the old 0xEE left behind.
    EXPECT_EQ(Contents(*pBlock), Concat(Header(1, 1, 32), {1, 2, 3, 4}));
    TOK::WriteTGA(pBlock, pixels, 300, 0, 32);
    EXPECT_EQ(Contents(*pBlock), Header(300, 0, 32));
}

TEST(WriteTGA, ASideBeyondSixteenBitsOrAFileBeyondFourGigabytesLeavesTheBlockAlone)
{
    const uint8_t pixel[4] = {};
    // In the last pair each side fits 16 bits, but 65535 * 65535 * 4 bytes does not fit a 32-bit
    // size. The refusal has to come before the pixels are read, as the buffer holds just one.
    for (auto [uWidth, uHeight] : {std::pair{65536u, 1u}, {1u, 65536u}, {65535u, 65535u}}) {
        BAS::RCPtr<BAS::CMemBlock> pBlock(new BAS::CMemBlock(64));
        const uint8_t old[] = {9, 9, 9};
        pBlock->SetSize(3);
        pBlock->Write(0, old, 3);
        TOK::WriteTGA(pBlock, pixel, uWidth, uHeight, 32);
        EXPECT_EQ(Contents(*pBlock), (Bytes{9, 9, 9})) << uWidth << " x " << uHeight;
    }
}

} // namespace
