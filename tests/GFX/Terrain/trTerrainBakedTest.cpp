// The baked terrain texture on the recording device: world boxes to texel
// rectangles and tiles, mip and block rectangles, what a bake leaves in the
// level images and the texture, the pending save, and loads that work and
// loads that fail. The recording device draws no pixels, so a baked tile
// shows the bake target's clear colour.
#include "GFX/Terrain/trTerrainBaked.h"

#include <filesystem>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "Platform/D3DX/D3DXEffect.h"
#include "Platform/D3DX/D3DXTexture.h"
#include "tests/GFX/Terrain/TerrainRendererFixture.h"

namespace {

using GFX::TexelRect;

// Full green in R5G6B5: all six middle bits set. Bakes on this device leave it in every texel they
// touch.
constexpr uint16_t kGreen = 0x07E0;

// The minimum is rounded down and the maximum up, then both are clamped to the image. At 50 units
// a texel, 75 / 50 = 1.5 gives 1 and 76 / 50 = 1.52 gives 2, while edges that fall on a texel
// border, such as 100 and 12900, become 2 and 258 without growing. The last case clamps -500 to 0
// and 200000 to 2048.
TEST(BakedRectangles, WorldBoxesBecomeTexelsRoundedOutward)
{
    struct Case {
        BAS::Box box;
        TexelRect texels;
    };
    // A 513-vertex map baked at 2048: 50 units a texel.
    const Case kCases[] = {
        {{BAS::Point(0, 0), BAS::Point(1, 1)}, {0, 0, 1, 1}},
        {{BAS::Point(75, 75), BAS::Point(76, 76)}, {1, 1, 2, 2}},
        {{BAS::Point(100, 50), BAS::Point(12900, 150)}, {2, 1, 258, 3}},
        {{BAS::Point(0, 0), BAS::Point(102400, 102400)}, {0, 0, 2048, 2048}},
        {{BAS::Point(-500, -5), BAS::Point(60, 200000)}, {0, 0, 2, 2048}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(GFX::BakedTexelRect(c.box, 102400, 102400, 2048, 2048), c.texels) << c.box.min.x << ", " << c.box.min.y;
}

TEST(BakedRectangles, MipsAndBlocksRoundOutwardAndTheFilterAveragesEachChannel)
{
    // At level k the minimum is divided by 2^k rounding down and the maximum rounding up, so a
    // change is never lost in a coarser level: 5 to 6 becomes 2 to 3 at level 1 and 1 to 2 at
    // level 2. Blocks round to multiples of 4 in the same way.
    const TexelRect texel5{5, 5, 6, 6};
    EXPECT_EQ(GFX::MipRect(texel5, 0), texel5);
    EXPECT_EQ(GFX::MipRect(texel5, 1), (TexelRect{2, 2, 3, 3}));
    EXPECT_EQ(GFX::MipRect(texel5, 2), (TexelRect{1, 1, 2, 2}));
    EXPECT_EQ(GFX::MipRect({0, 0, 2048, 2048}, 9), (TexelRect{0, 0, 4, 4}));
    EXPECT_EQ(GFX::BlockRect(texel5), (TexelRect{4, 4, 8, 8}));
    EXPECT_EQ(GFX::BlockRect({8, 0, 12, 3}), (TexelRect{8, 0, 12, 4}));

    struct Case {
        uint16_t a, b, c, d, average;
    };
    // Each channel is summed alone, with 2 added to round to nearest. Averaging the packed words
    // would spill bits across channels: 0xF800 / 4 is 0x3E00, which has green in it. In the last
    // case red and blue are 1 each, and (1 + 2) / 4 drops to 0.
    const Case kCases[] = {
        {0xF800, 0, 0, 0, 0x4000},            // red (31 + 2) / 4 = 8
        {kGreen, kGreen, 0, 0, 0x0400},       // green (126 + 2) / 4 = 32
        {0x001F, 0x001F, 0x001F, 0x0000, 0x0017},  // blue (93 + 2) / 4 = 23
        {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
        {0x0801, 0x0000, 0x0000, 0x0000, 0x0000},
    };
    for (const Case& c : kCases) EXPECT_EQ(GFX::AverageR5G6B5(c.a, c.b, c.c, c.d), c.average) << std::hex << c.a;
}

// The fixture's map of 2 x 2 patches, 6400 units a side.
class BakedTerrain : public TerrainRendererFixture {
protected:
    void SetUp() override
    {
        TerrainRendererFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the next line could use a device that was never made.
        if (HasFatalFailure()) return;
        // The bake begins its own scene.
        GFX::g_pD3DDevice->EndScene();
    }
    void TearDown() override
    {
        // The baked resources go while the device still exists. The scene is then opened again,
        // since the base TearDown expects the state its own SetUp left. The device is null if the
        // setup failed.
        GFX::ReleaseBakedTerrain();
        if (GFX::g_pD3DDevice) GFX::g_pD3DDevice->BeginScene();
        TerrainRendererFixture::TearDown();
    }

    void Bake(const BAS::Box& box) { GFX::BakeTerrain(box, m_terrain, *m_pRenderer); }

    static std::vector<uint16_t> Texels(IDirect3DSurface9* pSurface)
    {
        D3DSURFACE_DESC desc;
        pSurface->GetDesc(&desc);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(pSurface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<uint16_t> texels;
        // Rows are stepped by the pitch, which may be larger than the width in bytes, so the
        // result is tightly packed and can be indexed as y * width + x.
        for (uint32_t y = 0; y < desc.Height; ++y) {
            const auto* p = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.pBits) + y * uint32_t(locked.Pitch));
            texels.insert(texels.end(), p, p + desc.Width);
        }
        pSurface->UnlockRect();
        return texels;
    }
    static void Fill(IDirect3DSurface9* pSurface, uint16_t uTexel)
    {
        D3DSURFACE_DESC desc;
        pSurface->GetDesc(&desc);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(pSurface->LockRect(&locked, nullptr, 0), D3D_OK);
        for (uint32_t y = 0; y < desc.Height; ++y)
            std::fill_n(reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.pBits) + y * uint32_t(locked.Pitch)),
                        desc.Width, uTexel);
        pSurface->UnlockRect();
    }
    // The DXT1 blocks of a level of the baked texture, row by row.
    static std::vector<uint64_t> Blocks(uint32_t uLevel)
    {
        IDirect3DTexture9* pTexture = GFX::GetBakedTexture();
        D3DSURFACE_DESC desc;
        pTexture->GetLevelDesc(uLevel, &desc);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(pTexture->LockRect(uLevel, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<uint64_t> blocks;
        // A DXT1 block is 8 bytes, hence one uint64_t each. The division leaves out levels smaller
        // than 4 texels, which would give no rows.
        for (uint32_t y = 0; y < desc.Height / 4; ++y) {
            const auto* p = reinterpret_cast<const uint64_t*>(static_cast<const uint8_t*>(locked.pBits) + y * uint32_t(locked.Pitch));
            blocks.insert(blocks.end(), p, p + desc.Width / 4);
        }
        pTexture->UnlockRect(uLevel);
        return blocks;
    }
    // Each tile is read back once.
    size_t TilesRead()
    {
        // Counts all logged calls since the last clear, so the caller must first set a log filter
        // that lets only GetRenderTargetData through.
        const size_t uCount = Device().CallLog().size();
        Device().ClearCallLog();
        return uCount;
    }
    static BAS::RCPtr<BAS::IFileSystem> MemoryPack()
    {
        return BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(4096), 8));
    }
    // Empty bytes still leave a file in the pack, of size 0, which is a different case from a
    // missing file.
    static void WriteFile(BAS::IFileSystem& pack, const std::vector<uint8_t>& bytes)
    {
        BAS::RCPtr<BAS::IBlock> pFile = pack.Open(GFX::kBakedFileName, 0xE);
        pFile->SetSize(uint32_t(bytes.size()));
        pFile->Write(0, bytes.data(), uint32_t(bytes.size()));
    }
    // A one-level R5G6B5 DDS file of one texel value.
    static std::vector<uint8_t> DdsOf(uint32_t uSide, uint16_t uTexel)
    {
        IDirect3DSurface9* pSurface = nullptr;
        GFX::g_pD3DDevice->CreateOffscreenPlainSurface(uSide, uSide, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM, &pSurface, nullptr);
        Fill(pSurface, uTexel);
        ID3DXBuffer* pBuffer = nullptr;
        EXPECT_EQ(D3DXSaveSurfaceToFileInMemory(&pBuffer, D3DXIFF_DDS, pSurface, nullptr, nullptr), D3D_OK);
        // The bytes have to be copied here, as the pointer dies with the buffer.
        const auto* p = static_cast<const uint8_t*>(pBuffer->GetBufferPointer());
        std::vector<uint8_t> bytes(p, p + pBuffer->GetBufferSize());
        pBuffer->Release();
        pSurface->Release();
        return bytes;
    }
};

TEST_F(BakedTerrain, CreationMakesTheTargetLevelsDownToFourAndAFullDxtChain)
{
    GFX::CreateBakedTerrain(*m_pRenderDevice, 2048, 2048);
    const int32_t iTarget = GFX::GetBakedRenderTarget();
    // Target 0 is the back buffer, so the bake target must have an index of its own.
    ASSERT_GE(iTarget, 1);
    uint32_t w = 0, h = 0;
    m_pRenderDevice->GetRenderTargetSize(iTarget, w, h);
    EXPECT_EQ(w, 256u);
    EXPECT_EQ(m_pRenderDevice->GetRenderTargetColourFormat(iTarget), D3DFMT_R5G6B5);
    // The images stop at a side of 4, the size of one DXT block: 2048 >> 9 = 4, so levels 0 to 9
    // exist and level 10 is null. The texture itself goes on to 1 x 1, which makes 12 levels.
    for (uint32_t k = 0; k < 10; ++k) {
        ASSERT_NE(GFX::GetBakedLevel(k), nullptr) << k;
        D3DSURFACE_DESC desc;
        GFX::GetBakedLevel(k)->GetDesc(&desc);
        EXPECT_EQ(desc.Width, 2048u >> k);
    }
    EXPECT_EQ(GFX::GetBakedLevel(10), nullptr);
    ASSERT_NE(GFX::GetBakedTexture(), nullptr);
    EXPECT_EQ(GFX::GetBakedTexture()->GetLevelCount(), 12u);
    GFX::ReleaseBakedTerrain();
    EXPECT_EQ(GFX::GetBakedRenderTarget(), -1);
    EXPECT_EQ(GFX::GetBakedTexture(), nullptr);
    // The index saved before the release shows that the render device gave up the target too, not
    // just the baked terrain's own record of it.
    EXPECT_EQ(m_pRenderDevice->GetRenderTarget(iTarget), nullptr);
}

TEST_F(BakedTerrain, TilesOfTheTargetCoverTheTexelRectangle)
{
    GFX::CreateBakedTerrain(*m_pRenderDevice, 2048, 2048);
    struct Case {
        BAS::Box box;
        size_t uTiles;
    };
    // 3.125 units a texel.
    const Case kCases[] = {
        {{BAS::Point(10, 10), BAS::Point(11, 11)}, 1},
        {{BAS::Point(0, 0), BAS::Point(800, 800)}, 1},
        {{BAS::Point(0, 0), BAS::Point(801, 800)}, 2},
        {{BAS::Point(0, 0), BAS::Point(6400, 6400)}, 64},
        {{BAS::Point(7000, 7000), BAS::Point(8000, 8000)}, 0},
    };
    // Only the read-backs are logged, one for each tile. Tiles are 256 texels a side: 800 / 3.125
    // = 256 fits in one, 801 gives 256.32, so 257 texels and a second tile, and the whole map
    // takes 8 x 8 = 64. A box outside the map clamps to nothing and reads no tile.
    m_pD3D->Config().logFilter = [](const std::string& strLine) { return strLine.rfind("GetRenderTargetData", 0) == 0; };
    Device().ClearCallLog();
    GFX::RenderContext outer;
    GFX::SetCurrentRenderContext(&outer);
    for (const Case& c : kCases) {
        Bake(c.box);
        EXPECT_EQ(TilesRead(), c.uTiles) << c.box.max.x;
    }
    EXPECT_EQ(m_pRenderDevice->GetCurrentRenderTarget(), 0) << "the back buffer is bound again";
    EXPECT_EQ(GFX::GetCurrentRenderContext(), &outer) << "the bake's view context went with it";
    // The context is a local of this test, so the global pointer must not outlive it.
    GFX::SetCurrentRenderContext(nullptr);
}

// A change in texel 5 reaches texel 2 of level 1 and texel 1 of level 2,
// and the texture's block (4, 4) - (8, 8) alone.
TEST_F(BakedTerrain, ABakeFiltersAndCompressesOnlyWhatItTouched)
{
    // 6400 units over 64 texels is 100 units a texel, so the box from 500 to 600 is exactly texel
    // (5, 5).
    GFX::CreateBakedTerrain(*m_pRenderDevice, 64, 64);
    const std::vector<uint64_t> before = Blocks(0);
    Bake({BAS::Point(500, 500), BAS::Point(600, 600)});

    const std::vector<uint16_t> level0 = Texels(GFX::GetBakedLevel(0));
    for (size_t i = 0; i < level0.size(); ++i) ASSERT_EQ(level0[i], i == 5 * 64 + 5 ? kGreen : 0) << i;
    const std::vector<uint16_t> level1 = Texels(GFX::GetBakedLevel(1));
    // One green texel among three black ones: (63 + 2) / 4 = 16, which is 0x0200 in place. The
    // next level filters that again: (16 + 2) / 4 = 4, or 0x0080.
    EXPECT_EQ(level1[2 * 32 + 2], 0x0200);
    EXPECT_EQ(level1[2 * 32 + 3], 0);
    EXPECT_EQ(Texels(GFX::GetBakedLevel(2))[1 * 16 + 1], 0x0080);

    const std::vector<uint64_t> after = Blocks(0);
    // Level 0 has 64 / 4 = 16 blocks a row, and texel 5 lies in block 5 / 4 = 1 both ways. Every
    // other block must keep its bits.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i] != before[i], i == 1 * 16 + 1) << "block " << i;
}

TEST_F(BakedTerrain, APendingSaveWritesTheImageInsteadOfTheTextureOnce)
{
    GFX::CreateBakedTerrain(*m_pRenderDevice, 64, 64);
    std::filesystem::create_directories(m_root / "Realm");
    GFX::MapRenderData data;
    GFX::RequestBakedSave(data, "Realm/");
    EXPECT_EQ(data.uBakeRequest, 1);
    EXPECT_TRUE(GFX::IsBakedSavePending());
    const std::vector<uint64_t> before = Blocks(0);
    Bake({BAS::Point(0, 0), BAS::Point(6400, 6400)});
    // The bake that serves the request clears it, and leaves the compressed texture as it was;
    // only the level image and the file get the new texels.
    EXPECT_FALSE(GFX::IsBakedSavePending());
    EXPECT_EQ(Blocks(0), before);
    ASSERT_TRUE(BAS::FSExists("Realm/terrain.qpk"));

    // The file holds the image; loading it back rebuilds the texture.
    Fill(GFX::GetBakedLevel(0), 0);
    GFX::LoadBakedTerrainTexture("Realm/");
    for (uint16_t uTexel : Texels(GFX::GetBakedLevel(0))) ASSERT_EQ(uTexel, kGreen);
    // Averaging equal texels gives the same value back, (4 * 63 + 2) / 4 = 63, so any other colour
    // here would mean the smaller levels were not rebuilt.
    EXPECT_EQ(Texels(GFX::GetBakedLevel(3))[0], kGreen);
    EXPECT_NE(Blocks(0), before);

    // Saved once: the next bake compresses again.
    std::filesystem::remove(m_root / "Realm" / "terrain.qpk");
    // With the file deleted, a request still pending would show itself by creating the pack again.
    Bake({BAS::Point(0, 0), BAS::Point(100, 100)});
    EXPECT_FALSE(BAS::FSExists("Realm/terrain.qpk"));
}

TEST_F(BakedTerrain, ARefusedFileKeepsLevelZeroAndStillRebuildsTheTexture)
{
    GFX::CreateBakedTerrain(*m_pRenderDevice, 64, 64);
    struct Case {
        const char* szWhat;
        std::vector<uint8_t> bytes;
    };
    // A valid DDS of the wrong side, bytes that are no image, and a file that exists with no
    // content: each takes the same path of one log line and a rebuild.
    const Case kCases[] = {
        {"another size", DdsOf(32, 0xF800)},
        {"no image", std::vector<uint8_t>(300, 0x5A)},
        {"empty", {}},
    };
    for (const Case& c : kCases) {
        // Level 0 is blue and level 1 black on purpose. Level 1 turning blue afterwards proves
        // that the chain was filtered again from the kept level 0.
        Fill(GFX::GetBakedLevel(0), 0x001F);
        Fill(GFX::GetBakedLevel(1), 0);
        BAS::RCPtr<BAS::IFileSystem> pPack = MemoryPack();
        WriteFile(*pPack, c.bytes);
        m_log.Take("");
        GFX::ReadBakedImage(*pPack);
        EXPECT_EQ(m_log.Take("failed to load baked terrain texture!").size(), 1u) << c.szWhat;
        for (uint16_t uTexel : Texels(GFX::GetBakedLevel(0))) ASSERT_EQ(uTexel, 0x001F) << c.szWhat;
        EXPECT_EQ(Texels(GFX::GetBakedLevel(1))[0], 0x001F) << c.szWhat;
    }
    // The right size loads.
    BAS::RCPtr<BAS::IFileSystem> pPack = MemoryPack();
    WriteFile(*pPack, DdsOf(64, 0xF800));
    GFX::ReadBakedImage(*pPack);
    EXPECT_TRUE(m_log.Take("failed to load").empty());
    // Level 4 is the smallest image of a 64 bake, 4 x 4, so red here has passed through every
    // level.
    EXPECT_EQ(Texels(GFX::GetBakedLevel(4))[0], 0xF800);
}

TEST_F(BakedTerrain, AMissingFileOrPackChangesNothing)
{
    GFX::CreateBakedTerrain(*m_pRenderDevice, 64, 64);
    // Image and texture now disagree. Unlike a refused file, a missing one must not trigger a
    // rebuild, and a rebuild would show as changed blocks.
    Fill(GFX::GetBakedLevel(0), 0x001F);
    const std::vector<uint64_t> before = Blocks(0);
    std::filesystem::create_directories(m_root / "Damaged");
    std::ofstream(m_root / "Damaged" / "terrain.qpk") << "not a pack";
    // A folder without a pack, a pack that cannot be read, and a folder that does not exist: each
    // logs one line and returns before anything is touched.
    for (const char* szFolder : {"Empty/", "Damaged/", "Nowhere/"}) {
        std::filesystem::create_directories(m_root / "Empty");
        m_log.Take("");
        GFX::LoadBakedTerrainTexture(szFolder);
        EXPECT_EQ(m_log.Take("baked terrain texture of").size(), 1u) << szFolder;
        EXPECT_EQ(Blocks(0), before) << szFolder;
        EXPECT_EQ(Texels(GFX::GetBakedLevel(0))[0], 0x001F) << szFolder;
    }
}

} // namespace
