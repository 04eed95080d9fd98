// The bundled grass effect on the GL back end offscreen: both variants the
// grass objects ask for build, with their pass counts and grass parameters;
// one baked tuft, seen from the side, is drawn against a golden picture.
#include <gtest/gtest.h>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Terrain/trGrassRenderObj.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/SceneDeviceFixture.h"
#include "tests/GFX/ShaderFixture.h"
#include "tests/GFX/Terrain/GrassFixture.h"
#include "tests/GFX/Terrain/TerrainGrids.h"

namespace {

class GrassGL : public ShaderFixture {
protected:
    void SetUp() override { Start("gl"); }
};

// A variant that failed to build would come back as the error effect,
// which has no grass parameters.
TEST_F(GrassGL, BothVariantsBuild)
{
    GFX::Material blended;
    blended.m_iBlendMode = GFX::kBlendAlpha;
    blended.m_uFlags |= GFX::Material::kBlended | GFX::Material::kTerrainShaded;
    const struct {
        const GFX::Material* pMaterial;
        const char* szDefines;
        uint32_t uPasses;
    } cases[] = {{&blended, "|HFOG|POINTLIGHTS 3", 2}, {nullptr, "", 1}};
    const GFX::Material plain;
    for (const auto& c : cases) {
        const std::string strName = GFX::GrassShaderBase(c.pMaterial ? *c.pMaterial : plain) + "|TERRAINSHADED" + c.szDefines;
        GFX::Shader* pShader = Cache().GetShader(strName).Get();
        ASSERT_NE(pShader, nullptr) << strName;
        ASSERT_NE(pShader->GetEffect(), nullptr) << strName;
        EXPECT_EQ(pShader->GetPassCount(), c.uPasses) << strName;
        for (const char* szParameter : {"GrassCoef", "UnpackCoef", "SceneGrassWindSinCos"})
            EXPECT_NE(pShader->GetParameterHandle(BAS::StringKey(szParameter), GFX::kParamVector), nullptr)
                << strName << " " << szParameter;
    }
}

// The tiny tuft at the middle of cell (0, 0), on flat ground at height 0,
// its texture green on the left half and yellow on the right, lit by the
// sky alone so it shows its texture as it is.
class GrassTuftGL : public SceneDeviceFixture {
protected:
    void SetUp() override
    {
        StartScene("gl");
        if (IsSkipped() || HasFatalFailure()) return;
        UseSmallGrassSlots();
        GFX::g_varRenderGrass.Set(1);
        WriteTga("tuft.tga", 8, 8, {0xFF20C020u, 0xFFE0E020u});
        m_pMaterial = BAS::RCPtr<GFX::Material>(new GFX::Material());
        m_pMaterial->m_textures[GFX::kMapDiffuse] =
            GFX::g_pTextureManager->FindOrAddTexture("tuft.tga", GFX::TextureKind::Standalone);
        StepTextures();
        m_terrain.Resize(33, 33);
        m_pQuadTree = std::make_unique<GFX::TerrainQuadTree>(m_terrain);
        m_pRenderer = std::make_unique<GFX::GrassRenderer>(m_terrain, *m_pQuadTree);
        m_pRenderer->AddClassEntry(m_pMaterial.Get(), TinyMesh());
        m_view.pContext->SetVector(GFX::kVecSkyColor, {1.0f, 1.0f, 1.0f, 1.0f});
        m_view.pContext->SetVector(GFX::kVecSunColor, {0.0f, 0.0f, 0.0f, 0.0f});
        GFX::SetCurrentRenderContext(m_view.pContext.get());
    }
    void TearDown() override
    {
        m_pRenderer.reset();
        m_pQuadTree.reset();
        if (m_pMaterial) m_pMaterial->m_textures.fill(GFX::kNoTexture);
        m_pMaterial = nullptr;
        GFX::SetCurrentRenderContext(nullptr);
        ResetGrassVars();
        SceneDeviceFixture::TearDown();
    }

    TOK::Terrain m_terrain;
    std::unique_ptr<GFX::TerrainQuadTree> m_pQuadTree;
    BAS::RCPtr<GFX::Material> m_pMaterial;
    std::unique_ptr<GFX::GrassRenderer> m_pRenderer;
    GFX::RenderView m_view;
    GFX::RenderQueue m_queue;
};

TEST_F(GrassTuftGL, OneTuftShowsItsTextureWhereItsMeshLies)
{
    m_terrain.m_pGrassCells[0].push_back(Packed(128, 128, 0, 31));
    GFX::GrassFrame frame;
    frame.uFrame = 1;
    m_pRenderer->BeginFrame(frame);
    GFX::GenerateGrassCell(*m_pRenderer, 0, 0, 1.0f, 1.0f);
    const GFX::GrassSlot* pSlot = m_pRenderer->GetSlots().empty() ? nullptr : m_pRenderer->GetSlots()[0].get();
    ASSERT_NE(pSlot, nullptr);
    ASSERT_EQ(pSlot->objects.size(), 1u);

    TerrainGrids::LookAt(m_view, {16.0f, 17.5f, 0.5f}, {16.0f, 16.0f, 0.5f});
    m_view.pContext->SetCamera(m_view.camera);
    GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    m_queue.Clear();
    m_queue.SetShaderSlot(GFX::kSlotMain);
    pSlot->objects[0]->Submit(&m_queue);
    m_queue.FlushOpaque(false);
    ASSERT_EQ(GFX::g_pD3DDevice->EndScene(), D3D_OK);
    EXPECT_EQ(BackBufferPixel(Device(), 1, 1), 0xFF000000u) << "the ground around it stays clear";
    ExpectBackBufferMatchesGolden(Device(), "GFX/grass-tuft.argb", 8);
    ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
}

} // namespace
