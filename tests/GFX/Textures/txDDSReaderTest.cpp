// DDS headers, their cache, and levels streamed into textures on the
// recording device through a file reader the test completes by hand, and
// through the engine's own readers over a temporary folder.
#include "GFX/Textures/txDDSReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "GFX/Textures/txDtmVars.h"
#include "Platform/D3DX/DDSWrite.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/GFX/DDSBytes.h"
#include "tests/Platform/D3D9/DeviceFixture.h"
#include "tests/TOK/LogCapture.h"

using namespace GFX;
using DDSTest::FileBytes;
using DDSTest::Header;
using DDSTest::HeaderBytes;

namespace {

// A uFourCC of 0 in a case leaves the code that belongs to uFormat. X8R8G8B8 is reported as
// A8R8G8B8, and a compressed header with an unlisted code such as ATI2 parses but gives format 0,
// so success alone does not mean that the format is usable.
TEST(DDSHeader, TheFormatFollowsThePixelFormatFlags)
{
    struct Case {
        uint32_t uFormat;
        uint32_t uFourCC;
        uint32_t uExpected;
    };
    const Case cases[] = {
        {D3DFMT_DXT1, 0, D3DFMT_DXT1},         {D3DFMT_DXT3, 0, D3DFMT_DXT3},
        {D3DFMT_DXT5, 0, D3DFMT_DXT5},         {D3DFMT_DXT1, MakeFourCC('A', 'T', 'I', '2'), 0},
        {D3DFMT_A4R4G4B4, 0, D3DFMT_A4R4G4B4}, {D3DFMT_R8G8B8, 0, D3DFMT_R8G8B8},
        {D3DFMT_A8R8G8B8, 0, D3DFMT_A8R8G8B8}, {D3DFMT_X8R8G8B8, 0, D3DFMT_A8R8G8B8},
    };
    for (const Case& c : cases) {
        Header h;
        h.uFormat = c.uFormat;
        h.uFourCC = c.uFourCC;
        DDSHeaderInfo info;
        ASSERT_TRUE(ParseDDSHeader(HeaderBytes(h).data(), info));
        EXPECT_EQ(info.format, c.uExpected) << std::hex << c.uFormat;
    }
    std::vector<uint8_t> bytes = HeaderBytes({});
    // Bytes 80 and 88 of a DDS file hold the pixel format's flags and its RGB bit count. With no
    // flag set, or with the RGB flag and 8 bits, parsing still succeeds and the format is 0.
    DDSTest::PutWord(bytes, 80, 0);
    DDSHeaderInfo info;
    ASSERT_TRUE(ParseDDSHeader(bytes.data(), info));
    EXPECT_EQ(info.format, 0u) << "neither FourCC nor RGB";
    DDSTest::PutWord(bytes, 80, 0x40);
    DDSTest::PutWord(bytes, 88, 8);
    ASSERT_TRUE(ParseDDSHeader(bytes.data(), info));
    EXPECT_EQ(info.format, 0u) << "an RGB count of 8";
}

// ParseDDSHeader wants the magic and a header size of 124; ReadDDSHeaderFields and AddHeader look
// at the magic only. A header that claims a size of 100 is therefore refused by the first and
// accepted by the other two.
TEST(DDSHeader, ParsingNeedsMagicAndSizeTheAsyncPathOnlyTheMagic)
{
    Header h;
    h.uHeaderSize = 100;
    DDSHeaderInfo info;
    EXPECT_FALSE(ParseDDSHeader(HeaderBytes(h).data(), info));
    EXPECT_TRUE(ReadDDSHeaderFields(HeaderBytes(h).data(), info));
    EXPECT_EQ(info.width, 256u);
    EXPECT_EQ(info.mipMapCount, 9u);
    std::vector<uint8_t> bytes = HeaderBytes({});
    // Spoils the last byte of the magic, which all three must reject.
    bytes[3] = 'X';
    EXPECT_FALSE(ParseDDSHeader(bytes.data(), info));
    EXPECT_FALSE(ReadDDSHeaderFields(bytes.data(), info));
    CDDSHeaderManager cache;
    EXPECT_EQ(cache.AddHeader("bad.dds", bytes.data()), nullptr);
    EXPECT_NE(cache.AddHeader("short.dds", HeaderBytes(h).data()), nullptr);
}

TEST(DDSHeader, NormalisationFillsWhatPowersOfTwoAllow)
{
    struct Case {
        uint32_t uFormat, uWidth, uHeight, uFlags, uPitch;
        bool bMipFlag;
        uint32_t uSize, uLevels;
        bool bUsable;
    };
    // A missing size is worked out only for power-of-two sides and where the pitch flag suits the
    // format. DXT1 at 256 x 256 has 64 * 64 blocks of 8 bytes = 32768; DXT5 at 256 x 128 has 64 *
    // 32 blocks of 16 = 32768; A8R8G8B8 with the pitch flag gets 64 * 4 = 256. A size already
    // present is kept unchecked, as 77 shows.
    const Case cases[] = {
        {D3DFMT_DXT1, 256, 256, 0, 0, true, 32768, 9, true},
        {D3DFMT_DXT5, 256, 128, 0, 0, true, 32768, 9, true},
        {D3DFMT_DXT3, 64, 64, kDDSFlagPitch, 0, true, 0, 9, false},
        {D3DFMT_A8R8G8B8, 64, 64, kDDSFlagPitch, 0, true, 256, 9, true},
        {D3DFMT_A8R8G8B8, 64, 64, 0, 0, true, 0, 9, false},
        {D3DFMT_DXT1, 100, 100, 0, 0, true, 0, 9, false},
        {D3DFMT_DXT1, 256, 256, 0, 77, true, 77, 9, true},
        {D3DFMT_DXT1, 256, 256, 0, 0, false, 32768, 1, true},
    };
    for (const Case& c : cases) {
        DDSHeaderInfo info;
        info.format = c.uFormat;
        info.width = c.uWidth;
        info.height = c.uHeight;
        // The level count is believed only with this flag: the last case stores 9 without it and
        // comes out as 1.
        info.flags = c.uFlags | (c.bMipFlag ? kDDSFlagMipMapCount : 0);
        info.pitchOrLinearSize = c.uPitch;
        info.mipMapCount = 9;
        EXPECT_EQ(NormaliseDDSHeader(info), c.bUsable) << std::hex << c.uFormat << std::dec << " " << c.uWidth;
        EXPECT_EQ(info.pitchOrLinearSize, c.uSize) << std::hex << c.uFormat << std::dec << " " << c.uWidth;
        EXPECT_EQ(info.mipMapCount, c.uLevels);
    }
}

TEST(DDSHeader, FilesOurWriterMakesGiveTheLevelSizesTheStreamerReads)
{
    for (const D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5, D3DFMT_A8R8G8B8}) {
        // 64 x 64 halves down to 1 x 1 in seven levels, the count expected below from a chain
        // asked for with 0.
        Platform::D3DX::RgbaLevel top{64, 64, std::vector<uint8_t>(64 * 64 * 4, 200)};
        std::vector<uint8_t> file;
        ASSERT_TRUE(Platform::D3DX::WriteDDS(format, Platform::D3DX::MipChain(top, 0), file));
        DDSHeaderInfo info;
        ASSERT_TRUE(ParseDDSHeader(file.data(), info));
        EXPECT_EQ(info.format, uint32_t(format));
        ASSERT_TRUE(NormaliseDDSHeader(info));
        EXPECT_EQ(info.mipMapCount, 7u);
        // With the pitch flag the field is the bytes of one row, otherwise those of the whole top
        // level. The files are square, so width stands for the number of rows: 256 * 64 = 16384
        // for A8R8G8B8, against 16 * 16 * 8 = 2048 given directly for DXT1.
        const uint64_t uTop = (info.flags & kDDSFlagPitch) ? uint64_t(info.pitchOrLinearSize) * info.width
                                                           : info.pitchOrLinearSize;
        EXPECT_EQ(uTop, DDSLevelBytes(format, 64)) << std::hex << uint32_t(format);
    }
}

// A temporary folder as the global file system.
class DDSFolder : public DiskFolderFS {
protected:
    static void WriteFile(const std::string& strPath, const std::vector<uint8_t>& bytes)
    {
        MakeFile(strPath, std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(DDSFolder, TheHeaderCacheReadsAFileOnceAndNotWhileSyncReadsAreOff)
{
    WriteFile("a.dds", FileBytes({}));
    Header odd;
    odd.uHeaderSize = 12;
    WriteFile("odd.dds", FileBytes(odd));
    CDDSHeaderManager cache;
    // The switch is global, so it is turned back on at once. The refused request leaves nothing in
    // the cache: the same name is read normally afterwards.
    g_bAllowSyncHeaderReads = false;
    EXPECT_EQ(cache.GetHeader("a.dds"), nullptr);
    g_bAllowSyncHeaderReads = true;
    DDSHeaderInfo* pHeader = cache.GetHeader("a.dds");
    ASSERT_NE(pHeader, nullptr);
    EXPECT_EQ(pHeader->format, uint32_t(D3DFMT_DXT1));
    // With the file gone, only the cache can give this answer, and it must be the same pointer.
    std::filesystem::remove("a.dds");
    EXPECT_EQ(cache.GetHeader("a.dds"), pHeader) << "cached";
    EXPECT_EQ(cache.GetHeader("odd.dds"), nullptr) << "a synchronous read needs the size 124";
    EXPECT_EQ(cache.GetHeader("missing.dds"), nullptr);
    // 20 bytes are fewer than the 128 of magic and header, so a short file has to be refused.
    WriteFile("tiny.dds", std::vector<uint8_t>(20, 'D'));
    EXPECT_EQ(cache.GetHeader("tiny.dds"), nullptr);
}

// Reads the test completes: each lands its bytes from the files given, or
// fails, when the test says so; a final status is answered once.
class FakeFileReader : public BAS::IAsyncReader {
public:
    struct Read {
        std::string strPath;
        uint32_t uOffset = 0, uSize = 0;
        uint8_t* pBuffer = nullptr;
        int32_t iStatus = BAS::kReadPending;
        bool bCollected = false, bCancelled = false;
    };

    // 0 is the answer for a refused read, which is why ids start at 1. The buffer pointer is kept
    // and written to later in Finish, so the caller must keep that memory in place until the read
    // ends or is cancelled.
    uint32_t Request(const char* szPath, uint32_t uOffset, uint32_t uSize, uint8_t* pBuffer) override
    {
        if (bRefuse) return 0;
        reads[uNext] = {szPath, uOffset, uSize, pBuffer};
        order.push_back(uNext);
        return uNext++;
    }
    // A final status is handed out once; after that, and after a cancel, the id is unknown. The
    // code under test must therefore remember which of its reads have ended.
    int32_t GetStatus(uint32_t uId) override
    {
        auto it = reads.find(uId);
        if (it == reads.end() || it->second.bCollected || it->second.bCancelled) return BAS::kReadUnknown;
        if (it->second.iStatus != BAS::kReadPending) it->second.bCollected = true;
        return it->second.iStatus;
    }
    // The entry stays in the map so that tests can see which reads were cancelled.
    void Cancel(uint32_t uId) override
    {
        if (auto it = reads.find(uId); it != reads.end()) it->second.bCancelled = true;
    }
    // Failing here means that data can reach the code under test only through Request.
    int32_t ReadNow(const char*, uint32_t, uint32_t, uint8_t*) override { return BAS::kReadFailed; }

    void Finish(uint32_t uId, int32_t iStatus = BAS::kReadDone)
    {
        Read& read = reads.at(uId);
        // The path must be in files even when the test wants a failure, since at() throws for a
        // missing key.
        const std::vector<uint8_t>& file = files.at(read.strPath);
        // The sum is made in 64 bits so that a large offset cannot wrap round and pass. A read
        // reaching past the end of the file copies nothing and turns into a failure.
        if (iStatus == BAS::kReadDone && read.uOffset + uint64_t(read.uSize) <= file.size())
            std::memcpy(read.pBuffer, file.data() + read.uOffset, read.uSize);
        else
            iStatus = BAS::kReadFailed;
        read.iStatus = iStatus;
    }
    void FinishAll()
    {
        // Cancelled reads are skipped because their buffers may no longer be there. Finish changes
        // an entry but not the map's layout, so it can be called inside the loop.
        for (auto& [uId, read] : reads)
            if (read.iStatus == BAS::kReadPending && !read.bCancelled) Finish(uId);
    }
    // The reads issued since the last call, in order.
    std::vector<Read> TakeIssued()
    {
        std::vector<Read> issued;
        // Copies are returned, so their status is that of the moment of the call and does not
        // follow later changes.
        for (uint32_t uId : order) issued.push_back(reads.at(uId));
        order.clear();
        return issued;
    }

    std::map<std::string, std::vector<uint8_t>> files;
    std::map<uint32_t, Read> reads;
    std::vector<uint32_t> order;
    // The latest read is uNext - 1; after a request that issued nine levels, the first of them is
    // uNext - 9. Tests use this to pick out single reads.
    uint32_t uNext = 1;
    bool bRefuse = false;
};

class DDSStreaming : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pD3D = Platform::D3D9::CreateRecordingDirect3D();
        D3DPRESENT_PARAMETERS params = DeviceTest::WindowedParams(64, 64);
        IDirect3DDevice9* pDevice = nullptr;
        ASSERT_EQ(m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                       &pDevice),
                  D3D_OK);
        m_pDevice = static_cast<Platform::D3D9::CDevice9*>(pDevice);
        auto pFiles = std::make_unique<FakeFileReader>();
        // The reader under test takes ownership of the fake, so this raw pointer is good only
        // until m_pReader is reset.
        m_pFiles = pFiles.get();
        m_pReader = std::make_unique<CAsyncDDSReader>(std::move(pFiles), m_pDevice);
    }
    // The order matters: the reader goes first because it holds staging textures, then the
    // targets, then the device, and only then can the leak check expect nothing to remain. Device
    // messages become test failures, so each test also checks for wrong Direct3D calls.
    void TearDown() override
    {
        m_pReader.reset();
        for (IDirect3DTexture9* pTexture : m_targets) pTexture->Release();
        g_varDtmUseManagedPool.Set(0);
        // SetUp may have stopped before a device was made.
        if (m_pDevice) {
            for (const std::string& strMessage : m_pDevice->Messages()) ADD_FAILURE() << "device: " << strMessage;
            m_pDevice->Release();
        }
        EXPECT_TRUE(m_pD3D->Leaks().empty());
        m_pD3D->Release();
    }

    // A height of 0 means square, and a level count of 0 asks Direct3D for the full chain, nine
    // levels for 256. The fixture owns the texture and releases it in TearDown, so tests do not.
    IDirect3DTexture9* Target(uint32_t uSide, D3DFORMAT format = D3DFMT_DXT1, D3DPOOL pool = D3DPOOL_DEFAULT,
                              uint32_t uHeight = 0)
    {
        IDirect3DTexture9* pTexture = nullptr;
        EXPECT_EQ(m_pDevice->CreateTexture(uSide, uHeight ? uHeight : uSide, 0, 0, format, pool, &pTexture, nullptr),
                  D3D_OK);
        m_targets.push_back(pTexture);
        return pTexture;
    }

    // A file the reader knows the header of.
    void Known(const std::string& strFile, const Header& h)
    {
        m_pFiles->files[strFile] = FileBytes(h);
        // With the header already cached, RequestTexture issues the level reads at once, with no
        // header read before them. Tests that reuse a file name count on the newer header taking
        // over.
        ASSERT_NE(m_pReader->GetHeaderCache().AddHeader(strFile, m_pFiles->files[strFile].data()), nullptr);
    }

    // Target level i holds file level i + uSkipped.
    void ExpectLevels(IDirect3DTexture9* pTarget, uint32_t uFormat, uint32_t uSkipped)
    {
        for (uint32_t uLevel = 0; uLevel < pTarget->GetLevelCount(); ++uLevel) {
            D3DSURFACE_DESC desc;
            pTarget->GetLevelDesc(uLevel, &desc);
            IDirect3DSurface9* pSurface = nullptr;
            ASSERT_EQ(pTarget->GetSurfaceLevel(uLevel, &pSurface), D3D_OK);
            const std::vector<uint8_t> bytes = m_pDevice->ReadSurface(pSurface);
            pSurface->Release();
            // Width alone gives the size because the streamer accepts square textures only.
            const uint64_t uSize = DDSLevelBytes(uFormat, desc.Width);
            ASSERT_GE(bytes.size(), uSize);
            for (size_t i = 0; i < uSize; ++i)
                ASSERT_EQ(bytes[i], DDSTest::PatternByte(uLevel + uSkipped, i)) << "level " << uLevel << " byte " << i;
        }
    }

    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    Platform::D3D9::CDevice9* m_pDevice = nullptr;
    FakeFileReader* m_pFiles = nullptr;
    std::unique_ptr<CAsyncDDSReader> m_pReader;
    std::vector<IDirect3DTexture9*> m_targets;
    LogCapture m_log;
};

TEST_F(DDSStreaming, AHeaderReadFirstThenEveryLevelWhereItLies)
{
    m_pFiles->files["a.dds"] = FileBytes({});
    IDirect3DTexture9* pTarget = Target(256);
    // The header of a.dds is not cached, so the request starts with a single read of 128 bytes: 4
    // of magic and 124 of header.
    const int32_t iRequest = m_pReader->RequestTexture("a.dds", pTarget);
    ASSERT_GE(iRequest, 0);
    std::vector<FakeFileReader::Read> issued = m_pFiles->TakeIssued();
    ASSERT_EQ(issued.size(), 1u);
    EXPECT_EQ(issued[0].uOffset, 0u);
    EXPECT_EQ(issued[0].uSize, 128u);
    EXPECT_EQ(m_pReader->Poll(iRequest), kDDSLoading);
    m_pFiles->FinishAll();
    // Poll drives the work: the call that finds the header complete issues the level reads and
    // still reports loading.
    EXPECT_EQ(m_pReader->Poll(iRequest), kDDSLoading);
    issued = m_pFiles->TakeIssued();
    // Each level has a quarter of the blocks before it, from 64 * 64 * 8 = 32768 down to one block
    // of 8 bytes. The 4, 2 and 1 texel levels each still take a whole block, hence three times 8.
    // The levels lie one after another behind the header.
    const uint32_t sizes[] = {32768, 8192, 2048, 512, 128, 32, 8, 8, 8};
    ASSERT_EQ(issued.size(), std::size(sizes));
    uint32_t uOffset = 128;
    for (size_t i = 0; i < issued.size(); ++i) {
        EXPECT_EQ(issued[i].uSize, sizes[i]) << i;
        EXPECT_EQ(issued[i].uOffset, uOffset) << i;
        uOffset += sizes[i];
    }
    // The smallest level lands first.
    m_pFiles->Finish(m_pFiles->uNext - 1);
    // One finished level is not enough; the request is done when all nine are in.
    EXPECT_EQ(m_pReader->Poll(iRequest), kDDSLoading);
    m_pFiles->FinishAll();
    EXPECT_EQ(m_pReader->Poll(iRequest), kDDSDone);
    ExpectLevels(pTarget, D3DFMT_DXT1, 0);
    EXPECT_EQ(m_pReader->Poll(iRequest), kDDSUnknown) << "a finished request is gone";
    EXPECT_EQ(m_pReader->Poll(12345), kDDSUnknown);
    EXPECT_NE(m_pReader->GetHeaderCache().GetHeader("a.dds"), nullptr) << "the header stays cached";
}

// The 1024 and 512 levels do not fit a 256 target, which leaves 9 of the 11 to read. DXT5 takes
// one byte per texel, so the first read starts at 128 + 1048576 + 262144 = 1310848. ExpectLevels
// gets 2 because target level 0 is file level 2.
TEST_F(DDSStreaming, LevelsLargerThanTheTargetAreSkippedTheOffsetStillAdvances)
{
    Header h;
    h.uFormat = D3DFMT_DXT5;
    h.uWidth = h.uHeight = 1024;
    h.uLevels = 11;
    Known("big.dds", h);
    IDirect3DTexture9* pTarget = Target(256, D3DFMT_DXT5);
    const int32_t iRequest = m_pReader->RequestTexture("big.dds", pTarget);
    ASSERT_GE(iRequest, 0);
    const std::vector<FakeFileReader::Read> issued = m_pFiles->TakeIssued();
    ASSERT_EQ(issued.size(), 9u);
    EXPECT_EQ(issued[0].uOffset, 128u + 1024 * 1024 + 512 * 512);
    EXPECT_EQ(issued[0].uSize, 256u * 256);
    m_pFiles->FinishAll();
    EXPECT_EQ(m_pReader->Poll(iRequest), kDDSDone);
    ExpectLevels(pTarget, D3DFMT_DXT5, 2);
}

TEST_F(DDSStreaming, MismatchedFilesAndTargetsAreRefused)
{
    struct Case {
        const char* szWhat;
        Header header;
        uint32_t uTargetWidth, uTargetHeight;
        D3DFORMAT targetFormat;
        bool bDebugLine;
    };
    Header wide;
    wide.uHeight = 128;
    // A 256 x 256 DXT1 level has 32768 bytes, so a stated linear size of 1000 cannot be right.
    Header badPitch;
    badPitch.uPitch = 1000;
    // 512 bytes is one row of 64 DXT1 blocks. Multiplied by the side of 256, as a pitch is in the
    // writer test above, it gives 131072 and not the level's 32768.
    Header pitchRows;
    pitchRows.uFlags = kDDSFlagPitch;
    pitchRows.uPitch = 64 * 8;
    Header foreign;
    foreign.uFourCC = MakeFourCC('A', 'T', 'I', '2');
    const Case cases[] = {
        {"a file that is not square", wide, 256, 256, D3DFMT_DXT1, false},
        {"a target of another format", {}, 256, 256, D3DFMT_DXT5, false},
        {"a target that is not square", {}, 256, 128, D3DFMT_DXT1, false},
        {"a linear size the level cannot hold", badPitch, 256, 256, D3DFMT_DXT1, true},
        {"a pitch the level cannot hold", pitchRows, 256, 256, D3DFMT_DXT1, true},
        {"a FourCC of no known format", foreign, 256, 256, D3DFMT_DXT1, false},
    };
    for (const Case& c : cases) {
        Known("x.dds", c.header);
        IDirect3DTexture9* pTarget = Target(c.uTargetWidth, c.targetFormat, D3DPOOL_DEFAULT, c.uTargetHeight);
        EXPECT_EQ(m_pReader->RequestTexture("x.dds", pTarget), -1) << c.szWhat;
        // A refusal must come before any read is queued, since the caller gets no id with which to
        // cancel one.
        EXPECT_TRUE(m_pFiles->TakeIssued().empty()) << c.szWhat;
        // Only the two size mismatches are logged; the other refusals are silent.
        EXPECT_EQ(m_log.Take("x.dds").size(), c.bDebugLine ? 1u : 0u) << c.szWhat;
    }
    // Found out when the header arrives.
    m_pFiles->files["late.dds"] = FileBytes(wide);
    // With no header known, the request cannot be judged yet and is accepted. The same mismatch
    // then shows up in Poll, which must also close the request.
    const int32_t iRequest = m_pReader->RequestTexture("late.dds", Target(256));
    ASSERT_GE(iRequest, 0);
    m_pFiles->FinishAll();
    EXPECT_EQ(m_pReader->Poll(iRequest), kDDSFailed);
    EXPECT_EQ(m_pReader->GetOpenRequestCount(), 0u);
}

TEST_F(DDSStreaming, AFailedReadFailsTheRequestAnAbortedOneAbortsIt)
{
    Known("a.dds", {});
    // kReadUnknown stands for a read cancelled behind the streamer's back. The fourth of nine
    // reads ends badly in each round, the first is completed and the others are still pending when
    // Poll runs.
    for (int32_t iEnd : {BAS::kReadFailed, BAS::kReadUnknown}) {
        const int32_t iRequest = m_pReader->RequestTexture("a.dds", Target(256));
        const std::vector<FakeFileReader::Read> issued = m_pFiles->TakeIssued();
        ASSERT_EQ(issued.size(), 9u);
        const uint32_t uFirst = m_pFiles->uNext - 9;
        if (iEnd == BAS::kReadFailed)
            m_pFiles->Finish(uFirst + 3, BAS::kReadFailed);
        else
            m_pFiles->Cancel(uFirst + 3);
        m_pFiles->Finish(uFirst);
        EXPECT_EQ(m_pReader->Poll(iRequest), iEnd == BAS::kReadFailed ? kDDSFailed : kDDSUnknown);
        // The last read must be cancelled with the request, or it could later write into a staging
        // texture that is already serving another one.
        EXPECT_TRUE(m_pFiles->reads.at(uFirst + 8).bCancelled) << "what is still in flight is cancelled";
    }
    // A count of 1 after two failed rounds shows that the second round reused the first one's
    // texture.
    EXPECT_EQ(m_pReader->GetStagingCount(), 1u) << "the staging texture went back to the pool each time";
}

TEST_F(DDSStreaming, ACancelledRequestGivesItsStagingTextureToTheNext)
{
    Known("a.dds", {});
    const int32_t iFirst = m_pReader->RequestTexture("a.dds", Target(256));
    ASSERT_EQ(m_pFiles->TakeIssued().size(), 9u);
    m_pReader->Cancel(iFirst);
    // Cancelling an id that is already gone has to do nothing.
    m_pReader->Cancel(iFirst);
    for (const auto& [uId, read] : m_pFiles->reads) EXPECT_TRUE(read.bCancelled) << uId;
    EXPECT_EQ(m_pReader->Poll(iFirst), kDDSUnknown);
    IDirect3DTexture9* pTarget = Target(256);
    const int32_t iSecond = m_pReader->RequestTexture("a.dds", pTarget);
    // Nine reads again mean that all nine levels could be locked, so the cancel must have unlocked
    // those of the first request before pooling the texture.
    EXPECT_EQ(m_pFiles->TakeIssued().size(), 9u) << "every staging level locks again";
    EXPECT_EQ(m_pReader->GetStagingCount(), 1u);
    m_pFiles->FinishAll();
    EXPECT_EQ(m_pReader->Poll(iSecond), kDDSDone);
    ExpectLevels(pTarget, D3DFMT_DXT1, 0);
    // A cancel while the header is read.
    m_pFiles->files["b.dds"] = FileBytes({});
    const int32_t iThird = m_pReader->RequestTexture("b.dds", Target(256));
    // At this stage the only read is the one for the header, and the cancel must reach it too.
    m_pReader->Cancel(iThird);
    EXPECT_TRUE(m_pFiles->reads.at(m_pFiles->uNext - 1).bCancelled);
}

TEST_F(DDSStreaming, ReadsThatCannotBeQueuedAreFailures)
{
    m_pFiles->files["b.dds"] = FileBytes({});
    m_pFiles->bRefuse = true;
    // If the header read is refused, there is no request to follow and the answer is -1 at once.
    // With a cached header the request is opened first; each of the nine refused level reads is
    // logged and the failure comes out of Poll.
    EXPECT_EQ(m_pReader->RequestTexture("b.dds", Target(256)), -1) << "not even the header";
    Known("a.dds", {});
    const int32_t iRequest = m_pReader->RequestTexture("a.dds", Target(256));
    ASSERT_GE(iRequest, 0);
    EXPECT_EQ(m_log.Take("async read failed").size(), 9u);
    EXPECT_EQ(m_pReader->Poll(iRequest), kDDSFailed);
}

TEST_F(DDSStreaming, ManagedTargetsAreCopiedBlockRowByBlockRow)
{
    // The pool variable and the target's pool are changed together here; TearDown sets the
    // variable back, since it is global.
    g_varDtmUseManagedPool.Set(1);
    for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT5, D3DFMT_A8R8G8B8}) {
        Header h;
        h.uFormat = format;
        h.uWidth = h.uHeight = 16;
        h.uLevels = 5;
        // Uncompressed data is described by its row pitch, 16 * 4 = 64 bytes, while the block
        // formats keep their linear size. A 16 x 16 level thus has 16 rows to copy, but only 4
        // block rows in DXT1 or DXT5.
        if (format == D3DFMT_A8R8G8B8) {
            h.uFlags = kDDSFlagPitch;
            h.uPitch = 16 * 4;
        }
        Known("m.dds", h);
        IDirect3DTexture9* pTarget = Target(16, format, D3DPOOL_MANAGED);
        const int32_t iRequest = m_pReader->RequestTexture("m.dds", pTarget);
        m_pFiles->FinishAll();
        EXPECT_EQ(m_pReader->Poll(iRequest), kDDSDone);
        ExpectLevels(pTarget, format, 0);
    }
}

// The engine's own readers over a file on the disk.
class DDSFolderStreaming : public DDSFolder {};

TEST_F(DDSFolderStreaming, BothFileReadersFillTheTarget)
{
    Platform::D3D9::CDirect3D9* pD3D = Platform::D3D9::CreateRecordingDirect3D();
    D3DPRESENT_PARAMETERS params = DeviceTest::WindowedParams(64, 64);
    IDirect3DDevice9* pDevice = nullptr;
    ASSERT_EQ(pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &pDevice),
              D3D_OK);
    Header h;
    h.uWidth = h.uHeight = 64;
    h.uLevels = 7;
    WriteFile("Textures/a.dds", FileBytes(h));
    // The same file and the same checks run through the synchronous reader first and then the
    // asynchronous one.
    for (bool bAsync : {false, true}) {
        std::unique_ptr<CAsyncDDSReader> pReader = CAsyncDDSReader::Create(bAsync, pDevice);
        IDirect3DTexture9* pTarget = nullptr;
        ASSERT_EQ(pDevice->CreateTexture(64, 64, 0, 0, D3DFMT_DXT1, D3DPOOL_DEFAULT, &pTarget, nullptr), D3D_OK);
        const int32_t iRequest = pReader->RequestTexture("Textures/a.dds", pTarget);
        ASSERT_GE(iRequest, 0);
        int32_t iStatus = kDDSLoading;
        // The wait is bounded: 5000 polls with a sleep of at least 1 ms between them, so a read
        // that hangs fails the test instead of blocking it.
        for (int i = 0; i < 5000 && iStatus == kDDSLoading; ++i) {
            iStatus = pReader->Poll(iRequest);
            if (iStatus == kDDSLoading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(iStatus, kDDSDone) << bAsync;
        IDirect3DSurface9* pSurface = nullptr;
        pTarget->GetSurfaceLevel(3, &pSurface);
        // Level 3 of a 64 texture is 8 x 8. Byte 5 compared with the pattern of level 3 shows that
        // the data came from the right place in the file.
        const std::vector<uint8_t> bytes = static_cast<Platform::D3D9::CDevice9*>(pDevice)->ReadSurface(pSurface);
        pSurface->Release();
        EXPECT_EQ(bytes[5], DDSTest::PatternByte(3, 5)) << bAsync;
        // The asynchronous reader accepts the missing file because it finds out only when the read
        // runs.
        EXPECT_EQ(pReader->RequestTexture("Textures/missing.dds", pTarget) >= 0, bAsync)
            << "the synchronous reader cannot queue what is not there";
        // The reader goes before the target because the request for the missing file may still be
        // open on it.
        pReader.reset();
        pTarget->Release();
    }
    pDevice->Release();
    EXPECT_TRUE(pD3D->Leaks().empty());
    pD3D->Release();
}

} // namespace
