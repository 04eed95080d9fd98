// Page-compressed files over memory blocks: the stored byte format, random
// access against a plain model, resizing both ways, and damaged files.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BAS/Files/blkLZIS.h"
#include "BAS/Files/blkLZSS.h"
#include "BAS/Files/blkLZSSCodec.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/blkZLIB.h"
#include "tests/BAS/Files/SampleBytes.h"

namespace {

using BAS::IBlock;
using BAS::RCPtr;
using ExInvalidFormat = BAS::CPageCompressBlock::ExInvalidFormat;

// Sizes in the tests are picked around this value: 100,000 bytes make three full pages (98,304
// bytes) and a fourth of 1,696, and 40,000 bytes make one full page and a second of 7,232.
constexpr uint32_t kPage = 32768;

// Reads the block in one call, so on a page file this decodes each page in turn. For an empty
// block the vector's data() may be null, which relies on reads of zero bytes being accepted.
Bytes Contents(const RCPtr<IBlock>& p)
{
    Bytes out(p->GetSize());
    p->Read(0, out.data(), uint32_t(out.size()));
    return out;
}

// Callers pass temporaries that die right after the call, so the block has to hold its own copy of
// the bytes.
RCPtr<IBlock> MemBlockOf(const Bytes& bytes)
{
    RCPtr<IBlock> p = BAS::CreateMemBlock(256);
    p->SetSize(uint32_t(bytes.size()));
    p->Write(0, bytes.data(), uint32_t(bytes.size()));
    return p;
}

// Each byte is widened to uint32_t before the shift. A plain uint8_t would be promoted to int, and
// a byte of 0x80 or more shifted by 24 would run into the sign bit. There is no bounds check: at +
// 3 must lie inside the vector.
uint32_t LE32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Overwrites four bytes in place and never grows the vector. 32768 is 0x8000 and becomes 00 80 00
// 00.
void PutLE32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

struct Format {
    // The first four characters must be the tag stored in the file, because StoredLayout compares
    // them. Anything that tells two variants apart goes after them, as in "LZSS B3".
    const char* szName;
    // Bytes between the common 12-byte header and the page table, so the table begins at 12 plus
    // this value.
    uint32_t uCodecHeader;
    std::function<RCPtr<IBlock>(const RCPtr<IBlock>&)> create;
    std::function<RCPtr<IBlock>(const RCPtr<IBlock>&)> open;
};

// Other tests pick entries by index: 0 is LZSS with 0xC4, 1 is LZSS with 0xB3 and 2 is LZIS with
// level 2. New formats belong at the end, or those tests silently check something else.
const std::vector<Format>& WritableFormats()
{
    static const std::vector<Format> formats = {
        {"LZSS", 2, [](const RCPtr<IBlock>& p) { return BAS::CreateLZSSBlock(p, kPage, 0xC4); }, BAS::OpenLZSSBlock},
        {"LZSS B3", 2, [](const RCPtr<IBlock>& p) { return BAS::CreateLZSSBlock(p, kPage, 0xB3); },
         BAS::OpenLZSSBlock},
        {"LZIS", 2, [](const RCPtr<IBlock>& p) { return BAS::CreateLZISBlock(p, kPage, 2); }, BAS::OpenLZISBlock},
        {"LZIS 3", 2, [](const RCPtr<IBlock>& p) { return BAS::CreateLZISBlock(p, kPage, 3); }, BAS::OpenLZISBlock},
    };
    return formats;
}

// Writes a whole content into a new file and answers the stored bytes.
Bytes Store(const Format& format, const Bytes& content)
{
    RCPtr<IBlock> inner = BAS::CreateMemBlock(4096);
    RCPtr<IBlock> file = format.create(inner);
    // The size comes first because a write does not extend the file: writing past the end throws,
    // as ReadingNeverWrites checks.
    file->SetSize(uint32_t(content.size()));
    file->Write(0, content.data(), uint32_t(content.size()));
    // This drops the only reference, and with it the file hands its pending pages to the inner
    // block. There is no Flush here, so reading the inner block while the file still lives could
    // miss data.
    file = nullptr;
    return Contents(inner);
}

TEST(PageCompressedFile, RoundTripsATableOfContents)
{
    const struct {
        const char* szName;
        Bytes content;
    } contents[] = {
        {"empty", {}},
        {"one byte", {7}},
        {"a page exactly", SampleText(kPage, 1)},
        {"one byte past a page", SampleText(kPage + 1, 2)},
        {"incompressible", SampleNoise(2 * kPage + 5, 3)},
        {"long runs", [] {
             // The zeros end inside page 0, at 30,000, and the 0xFF run then crosses both page
             // borders and ends 4,464 bytes into page 2. A run therefore has to stop at a page's
             // end and start afresh in the next one.
             Bytes b(70000, 0);
             std::fill(b.begin() + 30000, b.end(), 0xFF);
             return b;
         }()},
        {"100,000 bytes", SampleText(100000, 4)},
    };
    for (const Format& format : WritableFormats()) {
        for (const auto& c : contents) {
            SCOPED_TRACE(std::string(format.szName) + " / " + c.szName);
            Bytes stored = Store(format, c.content);
            // The file is opened over a new block made from the stored bytes, so nothing the
            // writing object kept in memory can help the read.
            RCPtr<IBlock> file = format.open(MemBlockOf(stored));
            // Checked apart from the content, since Contents reads just as many bytes as GetSize
            // reports.
            EXPECT_EQ(file->GetSize(), c.content.size());
            EXPECT_EQ(Contents(file), c.content);
        }
    }
}

TEST(PageCompressedFile, StoredLayout)
{
    for (const Format& format : WritableFormats()) {
        SCOPED_TRACE(format.szName);
        // Comes to 14 here: the tag at 0, the content size at 4, the page size at 8, the codec
        // header at 12, then one 32-bit offset per page.
        const uint32_t uTable = 12 + format.uCodecHeader;

        // Never written: header and codec header only, opening as empty.
        Bytes empty = Store(format, {});
        // An assertion that stops the test, because the next lines index into these bytes.
        ASSERT_EQ(empty.size(), uTable);
        EXPECT_EQ(std::string(empty.begin(), empty.begin() + 4), std::string(format.szName, 4));
        EXPECT_EQ(LE32(empty, 4), 0u);
        EXPECT_EQ(LE32(empty, 8), kPage);
        EXPECT_EQ(empty[13], 0);
        EXPECT_EQ(format.open(MemBlockOf(empty))->GetSize(), 0u);

        // 100,000 bytes: four pages, the last of 1,696 bytes, and a noise page
        // that is stored raw at exactly its length.
        Bytes content = SampleText(100000, 5);
        Bytes noise = SampleNoise(kPage, 6);
        // The noise fills page 1 exactly, bytes 32,768 to 65,535, between text pages that do
        // compress.
        std::copy(noise.begin(), noise.end(), content.begin() + kPage);
        Bytes stored = Store(format, content);
        EXPECT_EQ(LE32(stored, 4), 100000u);
        // The fifth slot is not in the file. The table holds only where pages start, so a page's
        // stored length is the next start minus its own, and the last page ends where the file
        // ends.
        uint32_t offsets[5];
        for (int i = 0; i < 4; ++i)
            offsets[i] = LE32(stored, uTable + 4 * i);
        offsets[4] = uint32_t(stored.size());
        // Four entries of 4 bytes follow the table's start at 14, so page 0 begins at 30 with no
        // gap.
        EXPECT_EQ(offsets[0], uTable + 16);
        // A stored length equal to the page's raw length is the sign of a raw page; no separate
        // flag exists in the table.
        EXPECT_EQ(offsets[2] - offsets[1], kPage);
        EXPECT_TRUE(std::equal(noise.begin(), noise.end(), stored.begin() + offsets[1]));
        EXPECT_LT(offsets[1] - offsets[0], kPage);
        EXPECT_LT(offsets[4] - offsets[3], 1696u);
    }
}

TEST(PageCompressedFile, ExactLZSSFile)
{
    // "abababab" in a new file: header, parameter, one table entry, the
    // five-byte stream.
    Bytes stored = Store(WritableFormats()[0], {0x61, 0x62, 0x61, 0x62, 0x61, 0x62, 0x61, 0x62});
    // The first 14 bytes are the headers, with the content size 8 and the page size 32768 as 00 80
    // 00 00. The table entry is 18, that is 14 plus one entry of 4 bytes. The five stream bytes
    // are fewer than the eight of content, so the page is not kept raw, and the file is 23 bytes
    // long.
    const Bytes expected = {'L', 'Z', 'S', 'S', 8, 0, 0, 0, 0, 0x80, 0, 0, 0xC4, 0,
                            18,  0,   0,   0,   0xB0, 0xD8, 0x9F, 0xFC, 0x80};
    EXPECT_EQ(stored, expected);
}

TEST(PageCompressedFile, ChangingAPageShiftsTheLaterOnes)
{
    for (const Format& format : WritableFormats()) {
        SCOPED_TRACE(format.szName);
        const uint32_t uTable = 12 + format.uCodecHeader;
        // Noise makes all pages raw at first, so page 0 has the most to gain from the zeros
        // written below.
        Bytes content = SampleNoise(100000, 7);
        RCPtr<IBlock> inner = MemBlockOf(Store(format, content));
        // Taken before the file is opened, because the same inner block is then rewritten in
        // place.
        Bytes before = Contents(inner);
        {
            // Page 0 becomes more compressible.
            RCPtr<IBlock> file = format.open(inner);
            Bytes zeros(5000, 0);
            // Bytes 1,000 to 5,999 lie wholly in page 0, so no other page has a reason to be
            // encoded again.
            file->Write(1000, zeros.data(), uint32_t(zeros.size()));
            file->Flush();
        }
        Bytes after = Contents(inner);
        // Page 0 starts right after the table both times, so the drop in entry 1 is exactly what
        // page 0 lost.
        uint32_t uShrink = LE32(before, uTable + 4) - LE32(after, uTable + 4);
        EXPECT_GT(uShrink, 0u);
        // The inner block must also be cut at its end. Without that, stale bytes would count as
        // part of the last page, whose length is taken from the file's size.
        EXPECT_EQ(before.size() - after.size(), uShrink);
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(LE32(before, uTable + 4 * i) - LE32(after, uTable + 4 * i), uShrink);
        // Pages 1 to 3 are the same bytes, moved.
        EXPECT_TRUE(std::equal(before.begin() + LE32(before, uTable + 4), before.end(),
                               after.begin() + LE32(after, uTable + 4)));
    }
}

TEST(PageCompressedFile, Resizing)
{
    for (const Format& format : WritableFormats()) {
        SCOPED_TRACE(format.szName);
        const uint32_t uTable = 12 + format.uCodecHeader;
        Bytes content = SampleText(100000, 8);

        // Shrinking to 40,000 bytes leaves two pages, the second of 7,232.
        RCPtr<IBlock> inner = MemBlockOf(Store(format, content));
        {
            RCPtr<IBlock> file = format.open(inner);
            file->SetSize(40000);
            file->Flush();
        }
        Bytes shrunk = Contents(inner);
        EXPECT_EQ(LE32(shrunk, 4), 40000u);
        // With two entries left instead of four, page 0 moves from offset 30 down to 22. Shrinking
        // therefore has to move the kept pages too, not just cut off the tail.
        EXPECT_EQ(LE32(shrunk, uTable), uTable + 8);
        content.resize(40000);
        EXPECT_EQ(Contents(format.open(inner)), content);

        // Growing adds pages stored at length 0 that read as zeros, also where
        // the old last page grows.
        {
            RCPtr<IBlock> file = format.open(inner);
            // 98,314 bytes: page 1 grows from 7,232 bytes to a full page, and pages 2 and 3 are
            // new, the last of them 10 bytes long.
            file->SetSize(3 * kPage + 10);
            file->Flush();
        }
        Bytes grown = Contents(inner);
        // Entry 2 equal to entry 3 means page 2 takes no bytes, and entry 3 equal to the file's
        // size on the next line says the same of page 3.
        EXPECT_EQ(LE32(grown, uTable + 8), LE32(grown, uTable + 12));
        EXPECT_EQ(LE32(grown, uTable + 12), grown.size());
        content.resize(3 * kPage + 10, 0);
        EXPECT_EQ(Contents(format.open(inner)), content);

        // Written and flushed, the grown pages become real.
        {
            RCPtr<IBlock> file = format.open(inner);
            // Long enough to cover both new pages completely, page 2 and the 10 bytes of page 3.
            Bytes tail = SampleText(kPage + 10, 9);
            file->Write(2 * kPage, tail.data(), uint32_t(tail.size()));
            std::copy(tail.begin(), tail.end(), content.begin() + 2 * kPage);
        }
        Bytes written = Contents(inner);
        EXPECT_GT(LE32(written, uTable + 12) - LE32(written, uTable + 8), 0u);
        EXPECT_EQ(Contents(format.open(inner)), content);

        // Shrinking to nothing leaves a file with no table.
        {
            RCPtr<IBlock> file = format.open(inner);
            file->SetSize(0);
        }
        // Only the 14 bytes of headers remain, the same length as a file that was never written.
        EXPECT_EQ(inner->GetSize(), uTable);
    }
}

// Random reads, writes and resizes against a plain byte model, with reopens.
TEST(PageCompressedFile, RandomAccessMatchesAModel)
{
    for (const Format& format : WritableFormats()) {
        SCOPED_TRACE(format.szName);
        // The seed is fixed, so a failing step number comes up again on the next run.
        std::mt19937 rng(11);
        RCPtr<IBlock> inner = BAS::CreateMemBlock(4096);
        RCPtr<IBlock> file = format.create(inner);
        Bytes model;
        for (int step = 0; step < 300; ++step) {
            // One step in ten resizes, one reopens, four write (2 to 5) and four read (6 to 9).
            // While the model is empty, the reads and writes are skipped.
            uint32_t uOp = rng() % 10;
            if (uOp == 0) {
                uint32_t uSize = rng() % (5 * kPage);
                file->SetSize(uSize);
                // Bytes gained by growing are zero in the model, and the file must agree, even
                // where an earlier, longer size once held other data at that place.
                model.resize(uSize, 0);
            } else if (uOp == 1) {
                // The old file is released before the new one is opened. A single assignment would
                // call open first, over an inner block that still lacks the old file's pending
                // pages.
                file = nullptr;
                file = format.open(inner);
            } else if (!model.empty()) {
                // The offset is below the size, so at least one byte remains. The modulus on the
                // count is then never zero, and offset plus count never passes the end.
                uint32_t uOffset = rng() % model.size();
                // Pieces that straddle page borders more often than not.
                uint32_t uCount = rng() % std::min<uint32_t>(uint32_t(model.size()) - uOffset, 2 * kPage) + 1;
                if (uOp < 6) {
                    Bytes piece = rng() % 2 ? SampleText(uCount, rng()) : SampleNoise(uCount, rng());
                    file->Write(uOffset, piece.data(), uCount);
                    std::copy(piece.begin(), piece.end(), model.begin() + uOffset);
                } else {
                    Bytes piece(uCount);
                    file->Read(uOffset, piece.data(), uCount);
                    ASSERT_TRUE(std::equal(piece.begin(), piece.end(), model.begin() + uOffset))
                        << "step " << step << " read " << uOffset << "+" << uCount;
                }
            }
        }
        // Released so that the final comparison goes through the stored bytes alone.
        file = nullptr;
        EXPECT_EQ(Contents(format.open(inner)), model);
    }
}

TEST(PageCompressedFile, ReadingNeverWrites)
{
    for (const Format& format : WritableFormats()) {
        SCOPED_TRACE(format.szName);
        Bytes stored = Store(format, SampleText(3 * kPage + 77, 12));
        RCPtr<IBlock> inner = MemBlockOf(stored);
        {
            RCPtr<IBlock> file = format.open(inner);
            // The result is dropped on purpose: the call is there to load each page once. The read
            // at 5 that follows has to go back from the last page to page 0.
            Contents(file);
            uint8_t byte;
            file->Read(5, &byte, 1);
            // The end itself is a valid offset for zero bytes, but one byte from there is refused
            // for reads and writes alike.
            file->Read(file->GetSize(), &byte, 0);
            EXPECT_THROW(file->Read(file->GetSize(), &byte, 1), BAS::Exception);
            EXPECT_THROW(file->Write(file->GetSize(), &byte, 1), BAS::Exception);
        }
        // Compared after the file is gone, so a page wrongly marked as changed, for instance by
        // the refused write, would have been written out by now.
        EXPECT_EQ(Contents(inner), stored);
    }
}

TEST(PageCompressedFile, KeepsTheParameterOfTheFile)
{
    Bytes content = SampleText(50000, 13);
    RCPtr<IBlock> inner = MemBlockOf(Store(WritableFormats()[1], content));
    {
        // The opener is given no parameter and must take 0xB3 from the file. Encoding with another
        // one would leave page 1 unreadable to whoever follows the header.
        RCPtr<IBlock> file = BAS::OpenLZSSBlock(inner);
        uint8_t byte = 'Q';
        // Offset 40,000 is in page 1, which must be encoded again.
        file->Write(40000, &byte, 1);
        content[40000] = 'Q';
    }
    Bytes stored = Contents(inner);
    EXPECT_EQ(stored[12], 0xB3);
    // The second page is a stream of the file's parameter.
    uint32_t uStart = LE32(stored, 18);
    // The last page holds 50,000 - 32,768 = 17,232 bytes. Its stream runs to the end of the file,
    // which gives the source length below.
    Bytes page(50000 - kPage);
    uint32_t n = uint32_t(page.size());
    ASSERT_TRUE(BAS::LZSSDecompress(stored.data() + uStart, uint32_t(stored.size() - uStart), page.data(), n, 0xB3));
    EXPECT_TRUE(std::equal(page.begin(), page.end(), content.begin() + kPage));
}

// A "ZLIB" file made with zlib itself, as other tools write them.
Bytes ZlibFile(const std::vector<Bytes>& pages, uint32_t uSize)
{
    std::vector<Bytes> streams;
    for (const Bytes& page : pages) {
        Bytes s(compressBound(uLong(page.size())));
        // Goes in as the room in the buffer and comes back as the stream's length, to which the
        // buffer is then cut.
        uLongf n = s.size();
        EXPECT_EQ(compress2(s.data(), &n, page.data(), uLong(page.size()), -1), Z_OK);
        s.resize(n);
        streams.push_back(s);
    }
    // This format has no codec header, so the table starts at 12. Two pages put the first stream
    // at 20.
    Bytes file(12 + 4 * pages.size());
    std::memcpy(file.data(), "ZLIB", 4);
    PutLE32(file, 4, uSize);
    PutLE32(file, 8, kPage);
    for (size_t i = 0; i < streams.size(); ++i) {
        // The entry is taken before the stream is appended, while the file's size is still the
        // place where that stream will begin.
        PutLE32(file, 12 + 4 * i, uint32_t(file.size()));
        file.insert(file.end(), streams[i].begin(), streams[i].end());
    }
    return file;
}

TEST(ZlibPageFile, ReadsAndRewritesPages)
{
    Bytes zeros(kPage, 0);
    Bytes text = SampleText(5000, 14);
    Bytes file = ZlibFile({zeros, text}, kPage + 5000);
    EXPECT_EQ(LE32(file, 12), 20u);
    // 0x78 0x9C is how a zlib stream with a 32 KB window and default compression begins.
    EXPECT_EQ(file[20], 0x78);
    EXPECT_EQ(file[21], 0x9C);

    RCPtr<IBlock> inner = MemBlockOf(file);
    Bytes content = zeros;
    content.insert(content.end(), text.begin(), text.end());
    {
        RCPtr<IBlock> block = BAS::OpenZlibBlock(inner);
        EXPECT_EQ(Contents(block), content);
        uint8_t byte = 9;
        // Changes page 1 only, after both pages were read; the block must encode it again when it
        // is released.
        block->Write(kPage + 1, &byte, 1);
        content[kPage + 1] = 9;
    }
    EXPECT_EQ(Contents(BAS::OpenZlibBlock(inner)), content);
}

// Each case breaks a good file; opening or reading it must throw
// ExInvalidFormat, never hand out zeros or stray bytes.
TEST(PageCompressedFile, DamagedFilesAreRefused)
{
    const Bytes lzss = Store(WritableFormats()[0], SampleText(2 * kPage + 100, 15));
    const Bytes lzis = Store(WritableFormats()[2], SampleText(2 * kPage + 100, 16));
    // The bytes come in by value, so the good file stays as it is. The 14 suits only formats with
    // a two-byte codec header.
    auto withOffset = [](Bytes b, uint32_t uEntry, uint32_t uValue) {
        PutLE32(b, 14 + 4 * uEntry, uValue);
        return b;
    };
    auto withField = [](Bytes b, size_t at, uint32_t uValue) {
        PutLE32(b, at, uValue);
        return b;
    };
    auto withByte = [](Bytes b, size_t at, uint8_t uValue) {
        b[at] = uValue;
        return b;
    };
    // Page 0 replaced by a valid stream of 100 bytes: it decodes short.
    auto shortPage = [&] {
        Bytes hundred = SampleText(100, 17), stream(200);
        uint32_t n = 200;
        EXPECT_TRUE(BAS::LZSSCompress(hundred.data(), 100, stream.data(), n, 0xC4));
        // Takes the headers and the table, up to where page 0 starts. The short stream and the
        // untouched pages 1 and 2 follow.
        Bytes b(lzss.begin(), lzss.begin() + LE32(lzss, 14));
        b.insert(b.end(), stream.begin(), stream.begin() + n);
        // How many bytes less page 0 now takes. Entries 1 and 2 are lowered by it, so the table
        // stays consistent and the short page is the one thing wrong.
        uint32_t uShift = LE32(lzss, 18) - uint32_t(b.size());
        b.insert(b.end(), lzss.begin() + LE32(lzss, 18), lzss.end());
        PutLE32(b, 18, LE32(lzss, 18) - uShift);
        PutLE32(b, 22, LE32(lzss, 22) - uShift);
        return b;
    }();
    // The last page's stream decodes past the page's raw length.
    Bytes longPage = Store(WritableFormats()[0], SampleText(2 * kPage + 3000, 18));
    // The last page really holds 3,000 bytes, but the header now leaves it only 2,000.
    PutLE32(longPage, 4, 2 * kPage + 2000);
    // A raw page of 32,768 bytes in a file that claims one page of 32,000.
    Bytes rawPages = Store(WritableFormats()[0], SampleNoise(kPage, 19));
    // Both fields change, so the file still has one page and one table entry, and only the stored
    // length of 32,768 exceeds the page.
    PutLE32(rawPages, 4, 32000);
    PutLE32(rawPages, 8, 32000);
    // Header, table and stored lengths stay intact, so this can be noticed only when page 0 is
    // decoded.
    Bytes lzssDamaged = withByte(withByte(lzss, LE32(lzss, 14), 0x00), LE32(lzss, 14) + 1, 0xFF);
    Bytes lzisDamaged = lzis;
    std::fill_n(lzisDamaged.begin() + LE32(lzis, 14), 4, 0xFF);
    Bytes zlibShort = ZlibFile({Bytes(100, 1)}, kPage);
    Bytes zlibAdler = ZlibFile({Bytes(kPage, 2)}, kPage);
    // A zlib stream ends with its Adler-32. Flipping a bit there leaves data that decodes to the
    // right length, and only the checksum tells.
    zlibAdler.back() ^= 0x01;
    const Bytes zlibOk = ZlibFile({Bytes(kPage, 2)}, kPage);

    // The rows run from headers to tables to streams. Three pages put the right first offset at
    // 26, so 30 leaves a gap. A size of 0x7FFFFFFF would need 65,536 entries, a table of 262,144
    // bytes. The cut at 13 bytes falls in the middle of the codec header.
    const struct {
        const char* szName;
        Bytes file;
        std::function<RCPtr<IBlock>(const RCPtr<IBlock>&)> open;
    } cases[] = {
        {"LZIS through the LZSS opener", lzis, BAS::OpenLZSSBlock},
        {"11 bytes", Bytes(lzss.begin(), lzss.begin() + 11), BAS::OpenLZSSBlock},
        {"header without codec header", Bytes(lzss.begin(), lzss.begin() + 13), BAS::OpenLZSSBlock},
        {"page 1 before page 0", withOffset(lzss, 1, LE32(lzss, 14) - 1), BAS::OpenLZSSBlock},
        {"first page not after the table", withOffset(lzss, 0, 30), BAS::OpenLZSSBlock},
        {"offset past the end", withOffset(lzss, 2, uint32_t(lzss.size()) + 1), BAS::OpenLZSSBlock},
        {"table past the end", withField(lzss, 4, 0x7FFFFFFF), BAS::OpenLZSSBlock},
        {"page size 0", withField(lzss, 8, 0), BAS::OpenLZSSBlock},
        {"page size too large for its buffer", withField(lzss, 8, 0xFFFFFFF0), BAS::OpenLZSSBlock},
        {"stored page longer than a page", rawPages, BAS::OpenLZSSBlock},
        {"page decodes short", shortPage, BAS::OpenLZSSBlock},
        {"page decodes long", longPage, BAS::OpenLZSSBlock},
        {"LZSS parameter C6", withByte(lzss, 12, 0xC6), BAS::OpenLZSSBlock},
        {"LZSS parameter D4", withByte(lzss, 12, 0xD4), BAS::OpenLZSSBlock},
        {"LZSS stream copies from before the page", lzssDamaged, BAS::OpenLZSSBlock},
        {"LZIS level 0", withByte(lzis, 12, 0), BAS::OpenLZISBlock},
        {"LZIS level 4", withByte(lzis, 12, 4), BAS::OpenLZISBlock},
        {"LZIS code table damaged", lzisDamaged, BAS::OpenLZISBlock},
        {"ZLIB page decodes short", zlibShort, BAS::OpenZlibBlock},
        {"ZLIB Adler-32 damaged", zlibAdler, BAS::OpenZlibBlock},
        {"ZLIB through the LZIS opener", zlibOk, BAS::OpenLZISBlock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // Opening and reading are both inside, since damage to a header or table can show at once
        // but a bad stream only when its page is loaded.
        EXPECT_THROW(
            {
                RCPtr<IBlock> block = c.open(MemBlockOf(c.file));
                Contents(block);
            },
            ExInvalidFormat);
    }
    // The same file opens with its own codec, so the LZIS opener refused it for its tag and not
    // for its content.
    EXPECT_EQ(Contents(BAS::OpenZlibBlock(MemBlockOf(zlibOk))), Bytes(kPage, 2));
}

TEST(PageCompressedFile, APageThatFailsToLoadLeavesTheOthersReadable)
{
    Bytes content = SampleText(2 * kPage, 20);
    Bytes stored = Store(WritableFormats()[2], content);
    // Page 1's stream loses its last byte, so it no longer decodes.
    stored.pop_back();
    RCPtr<IBlock> file = BAS::OpenLZISBlock(MemBlockOf(stored));
    Bytes piece(100);
    file->Read(0, piece.data(), 100);
    EXPECT_THROW(file->Read(kPage, piece.data(), 100), ExInvalidFormat);
    // Page 0 again, after the failure: whatever the failed load left in a buffer must not be
    // handed out as page 0.
    file->Read(0, piece.data(), 100);
    EXPECT_TRUE(std::equal(piece.begin(), piece.end(), content.begin()));
}

// A file of the codec's tag holding the content raw in one page.
Bytes OnePageFile(const char* szTag, uint32_t uCodecHeader, uint32_t uSize, uint32_t uPageSize, const Bytes& page)
{
    Bytes file(12 + uCodecHeader + 4);
    std::memcpy(file.data(), szTag, 4);
    PutLE32(file, 4, uSize);
    PutLE32(file, 8, uPageSize);
    // The parameter must be one the opener accepts, or the file would be refused for that and the
    // page size never tested. The second byte stays 0.
    if (uCodecHeader)
        file[12] = std::string_view(szTag) == "LZSS" ? 0xC4 : 2;
    // The table's only entry, taken before the page is appended: 18 with a two-byte codec header,
    // 16 without one.
    PutLE32(file, 12 + uCodecHeader, uint32_t(file.size()));
    file.insert(file.end(), page.begin(), page.end());
    return file;
}

#if defined(__SANITIZE_ADDRESS__)
#define VL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested instead of joined to the line above with &&, because a preprocessor without __has_feature
// could not parse the call.
#define VL_UNDER_ASAN 1
#endif
#endif

#ifndef VL_UNDER_ASAN
// Runs the function in a child whose address space may grow by at most
// 256 MB (the sanitizer's shadow memory cannot live in that); answers its
// exit code, or -1 when it did not exit.
int ExitCodeWithLittleMemory(const std::function<int()>& function)
{
    // The limit is set in a child because it would otherwise stay on the test process, where a
    // lowered hard limit cannot normally be raised again.
    const pid_t pid = ::fork();
    if (pid == 0) {
        long lPages = 0;
        if (FILE* pStatm = std::fopen("/proc/self/statm", "r")) {
            // The first field of statm is the size of the whole address space in pages, the same
            // quantity that RLIMIT_AS limits in bytes.
            if (std::fscanf(pStatm, "%ld", &lPages) != 1)
                lPages = 0;
            std::fclose(pStatm);
        }
        // The limit is absolute, so what the child already inherited from the test process is
        // added to the 256 MB.
        const rlim_t uLimit = rlim_t(lPages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
        const rlimit limit{uLimit, uLimit};
        // Code 100 is none of the test's outcomes, so a failed setup cannot pass for a result. The
        // child leaves through _exit, which skips the exit handlers and the output buffers copied
        // from the parent.
        if (lPages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(100);
        ::_exit(function());
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    // A child killed by a signal gives -1, which also matches no outcome.
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}
#endif

// A header may claim pages of 2 GB: a small file is read with buffers of its
// content's size, and one that no writer makes and that cannot hold such a
// page is refused before anything is allocated for it.
TEST(PageCompressedFile, HugePageSizesCostOnlyWhatTheFileHolds)
{
    const Bytes ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    constexpr uint32_t kHuge = 0x80000000;
    // The values double as the child's exit codes, so they have to stay small and distinct.
    enum Outcome { kRead = 0, kRefused = 1, kWrongBytes = 2, kOtherFailure = 3 };
    // In the first two rows the content is ten bytes, so the ten stored bytes are a raw page. The
    // ZLIB row stores the same bytes and is refused, as they do not begin a zlib stream. The last
    // three claim a page far larger than ten stored bytes can decode to.
    const struct {
        const char* szName;
        Bytes file;
        std::function<RCPtr<IBlock>(const RCPtr<IBlock>&)> open;
        Outcome expected;
    } cases[] = {
        {"LZSS", OnePageFile("LZSS", 2, 10, kHuge, ten), BAS::OpenLZSSBlock, kRead},
        {"LZIS", OnePageFile("LZIS", 2, 10, kHuge, ten), BAS::OpenLZISBlock, kRead},
        {"ZLIB", OnePageFile("ZLIB", 0, 10, kHuge, ten), BAS::OpenZlibBlock, kRefused},
        {"LZSS page of 2 GB", OnePageFile("LZSS", 2, kHuge, kHuge, ten), BAS::OpenLZSSBlock, kRefused},
        {"LZIS page of 2 GB", OnePageFile("LZIS", 2, kHuge - 1, kHuge, ten), BAS::OpenLZISBlock, kRefused},
        {"LZSS page of 64 KB", OnePageFile("LZSS", 2, 65536, 65536, ten), BAS::OpenLZSSBlock, kRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // Nothing may be thrown out of this, as it also runs in the child. Running out of memory
        // ends as kOtherFailure and so is not mistaken for a refusal.
        auto readAll = [&] {
            try {
                RCPtr<IBlock> block = c.open(MemBlockOf(c.file));
                return Contents(block) == ten ? kRead : kWrongBytes;
            } catch (const ExInvalidFormat&) {
                return kRefused;
            } catch (...) {
                return kOtherFailure;
            }
        };
        EXPECT_EQ(readAll(), c.expected);
#ifndef VL_UNDER_ASAN
        // The same read with little memory: a buffer of the claimed 2 GB could not be had under
        // the limit, so the expected outcome shows that none was asked for.
        EXPECT_EQ(ExitCodeWithLittleMemory(readAll), c.expected);
#endif
    }
}

TEST(PageCompressedFile, CreationRefusesInvalidSettings)
{
    // Three bytes that are no page file, so any header written before the settings were checked
    // would show at the end.
    RCPtr<IBlock> inner = MemBlockOf({1, 2, 3});
    EXPECT_THROW(BAS::CreateLZSSBlock(inner, kPage, 0xC6), ExInvalidFormat);
    EXPECT_THROW(BAS::CreateLZSSBlock(inner, 0, 0xC4), ExInvalidFormat);
    EXPECT_THROW(BAS::CreateLZISBlock(inner, kPage, 0), ExInvalidFormat);
    EXPECT_THROW(BAS::CreateLZISBlock(inner, kPage, 4), ExInvalidFormat);
    // The inner block is left as it was.
    EXPECT_EQ(Contents(inner), (Bytes{1, 2, 3}));
}

} // namespace
