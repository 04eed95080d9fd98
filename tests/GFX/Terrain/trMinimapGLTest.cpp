// The minimap drawn by the bundled terrain effect on the GL back end
// offscreen: a map whose halves have two terrain types of different colours,
// read back from the minimap target and compared with a golden picture.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GFX/Terrain/trMapFrame.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trMinimap.h"
#include "GFX/Terrain/trTerrainRendererVars.h"
#include "tests/GFX/BackBufferPixel.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/Terrain/TerrainRendererFixture.h"

namespace {

class MinimapGL : public TerrainRendererFixture {
protected:
    void SetUp() override
    {
        StartTerrain("gl", false);
        // The minimap begins its own scene.
        if (m_pRenderer) GFX::g_pD3DDevice->EndScene();
    }
    void TearDown() override
    {
        GFX::UninstallMapRenderData();
        GFX::ReleaseMapRenderData(m_data);
        GFX::g_varTerrainTexture.Set(0);
        if (GFX::g_pD3DDevice) GFX::g_pD3DDevice->BeginScene();
        TerrainRendererFixture::TearDown();
    }

    // The 256 x 256 target as ARGB words, its rows as the device keeps them.
    std::vector<uint32_t> ReadMinimap()
    {
        IDirect3DSurface9* pSurface = nullptr;
        m_pRenderDevice->GetRenderTargetColourTexture(m_data.iMinimapTarget)->GetSurfaceLevel(0, &pSurface);
        const std::vector<uint8_t>& bytes = Device().ReadSurface(pSurface);
        pSurface->Release();
        std::vector<uint32_t> picture(size_t(GFX::kMinimapSize) * GFX::kMinimapSize);
        EXPECT_EQ(bytes.size(), picture.size() * 2) << "five, six and five bits a pixel";
        if (bytes.size() != picture.size() * 2) return {};
        for (size_t i = 0; i < picture.size(); ++i) {
            uint16_t u;
            std::memcpy(&u, &bytes[i * 2], 2);
            const uint32_t r = (u >> 11 & 0x1F) * 255 / 31, g = (u >> 5 & 0x3F) * 255 / 63, b = (u & 0x1F) * 255 / 31;
            picture[i] = 0xFF000000u | r << 16 | g << 8 | b;
        }
        return picture;
    }

    GFX::MapRenderData m_data;
};

// White over the world's western half (x below 32 m), red over the eastern:
// world x runs from the right edge to the left, so white lies on the right.
TEST_F(MinimapGL, ATwoTypeMapShowsItsHalvesTurned)
{
    ASSERT_NE(m_pRenderer, nullptr);
    MakeTwoTypeMap(m_data);
    GFX::g_varTerrainTexture.Set(1);

    GFX::DrawMinimap(m_data, {BAS::Point(0, 0), BAS::Point(m_terrain.m_nSizeX, m_terrain.m_nSizeY)});
    ASSERT_TRUE(m_data.bMinimapDrawn);
    const std::vector<uint32_t> full = ReadMinimap();
    ASSERT_EQ(full.size(), size_t(GFX::kMinimapSize) * GFX::kMinimapSize);
    const size_t uMiddleRow = size_t(GFX::kMinimapSize / 2) * GFX::kMinimapSize;
    EXPECT_TRUE(NearColour(full[uMiddleRow + 200], 0xFFFFFFFF)) << std::hex << full[uMiddleRow + 200];
    EXPECT_TRUE(NearColour(full[uMiddleRow + 56], 0xFFFF0000)) << std::hex << full[uMiddleRow + 56];

    // Every fourth pixel, from the middle of each block of four.
    std::vector<uint32_t> picture(64 * 64);
    for (size_t y = 0; y < 64; ++y)
        for (size_t x = 0; x < 64; ++x) picture[y * 64 + x] = full[(y * 4 + 2) * GFX::kMinimapSize + x * 4 + 2];
    ExpectPictureMatchesGolden(picture, "GFX/terrain-minimap.argb", 12);
}

} // namespace
