// The decompressing file system at the top of the global chain, over the
// mount table and the disk: compressed files read as their content, raw and
// writing opens see the stored bytes.
#include <zlib.h>

#include <cstring>

#include "BAS/Files/blkLZIS.h"
#include "BAS/Files/blkLZSS.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/blkZLIB.h"
#include "BAS/Files/fsBlockDecompress.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "tests/BAS/TempFolder.h"

using namespace BAS;

namespace {

// 40,000 + 20 + 3,000 = 43,020 bytes. With pages of 32,768 this takes two, and the readable lines
// fall in the second; with the 65,536 of ZlibPacked it takes one.
const std::string kContent = std::string(40000, 'x') + "[Options]\nVolume=80\n" + std::string(3000, 'y');

// A page file of kContent made by the codec's create factory, as stored bytes.
std::string Packed(RCPtr<IBlock> (*create)(const RCPtr<IBlock>&))
{
    RCPtr<IBlock> pInner = CreateMemBlock(4096);
    {
        // The inner scope releases the file before the stored bytes are read, so its pending pages
        // are in the block by then.
        RCPtr<IBlock> pFile = create(pInner);
        pFile->SetSize(uint32_t(kContent.size()));
        pFile->Write(0, kContent.data(), uint32_t(kContent.size()));
    }
    return BlockText(pInner);
}

// Fixes the page size and parameter so that the factory fits the plain function pointer Packed
// takes.
RCPtr<IBlock> NewLZSS(const RCPtr<IBlock>& p) { return CreateLZSSBlock(p, 32768, 0xC4); }
RCPtr<IBlock> NewLZIS(const RCPtr<IBlock>& p) { return CreateLZISBlock(p, 32768, 2); }

// "ZLIB" files are made by other tools; one page holds all of kContent.
std::string ZlibPacked()
{
    std::string stream(compressBound(uLong(kContent.size())), '\0');
    uLongf n = stream.size();
    compress2(reinterpret_cast<Bytef*>(stream.data()), &n, reinterpret_cast<const Bytef*>(kContent.data()),
              uLong(kContent.size()), -1);
    stream.resize(n);
    std::string file = "ZLIB";
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file.push_back(char(v >> (8 * i)));
    };
    le32(uint32_t(kContent.size()));
    le32(65536);
    // The single table entry: 12 bytes of header and 4 of table put the stream at 16.
    le32(16);
    return file + stream;
}

RCPtr<IBlock> ReplacementFactory(const RCPtr<IBlock>&)
{
    // Static, so the array still exists when the returned block is read. The size of 8 leaves out
    // the terminating zero.
    static char szText[] = "replaced";
    return CreateStaticMemBlock(szText, 8);
}

class DecompressFS : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        // Built from the bottom up: the disk is mounted in the table, the table is wrapped, and
        // the codecs are registered before the chain becomes global.
        m_pTable = CreateDispatchFS();
        m_pTable->Mount(CreateWinFS(), "");
        m_pFS = CreateBlockDecompressFS(m_pTable);
        RegisterPageCodecs(*m_pFS);
        SetGlobalFS(m_pFS);
    }

    void TearDown() override
    {
        // The global reference goes first, then the chain from the top down, and the folder last,
        // when nothing here uses it any more.
        ShutdownGlobalFS();
        m_pFS.Reset();
        m_pTable.Reset();
        TempFolder::TearDown();
    }

    RCPtr<IDispatchFS> m_pTable;
    RCPtr<IBlockDecompressFS> m_pFS;
};

TEST_F(DecompressFS, CompressedFilesReadAsTheirContent)
{
    const struct {
        const char* szName;
        std::string stored;
    } files[] = {{"a.lzss", Packed(NewLZSS)}, {"b.lzis", Packed(NewLZIS)}, {"c.zlib", ZlibPacked()}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.szName);
        MakeFile(f.szName, f.stored);
        // This mode differs from the raw 0x51 below only in the bit 0x40.
        EXPECT_EQ(BlockText(FSOpen(f.szName, 0x11)), kContent);
        EXPECT_EQ(m_pFS->GetFileSize(f.szName), kContent.size());
        // Raw and writing opens see what is stored.
        EXPECT_EQ(BlockText(FSOpen(f.szName, 0x51)), f.stored);
        EXPECT_EQ(BlockText(FSOpen(f.szName, 0x03)), f.stored);
        // Has to stay last, because this open leaves the file empty.
        EXPECT_EQ(FSOpen(f.szName, 0x0E)->GetSize(), 0u);
    }
}

TEST_F(DecompressFS, PlainFilesStayPlain)
{
    // One byte shorter than a tag, so looking for one must cope with a file that ends early.
    MakeFile("short", "LZS");
    MakeFile("plain.ini", "[Game]\nWorld=Demo\n");
    EXPECT_EQ(BlockText(FSOpen("short", 0x11)), "LZS");
    EXPECT_EQ(BlockText(FSOpen("plain.ini", 0x11)), "[Game]\nWorld=Demo\n");
    EXPECT_EQ(m_pFS->GetFileSize("plain.ini"), 18u);
    EXPECT_EQ(m_pFS->GetWrappedFS().Get(), m_pTable.Get());
}

TEST_F(DecompressFS, WrittenThroughTheChainReadsBack)
{
    {
        // The inner open is a writing one and passes bytes through untouched, so the compression
        // happens only in the block created here.
        RCPtr<IBlock> pFile = CreateLZSSBlock(FSOpen("user.ini", 0x0F), 32768, 0xC4);
        pFile->SetSize(uint32_t(kContent.size()));
        pFile->Write(0, kContent.data(), uint32_t(kContent.size()));
    }
    EXPECT_EQ(ReadHostFile("user.ini").substr(0, 4), "LZSS");
    // Less than 10,755 bytes, which rules out pages that were stored raw.
    EXPECT_LT(ReadHostFile("user.ini").size(), kContent.size() / 4);
    EXPECT_EQ(BlockText(FSOpen("user.ini", 0x11)), kContent);
}

TEST_F(DecompressFS, DamagedFileFailsButReadsRaw)
{
    std::string damaged = ZlibPacked();
    // Changes the low byte of the only table entry, so page 0 seems to start at 99 and not at 16.
    damaged[12] = 99; // the page table no longer points past itself
    MakeFile("bad.zlib", damaged);
    EXPECT_THROW(FSOpen("bad.zlib", 0x11), CPageCompressBlock::ExInvalidFormat);
    // The content's size comes from the header, yet a damaged table must make this fail too, not
    // answer a size that cannot be read.
    EXPECT_THROW(m_pFS->GetFileSize("bad.zlib"), CPageCompressBlock::ExInvalidFormat);
    EXPECT_EQ(BlockText(FSOpen("bad.zlib", 0x51)), damaged);
}

TEST_F(DecompressFS, RegisteringATagAgainReplacesItsFactory)
{
    MakeFile("a.lzss", Packed(NewLZSS));
    m_pFS->RegisterCodec(kTagLZSS, ReplacementFactory);
    EXPECT_EQ(BlockText(FSOpen("a.lzss", 0x11)), "replaced");
    // Registering the real opener again brings the content back, so the stored file was never
    // touched.
    m_pFS->RegisterCodec(kTagLZSS, OpenLZSSBlock);
    EXPECT_EQ(BlockText(FSOpen("a.lzss", 0x11)), kContent);
}

TEST_F(DecompressFS, WithoutCodecsSizesAreStored)
{
    std::string stored = Packed(NewLZIS);
    MakeFile("b.lzis", stored);
    // A second file system over the same table, without RegisterPageCodecs. The codecs of m_pFS
    // must not reach it, so even the mode 0x11 shows stored bytes.
    RCPtr<IBlockDecompressFS> pBare = CreateBlockDecompressFS(m_pTable);
    EXPECT_EQ(pBare->GetFileSize("b.lzis"), stored.size());
    EXPECT_EQ(BlockText(pBare->Open("b.lzis", 0x11)), stored);
}

} // namespace
