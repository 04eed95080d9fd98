// Block streams: reads that never pass the end, and write growth in 8 KB
// steps then doubling, trimmed when the stream goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsBlockStream.h"
#include "BAS/Files/fsException.h"

using namespace BAS;

namespace {

// Records every size the block is given.
class CSizeLog : public CMemBlock {
public:
    CSizeLog() : CMemBlock(256) {}
    // The size is logged before the base class acts on it, so a size the base refuses is recorded
    // too.
    void SetSize(uint32_t uSize) override
    {
        m_sizes.push_back(uSize);
        CMemBlock::SetSize(uSize);
    }
    std::vector<uint32_t> m_sizes;
};

} // namespace

TEST(WriteBlockStream, GrowthSteps)
{
    // Sizes lists each SetSize call in order, and the last one is the trim. Three pieces of 8192
    // fill 8192, then need 16384, then 24576; doubling gives 32768 for the last, and the trim
    // brings it back to 24576. The trim is called even when the size is already right, hence 10000
    // twice. A write of no bytes sets no size at all.
    const struct {
        uint32_t pieces, pieceSize;
        std::vector<uint32_t> sizes;
    } cases[] = {
        {1, 10000, {10000, 10000}},                 // straight to the end: 8 KB would not hold it
        {100, 100, {8192, 16384, 10000}},           // 8 KB, doubled, trimmed
        {1, 0, {}},
        {3, 8192, {8192, 16384, 32768, 24576}},
    };
    // Must hold at least the largest pieceSize in the table, since each write reads that many
    // bytes from its start.
    std::vector<uint8_t> data(10000, 0xAB);
    for (const auto& c : cases) {
        RCPtr<CSizeLog> block(new CSizeLog);
        {
            // The inner scope ends the stream before the check, because the trim happens only
            // then; the outer reference keeps the block alive to be read.
            RCPtr<IWriteStream> stream = CreateWriteBlockStream(block);
            for (uint32_t i = 0; i < c.pieces; ++i) stream->Write(data.data(), c.pieceSize);
        }
        EXPECT_EQ(block->m_sizes, c.sizes) << c.pieces << " x " << c.pieceSize;
    }
}

TEST(WriteBlockStream, OverwriteAndAppendKeepTheRest)
{
    std::vector<uint8_t> original(100);
    for (int i = 0; i < 100; ++i) original[i] = uint8_t(i);
    const std::vector<uint8_t> ten(10, 0xEE), fifty(50, 0xDD);

    RCPtr<IBlock> block = CreateMemBlock(256);
    block->SetSize(100);
    block->Write(0, original.data(), 100);
    // The temporary stream is gone at the end of this statement, so any trim has been done before
    // the size is read. Its end position is 10, yet the block must stay at 100.
    CreateWriteBlockStream(block)->Write(ten.data(), 10);
    EXPECT_EQ(block->GetSize(), 100u);

    CreateAppendBlockStream(block)->Write(fifty.data(), 50);
    ASSERT_EQ(block->GetSize(), 150u);
    std::vector<uint8_t> back(150);
    block->Read(0, back.data(), 150);
    EXPECT_TRUE(std::equal(ten.begin(), ten.end(), back.begin()));
    EXPECT_TRUE(std::equal(original.begin() + 10, original.end(), back.begin() + 10));
    EXPECT_TRUE(std::equal(fifty.begin(), fifty.end(), back.begin() + 100));

    RCPtr<IBlock> skipped = CreateMemBlock(256);
    {
        RCPtr<IWriteStream> stream = CreateWriteBlockStream(skipped);
        // Skipping on an empty block only moves the position: 20 skipped and 10 written give a
        // size of 30.
        stream->Skip(20);
        stream->Write(ten.data(), 10);
    }
    EXPECT_EQ(skipped->GetSize(), 30u);
}

TEST(WriteBlockStream, PositionPast4GBThrows)
{
    uint8_t byte = 0;
    // The append position starts at 1, so a skip of 0xFFFFFFFF would reach 2^32, one more than 32
    // bits hold.
    RCPtr<IBlock> block = CreateStaticMemBlock(&byte, 1);
    RCPtr<IWriteStream> stream = CreateAppendBlockStream(block);
    stream->Write(nullptr, 0);
    EXPECT_THROW(stream->Skip(0xFFFFFFFFu), FS::Exception);
    // Had the failed skip wrapped the position to 0, this byte would fit and nothing would be
    // thrown.
    EXPECT_THROW(stream->Write(&byte, 1), ExMemBlockNotSizable);  // the block's own failure passes through
}

TEST(ReadBlockStream, NothingPastTheEnd)
{
    char text[] = "0123456789";
    RCPtr<IReadStream> stream = CreateReadBlockStream(CreateStaticMemBlock(text, 10));
    char buffer[11] = "----------";
    // A read that cannot be met in full copies nothing and leaves the position alone: the next
    // read still starts at "0".
    EXPECT_FALSE(stream->Read(buffer, 11));
    EXPECT_STREQ(buffer, "----------");
    EXPECT_TRUE(stream->Read(buffer, 4));
    EXPECT_TRUE(stream->Skip(2));
    EXPECT_TRUE(stream->Read(buffer + 4, 4));
    EXPECT_EQ(std::string(buffer, 8), "01236789");
    EXPECT_FALSE(stream->Read(buffer, 1));
    EXPECT_FALSE(stream->Skip(1));
    EXPECT_TRUE(stream->Read(buffer, 0));
    EXPECT_TRUE(stream->Skip(0));
}

TEST(ReadBlockStream, ReadUpToStopsAtTheEnd)
{
    char text[] = "0123456789";
    RCPtr<IReadStream> stream = CreateReadBlockStream(CreateStaticMemBlock(text, 10));
    char buffer[16] = {};
    EXPECT_EQ(stream->ReadUpTo(buffer, 4), 4u);
    // Sixteen are asked for and six are left, so the count tells how much of the buffer is valid.
    EXPECT_EQ(stream->ReadUpTo(buffer + 4, 16), 6u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(stream->ReadUpTo(buffer, 16), 0u);
    EXPECT_FALSE(stream->Read(buffer, 1));
}
