// The baked texture drawn by the bundled terrain effect on the GL back end
// offscreen: a map of two terrain types baked at 64 x 64, its DXT1 level 0
// decoded and compared with a golden picture.
#include <gtest/gtest.h>

#include <vector>

#include "GFX/Terrain/trTerrainBaked.h"
#include "GFX/Terrain/trTerrainRendererVars.h"
#include "Platform/D3D9/DXTDecode.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/Terrain/TerrainRendererFixture.h"

namespace {

class BakedTerrainGL : public TerrainRendererFixture {
protected:
    void SetUp() override
    {
        StartTerrain("gl", false);
        // The bake begins its own scene.
        if (m_pRenderer) GFX::g_pD3DDevice->EndScene();
    }
    void TearDown() override
    {
        GFX::ReleaseBakedTerrain();
        GFX::g_varTerrainTexture.Set(0);
        if (GFX::g_pD3DDevice) GFX::g_pD3DDevice->BeginScene();
        TerrainRendererFixture::TearDown();
    }

    // Level 0 of the baked texture as ARGB words.
    static std::vector<uint32_t> DecodedLevel0()
    {
        IDirect3DTexture9* pTexture = GFX::GetBakedTexture();
        D3DSURFACE_DESC desc;
        pTexture->GetLevelDesc(0, &desc);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<uint8_t> blocks;
        for (uint32_t i = 0; i < desc.Height / 4; ++i) {
            const auto* p = static_cast<const uint8_t*>(locked.pBits) + i * uint32_t(locked.Pitch);
            blocks.insert(blocks.end(), p, p + desc.Width / 4 * 8);
        }
        pTexture->UnlockRect(0);
        std::vector<uint8_t> rgba(size_t(desc.Width) * desc.Height * 4);
        EXPECT_TRUE(Platform::D3D9::DecodeDXT(D3DFMT_DXT1, blocks.data(), desc.Width, desc.Height, rgba.data()));
        std::vector<uint32_t> argb(size_t(desc.Width) * desc.Height);
        for (size_t i = 0; i < argb.size(); ++i)
            argb[i] = uint32_t(rgba[i * 4 + 3]) << 24 | uint32_t(rgba[i * 4]) << 16 | uint32_t(rgba[i * 4 + 1]) << 8 |
                      rgba[i * 4 + 2];
        return argb;
    }
};

// The base type's four bands once across the map, the white type over tiles
// (2..5, 2..5) near the world origin: the image's top left, world y downwards.
TEST_F(BakedTerrainGL, ATwoTypeMapBakesToItsPicture)
{
    ASSERT_NE(m_pRenderer, nullptr);
    for (int ty = 0; ty < 16; ++ty)
        for (int tx = 16; tx < 31; ++tx) Type(tx, ty) = 0;
    TOK::GetTerrainTypeTables().types[0].texture = "ground.tga";
    TOK::GetTerrainTypeTables().types[0].tiles = 1.0f;
    MakeRenderer();
    StepTextures();
    GFX::g_varTerrainTexture.Set(1);

    GFX::CreateBakedTerrain(*m_pRenderDevice, 64, 64);
    GFX::BakeTerrain({BAS::Point(0, 0), BAS::Point(6400, 6400)}, m_terrain, *m_pRenderer);
    const std::vector<uint32_t> picture = DecodedLevel0();
    ASSERT_EQ(picture.size(), size_t(64 * 64));
    EXPECT_TRUE(NearColour(picture[8 * 64 + 8], 0xFFFFFFFF)) << std::hex << picture[8 * 64 + 8];
    EXPECT_FALSE(NearColour(picture[40 * 64 + 40], 0xFFFFFFFF)) << std::hex << picture[40 * 64 + 40];
    EXPECT_FALSE(NearColour(picture[56 * 64 + 8], 0xFF00FF00)) << "the clear colour shows where nothing was drawn";
    ExpectPictureMatchesGolden(picture, "GFX/terrain-baked.argb", 12);
}

} // namespace
