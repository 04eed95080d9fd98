/*
 * Saves the built splat textures into the pack R/terrain.qpk as DDS files and loads them back into
 * their slots. The tests share the fixture's map, where slot 0 is empty and slots 1 and 2 hold
 * built textures. They compare textures by their DDS bytes, which cover size, format, levels and
 * texels at once. A file that does not fit, or a pack that cannot be read, has to leave the built
 * texture in its slot and log one line.
 */
#include "GFX/Terrain/trSplatFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "GFX/Terrain/trSplatTable.h"
#include "Platform/D3DX/D3DXEffect.h"
#include "Platform/D3DX/D3DXTexture.h"
#include "tests/GFX/Terrain/TerrainPackFixture.h"

namespace {

class SplatFilesTest : public TerrainPackFixture {
protected:
    void Save() { GFX::SaveSplatTextures("R/"); }
    void Load() { GFX::LoadSplatTextures("R/", m_terrain); }

    // Copies the bytes out before the buffer is released. A failed encode records a failure and
    // gives an empty result, because ASSERT cannot return from a function with a value.
    static Bytes DDSOf(IDirect3DTexture9* pTexture)
    {
        ID3DXBuffer* pBuffer = nullptr;
        EXPECT_EQ(D3DXSaveTextureToFileInMemory(&pBuffer, D3DXIFF_DDS, pTexture, nullptr), D3D_OK);
        if (!pBuffer) return {};
        const auto* p = static_cast<const uint8_t*>(pBuffer->GetBufferPointer());
        Bytes bytes(p, p + pBuffer->GetBufferSize());
        pBuffer->Release();
        return bytes;
    }
    // A DDS file of a texture made here, its level 0 filled with the byte.
    static Bytes MadeDDS(uint32_t uWidth, uint32_t uHeight, uint32_t uLevels, D3DFORMAT format, uint8_t uFill)
    {
        IDirect3DTexture9* pTexture = nullptr;
        // A level count of 0 asks Direct3D 9 for the full chain down to 1 x 1.
        EXPECT_EQ(GFX::g_pD3DDevice->CreateTexture(uWidth, uHeight, uLevels, 0, format, D3DPOOL_MANAGED, &pTexture,
                                                   nullptr),
                  D3D_OK);
        FillLevel0(pTexture, uFill);
        Bytes bytes = DDSOf(pTexture);
        pTexture->Release();
        return bytes;
    }
    static void FillLevel0(IDirect3DTexture9* pTexture, uint8_t uFill)
    {
        D3DLOCKED_RECT locked;
        D3DSURFACE_DESC desc;
        ASSERT_EQ(pTexture->GetLevelDesc(0, &desc), D3D_OK);
        ASSERT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // A DXT1 level has one pitch per row of 4 x 4 blocks, so a height of 32 is (32 + 3) / 4 =
        // 8 rows; looping over 32 would write past the level.
        const uint32_t uRows = desc.Format == D3DFMT_DXT1 ? (desc.Height + 3) / 4 : desc.Height;
        for (uint32_t r = 0; r < uRows; ++r) std::memset(static_cast<uint8_t*>(locked.pBits) + r * uint32_t(locked.Pitch), uFill, uint32_t(locked.Pitch));
        pTexture->UnlockRect(0);
    }
};

TEST_F(SplatFilesTest, SaveWritesEachBuiltLayerAndDeletesTheFileOfAnEmptySlot)
{
    ASSERT_EQ(GFX::GetSplatTexture(0), nullptr);
    ASSERT_NE(GFX::GetSplatTexture(1), nullptr);
    ASSERT_NE(GFX::GetSplatTexture(2), nullptr);
    // Stale bytes under slot 0's name make the removal visible; without them the empty read below
    // would prove nothing.
    WritePackFile("slpat.00.dds", {1, 2, 3});
    Save();
    EXPECT_TRUE(ReadPackFile("slpat.00.dds").empty());
    EXPECT_EQ(ReadPackFile("slpat.01.dds"), DDSOf(GFX::GetSplatTexture(1)));
    EXPECT_EQ(ReadPackFile("slpat.02.dds"), DDSOf(GFX::GetSplatTexture(2)));
    D3DXIMAGE_INFO info;
    const Bytes saved = ReadPackFile("slpat.02.dds");
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(saved.data(), uint32_t(saved.size()), &info), D3D_OK);
    EXPECT_EQ(info.Format, D3DFMT_DXT1);
    EXPECT_EQ(info.Width, 32u);
    // The full chain: 32, 16, 8, 4, 2, 1.
    EXPECT_EQ(info.MipLevels, 6u);
}

TEST_F(SplatFilesTest, LoadReplacesTheSlotsWithTheSavedTextures)
{
    Save();
    const Bytes saved = ReadPackFile("slpat.01.dds");
    IDirect3DTexture9* pBuilt = GFX::GetSplatTexture(1);
    // The built texture now differs from its file, so a match with the saved bytes after Load can
    // only come from the file.
    FillLevel0(pBuilt, 0xA5);
    const GFX::SplatStatistics before = GFX::GetSplatStatistics();
    Load();
    EXPECT_TRUE(m_log.Take("not loaded").empty());
    ASSERT_NE(GFX::GetSplatTexture(1), pBuilt);
    EXPECT_EQ(DDSOf(GFX::GetSplatTexture(1)), saved);
    EXPECT_EQ(GFX::GetSplatTexture(0), nullptr) << "no file, no texture";
    // The replaced texture has to leave the totals as the new one of equal size enters them.
    EXPECT_EQ(GFX::GetSplatStatistics().nTextures, before.nTextures);
    EXPECT_EQ(GFX::GetSplatStatistics().iTextureBytes, before.iTextureBytes);
}

// A file in the built texture's place: a DDS texture of that size, levels
// and format, or, without a width, bytes that are no image.
struct Refusal {
    const char* szName;
    uint32_t uWidth, uHeight, uLevels;
    D3DFORMAT format;
};

class SplatRefusals : public SplatFilesTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SplatRefusals, KeepTheBuiltTextureWithOneLine)
{
    const Refusal& r = GetParam();
    // A width of 0 picks six bytes that open with the DDS magic but end long before a full header.
    WritePackFile("slpat.01.dds", r.uWidth ? MadeDDS(r.uWidth, r.uHeight, r.uLevels, r.format, 0)
                                           : Bytes{'D', 'D', 'S', ' ', 0, 1});
    IDirect3DTexture9* pBuilt = GFX::GetSplatTexture(1);
    const Bytes built = DDSOf(pBuilt);
    Load();
    EXPECT_EQ(GFX::GetSplatTexture(1), pBuilt);
    EXPECT_EQ(DDSOf(pBuilt), built);
    const std::vector<std::string> lines = m_log.Take("not loaded");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("slpat.01.dds of R/terrain.qpk"), std::string::npos) << lines[0];
}

// 32 x 16 keeps the width, so the height has to be checked too. The last two keep 32 x 32, leaving
// only the format, or 1 level instead of 6, as the ground for refusal.
INSTANTIATE_TEST_SUITE_P(Files, SplatRefusals,
                         ::testing::Values(Refusal{"NoImage", 0, 0, 0, D3DFMT_UNKNOWN},
                                           Refusal{"OtherSize", 16, 16, 0, D3DFMT_DXT1},
                                           Refusal{"NotTheMapsShape", 32, 16, 0, D3DFMT_DXT1},
                                           Refusal{"OtherFormat", 32, 32, 0, D3DFMT_A8R8G8B8},
                                           Refusal{"WithoutMips", 32, 32, 1, D3DFMT_DXT1}),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.szName; });

TEST_F(SplatFilesTest, APackThatIsNoneIsNeitherReadNorWritten)
{
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // opens the pack.
    std::ofstream(PackPath(), std::ios::binary) << "not a pack at all";
    IDirect3DTexture9* pBuilt = GFX::GetSplatTexture(1);
    Load();
    EXPECT_EQ(GFX::GetSplatTexture(1), pBuilt);
    EXPECT_EQ(m_log.Take("Splat maps of R/terrain.qpk not loaded: the pack cannot be read").size(), 1u);
    Save();
    EXPECT_EQ(m_log.Take("Splat maps not saved to R/terrain.qpk").size(), 1u);
    EXPECT_EQ(ReadHostFile(PackPath()), "not a pack at all");
}

} // namespace
