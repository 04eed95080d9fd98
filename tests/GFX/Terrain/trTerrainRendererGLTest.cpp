// Terrain patches in the main view, drawn by the bundled terrain effect on
// the GL back end offscreen and seen from above, against golden pictures;
// every variant the renderer asks for builds.
#include <gtest/gtest.h>

#include "GFX/Terrain/trTerrainRendererVars.h"
#include "tests/GFX/GoldenPicture.h"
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

// Patch (1, 1) shows the base layer alone; patch (0, 0) has the plain
// layer over a corner, blended in by its splat map.
TEST_F(TerrainRendererGL, PatchesInTheMainView)
{
    // The four bands of colour once over the patch.
    TOK::GetTerrainTypeTables().types[0].texture = "ground.tga";
    TOK::GetTerrainTypeTables().types[0].tiles = 1.0f;
    m_pRenderer->ProcessPendingJobs();
    StepTextures();
    GFX::g_varTerrainTexture.Set(1);
    GFX::RenderContext& context = *m_view.pContext;
    context.SetVector(GFX::kVecSkyColor, {1.0f, 1.0f, 1.0f, 1.0f});
    context.SetVector(GFX::kVecSunColor, {0.0f, 0.0f, 0.0f, 0.0f});

    const struct {
        int32_t x, y;
        const char* szGolden;
    } cases[] = {{1, 1, "GFX/terrain-patch.argb"}, {0, 0, "GFX/terrain-patch-layers.argb"}};
    for (const auto& c : cases) {
        // From 40 m above the patch's centre, y up on screen; world x runs right to left.
        const float fX = float(c.x) * 32.0f + 16.0f, fY = float(c.y) * 32.0f + 16.0f;
        TerrainGrids::LookAt(m_view, {fX, fY, 40.0f}, {fX, fY, 0.0f});
        context.SetCamera(m_view.camera);
        m_view.visiblePatches = {Patch(c.x, c.y, 0.0f)};
        GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        m_pRenderer->BeginView(m_view);
        m_pRenderer->RenderPatchPasses(false, false);
        m_pRenderer->EndView();
        ASSERT_EQ(GFX::g_pD3DDevice->EndScene(), D3D_OK);
        // Centre inside the patch, corners beyond it.
        EXPECT_NE(BackBufferPixel(Device(), 32, 32), 0xFF000000u) << c.szGolden;
        EXPECT_EQ(BackBufferPixel(Device(), 0, 0), 0xFF000000u) << c.szGolden;
        ExpectBackBufferMatchesGolden(Device(), c.szGolden, 8);
        ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
    }
}

} // namespace
