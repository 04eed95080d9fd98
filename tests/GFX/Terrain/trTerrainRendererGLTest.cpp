// A terrain patch in the main view, drawn by the bundled terrain effect on
// the GL back end offscreen: the base layer's texture over patch (1, 1) seen
// from above, against a golden picture.
#include <gtest/gtest.h>

#include "GFX/Terrain/trTerrainRendererVars.h"
#include "tests/GFX/Render/GoldenPicture.h"
#include "tests/GFX/Terrain/TerrainGrids.h"
#include "tests/GFX/Terrain/TerrainRendererFixture.h"

namespace {

class TerrainRendererGL : public TerrainRendererFixture {
protected:
    void SetUp() override { StartTerrain("gl", false); }
    void TearDown() override
    {
        GFX::g_varTerrainTexture.Set(0);
        TerrainRendererFixture::TearDown();
    }
};

// A variant that failed to build would come back as the error effect,
// which has no patch parameters.
TEST_F(TerrainRendererGL, VariantsBuildWithEveryPassNumber)
{
    for (const char* szName : {"GFX/terrain.fx|POINTLIGHTS 0", "GFX/terrain.fx|HFOG|POINTLIGHTS 7",
                               "GFX/terrain.fx|SHADOW|SHADOW_ON_WATER|LAYER_SHADOWING|HFOG|POINTLIGHTS 3",
                               "GFX/TerrainError.fx"}) {
        GFX::Shader* pShader = m_pRenderer ? Cache().GetShader(szName).Get() : nullptr;
        ASSERT_NE(pShader, nullptr);
        ASSERT_NE(pShader->GetEffect(), nullptr) << szName;
        EXPECT_EQ(pShader->GetPassCount(), uint32_t(GFX::kPassIso) + 1) << szName;
        const bool bTerrain = std::string(szName).starts_with("GFX/terrain.fx");
        EXPECT_EQ(pShader->GetParameterHandle(BAS::StringKey("PatchInfo"), GFX::kParamVector) != nullptr, bTerrain) << szName;
    }
}

TEST_F(TerrainRendererGL, APatchInTheMainView)
{
    // Four bands of colour across the base layer's texture, once over the patch.
    WriteTga("ground.tga", 16, 4, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00});
    TOK::GetTerrainTypeTables().types[0].texture = "ground.tga";
    TOK::GetTerrainTypeTables().types[0].tiles = 1.0f;
    m_pRenderer->ProcessPendingJobs();
    StepTextures();
    GFX::g_varTerrainTexture.Set(1);

    // From 40 m above the patch's centre, y up on screen; world x runs right to left.
    TerrainGrids::LookAt(m_view, {48.0f, 48.0f, 40.0f}, {48.0f, 48.0f, 0.0f});
    GFX::RenderContext& context = *m_view.pContext;
    context.SetCamera(m_view.camera);
    context.SetVector(GFX::kVecSkyColor, {1.0f, 1.0f, 1.0f, 1.0f});
    context.SetVector(GFX::kVecSunColor, {0.0f, 0.0f, 0.0f, 0.0f});
    m_view.visiblePatches = {Patch(1, 1, 0.0f)};

    GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    m_pRenderer->BeginView(m_view);
    m_pRenderer->RenderPatchPasses(false, false);
    m_pRenderer->EndView();
    ASSERT_EQ(GFX::g_pD3DDevice->EndScene(), D3D_OK);
    // Centre inside the patch, corners beyond it.
    EXPECT_NE(BackBufferPixel(Device(), 32, 32), 0xFF000000u);
    EXPECT_EQ(BackBufferPixel(Device(), 0, 0), 0xFF000000u);
    ExpectBackBufferMatchesGolden(Device(), "GFX/terrain-patch.argb", 8);
    ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
}

} // namespace
