// The particle effects on the GL back end offscreen: every variant builds,
// and a camera-facing quad blends over a white target where its corners say.
#include <gtest/gtest.h>

#include "GFX/Render/reRenderContext.h"
#include "GFX/Render/reShader.h"
#include "tests/GFX/Particles/ParticleRenderFixture.h"
#include "tests/GFX/Render/BackBufferPixel.h"
#include "tests/GFX/Render/IdentityCameraGL.h"

using namespace ParticleTest;

namespace {

class ParticleGL : public ParticleRenderFixture {
protected:
    void SetUp() override
    {
        Start("gl");
        if (IsSkipped() || HasFatalFailure()) return;
        StartParticles();
        StartIdentityCameraGL(m_context, Device());
    }
    void TearDown() override
    {
        GFX::SetCurrentRenderContext(nullptr);
        ParticleRenderFixture::TearDown();
    }

    GFX::RenderContext m_context;
};

TEST_F(ParticleGL, EveryVariantBuildsAndACameraFacingQuadCoversItsSquare)
{
    for (uint8_t uPass : {0, 1})
        for (bool bNormalMap : {false, true})
            for (bool bOpacity : {false, true}) {
                GFX::Shader* pShader = GFX::g_pParRenderer->GetShader(uPass, bNormalMap, bOpacity);
                ASSERT_TRUE(pShader);
                EXPECT_TRUE(pShader->GetEffect()) << pShader->GetName();
            }
    GFX::ParRenderObj& object = Object(QuietEmitter());
    GFX::Transform& t = object.GetTransform();
    t.R0 = {1, 0, 0}, t.R1 = {0, 1, 0}, t.R2 = {0, 0, 1}, t.P = {0, 0, 0};
    object.UpdateWorldMatrix();
    // Size 1 at the centre: the quad spans -0.5 .. 0.5, pixels 16 to 48.
    Tick(object, 125, {At(0, 0, 0.5f, 1.0f, 0.0f, 0x80000000u)});
    Frame();
    ASSERT_EQ(m_queue.GetOpCount(), 1u);
    m_queue.FlushTransparent();
    ASSERT_EQ(GFX::g_pD3DDevice->EndScene(), D3D_OK);
    const uint32_t uInside = BackBufferPixel(Device(), 32, 32) & 0xFF;
    EXPECT_LT(uInside, 200u) << "half-transparent black over white";
    EXPECT_GT(uInside, 60u);
    EXPECT_PRED2(NearColour, BackBufferPixel(Device(), 8, 32), 0xFFFFFFFFu) << "left of the quad";
    EXPECT_PRED2(NearColour, BackBufferPixel(Device(), 32, 56), 0xFFFFFFFFu) << "below the quad";
    ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
}

} // namespace
