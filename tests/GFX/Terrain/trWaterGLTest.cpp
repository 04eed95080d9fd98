// The bundled water effect on the GL back end offscreen: it builds under
// both adapter classes with every pass number, and a flooded patch seen
// from above shows its water texture over the ground, against a golden
// picture, from the first frame a sky names it.
#include <gtest/gtest.h>

#include "GFX/Device/reShaderSystem.h"
#include "GFX/Terrain/trTerrainRendererVars.h"
#include "GFX/Terrain/trWaterPass.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/Terrain/TerrainGrids.h"
#include "tests/GFX/Terrain/TerrainRendererFixture.h"
#include "tests/TOK/LogCapture.h"

namespace {

class WaterGL : public TerrainRendererFixture {
protected:
    void SetUp() override { StartTerrain("gl", false); }
    void TearDown() override
    {
        GFX::g_varTerrainTexture.Set(0);
        GFX::GetShaderSystem().strGpuClass = "GPU_DX9";
        TerrainRendererFixture::TearDown();
    }

    // Patches (0, 0) and (1, 1) flooded, the ground banded, a white sky and no sun.
    void FloodPatchUnderWhiteSky()
    {
        TOK::GetTerrainTypeTables().types[0].texture = "ground.tga";
        TOK::GetTerrainTypeTables().types[0].tiles = 1.0f;
        FloodTwoPatches();
    }

    // Patch (1, 1) from above with its water, the scene ended for reading back.
    void DrawFloodedPatch()
    {
        GFX::g_varTerrainTexture.Set(1);
        GFX::RenderContext& context = *m_view.pContext;
        context.SetVector(GFX::kVecSkyColor, {1.0f, 1.0f, 1.0f, 1.0f});
        context.SetVector(GFX::kVecSunColor, {0.0f, 0.0f, 0.0f, 0.0f});
        TerrainGrids::LookAt(m_view, {48.0f, 48.0f, 60.0f}, {48.0f, 48.0f, 0.0f});
        context.SetCamera(m_view.camera);
        m_view.visiblePatches = {Patch(1, 1, 0.0f)};
        GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        m_pRenderer->BeginView(m_view);
        m_pRenderer->RenderPatchPasses(false, false);
        m_pRenderer->RenderWater(false);
        m_pRenderer->EndView();
        ASSERT_EQ(GFX::g_pD3DDevice->EndScene(), D3D_OK);
    }
};

// A water effect that failed to build would come back as the terrain's
// error effect, without the water's handles; each class compiles its own.
TEST_F(WaterGL, TheEffectBuildsForBothClassesWithEveryPass)
{
    ASSERT_NE(m_pRenderer, nullptr);
    for (const char* szName : {"GFX/water.fx", "GFX/water.fx|INSHADOWRANGE"}) {
        const std::string strPath = Cache().GetShader(szName)->GetName();
        for (const char* szClass : {"GPU_DX9", "GPU_DX81"}) {
            GFX::GetShaderSystem().strGpuClass = szClass;
            BAS::RCPtr<GFX::Shader> pShader(new GFX::Shader);
            std::string strFallback;
            LogCapture log;
            const bool bBuilt = pShader->CompileFromSource(strPath, strFallback, 0);
            std::string strWhy;
            for (const std::string& strLine : log.Take("")) strWhy += strLine + "\n";
            ASSERT_TRUE(bBuilt) << szClass << " " << szName << "\n" << strWhy;
            EXPECT_EQ(pShader->GetPassCount(), uint32_t(GFX::kWaterPassRefraction) + 2) << szClass << " " << szName;
            EXPECT_NE(pShader->GetParameterHandle(BAS::StringKey("WaterEnv"), GFX::kParamVector), nullptr) << szName;
        }
    }
}

// Patch (1, 1) flooded 3 m deep, its water texture a plain blue, under a
// white sky: the ground's bands show through the blue where it is.
TEST_F(WaterGL, AFloodedPatchShowsItsWaterTexture)
{
    FloodPatchUnderWhiteSky();
    WriteTga("sky/lake.water.tga", 8, 4, {0xFF2040E0u});
    m_pRenderer->SetWaterTexture("sky/lake", 0);
    StepTextures();
    DrawFloodedPatch();
    const uint32_t uCentre = BackBufferPixel(Device(), 32, 32);
    EXPECT_GT(uCentre & 0xFF, (uCentre >> 16) & 0xFF) << std::hex << uCentre << ": blue over the ground";
    ExpectBackBufferMatchesGolden(Device(), "GFX/water-patch.argb", 8);
    ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
}

// A realm's sky comes in at once: the first frame drawn after it shows its
// water texture alone, with nothing of the red one of the sky it replaced.
TEST_F(WaterGL, TheFirstFrameOfANewSkyShowsItsWaterTextureAlone)
{
    FloodPatchUnderWhiteSky();
    WriteTga("sky/marsh.water.tga", 8, 4, {0xFFE02020u});
    WriteTga("sky/lake.water.tga", 8, 4, {0xFF2040E0u});
    m_session.m_iGame = 0;
    m_pRenderer->SetWaterTexture("sky/marsh", 0);
    StepTextures();
    m_session.m_iGame = 1000;
    m_pRenderer->SetWaterTexture("sky/lake", 0);
    StepTextures();
    DrawFloodedPatch();
    ExpectBackBufferMatchesGolden(Device(), "GFX/water-patch.argb", 8);
    ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
}

} // namespace
