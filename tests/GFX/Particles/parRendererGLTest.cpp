// The particle effects on the GL back end offscreen: every variant builds,
// a camera-facing quad blends over a white target where its corners say,
// and blend modes, a sheet frame, an oriented quad and the tween's two ends
// match small golden pictures over a grey target.
#include <gtest/gtest.h>

#include <cmath>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reShader.h"
#include "tests/GFX/Particles/ParticleRenderFixture.h"
#include "GFX/Textures/reTextureManager.h"
#include "GFX/Textures/txDtmVars.h"
#include "tests/GFX/BackBufferPixel.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/IdentityCameraGL.h"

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

// An 8 x 8 uncompressed 32-bit TGA, top row first, one colour
// (0xAARRGGBB) per quadrant: top left, top right, bottom left, bottom right.
std::string QuadrantTga(const uint32_t (&aQuadrant)[4])
{
    std::string strFile = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 8, 0, 32, 0x28};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint32_t c = aQuadrant[(y >= 4 ? 2 : 0) + (x >= 4 ? 1 : 0)];
            for (int iShift : {0, 8, 16, 24}) strFile += static_cast<char>(c >> iShift & 0xFF);
        }
    return strFile;
}

// The texture registry on the device, with a white texture and a 2 x 2
// sheet of red, green, blue and yellow frames loaded before any particle
// names them.
class ParticleGoldenGL : public ParticleGL {
protected:
    void SetUp() override
    {
        ParticleGL::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GFX::g_bDtmUseAsyncReader = false;
        GFX::CreateTextureManager();
        GFX::g_pTextureManager->GetLowLevel().SetDevice(GFX::g_pD3DDevice);
        MakeFile("white.tga", QuadrantTga({0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}));
        MakeFile("sheet.tga", QuadrantTga({0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00}));
        for (const char* szName : {"white.tga", "sheet.tga"})
            GFX::g_pTextureManager->FindOrAddTexture(szName, GFX::TextureKind::Standalone);
        GFX::g_pTextureManager->FrameStep();
        GFX::g_pTextureManager->FrameStep();
        GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGrey, 1.0f, 0);
    }
    void TearDown() override
    {
        m_objects.clear();
        if (GFX::g_pTextureManager) GFX::DestroyTextureManager();
        GFX::g_bDtmUseAsyncReader = true;
        ParticleGL::TearDown();
    }

    static constexpr uint32_t kGrey = 0xFF404040;
};

// One particle on a 2 x 2 sheet: the older and the newer state, the drawn
// moment, and the RGB expected at one pixel of the middle row.
struct GoldenCase {
    const char* szName;
    std::string strBlend, strTexture;
    GFX::Particles::Particle older, newer;
    uint32_t uOrientFlags;
    int8_t nFrameX, nFrameY;
    int32_t iNowMs;
    uint32_t uCentre;
    uint32_t uCentreX;
};

GFX::Particles::Particle Orange(float x, float fSize = 1.0f) { return At(x, 0, 0.5f, fSize, 0.0f, 0x80FF8040u); }

GFX::Particles::Particle Tilted()
{
    GFX::Particles::Particle p = At(0, 0, 0.5f, 1.0f, 0.0f, 0xFFFFFFFFu);
    for (GFX::Particles::ParticleState& s : p.m_aState) s.m_vDir = {std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)};
    return p;
}

TEST_F(ParticleGoldenGL, QuadsMatchTheirGoldenPictures)
{
    const GFX::Particles::Particle white = At(0, 0, 0.5f, 1.0f, 0.0f, 0xFFFFFFFFu);
    // Over grey 0x40: orange 0xFF8040 at half opacity.
    const GoldenCase cases[] = {
        {"blend", "blend", "white.tga", Orange(0), Orange(0), 0, 0, 0, 0, 0xA06040, 32},
        {"add", "add", "white.tga", Orange(0), Orange(0), 0, 0, 0, 0, 0xC08060, 32},
        {"blend-and-add", "blend-and-add", "white.tga", Orange(0), Orange(0), 0, 0, 0, 0, 0xFFA060, 32},
        {"overlay", "overlay", "white.tga", Orange(0), Orange(0), 0, 0, 0, 0, 0xCF7040, 32},
        // Frame (1, 0) of the sheet: its top right, green.
        {"frame", "blend", "sheet.tga", white, white, 0, 1, 0, 0, 0x00FF00, 32},
        // Facing along an axis tilted 45 degrees about y: half as wide, in pass 1.
        {"oriented", "blend", "white.tga", Tilted(), Tilted(), GFX::Particles::kOrientAlongAxis, 0, 0, 0, 0xFFFFFF,
         32},
        {"tween-0", "blend", "white.tga", Orange(-0.5f, 0.5f), Orange(0.5f, 0.5f), 0, 0, 0, 125, 0xA06040, 16},
        {"tween-1", "blend", "white.tga", Orange(-0.5f, 0.5f), Orange(0.5f, 0.5f), 0, 0, 0, 250, 0xA06040, 48},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.szName);
        m_objects.clear();
        GFX::ParRenderObj& object =
            Object(QuietEmitter(Setting("shader", c.strBlend) + Setting("tex-frames-x", "2") +
                                    Setting("tex-frames-y", "2"),
                                c.strTexture));
        GFX::Transform& t = object.GetTransform();
        t.R0 = {1, 0, 0}, t.R1 = {0, 1, 0}, t.R2 = {0, 0, 1}, t.P = {0, 0, 0};
        object.UpdateWorldMatrix();
        Tick(object, 125, {});
        Tick(object, 250, {});
        const int32_t iNewer = object.GetSystem().GetPhase() & 1;
        GFX::Particles::Particle p = c.newer;
        p.m_aState[1 - iNewer] = c.older.m_aState[0];
        p.m_uOrientFlags = c.uOrientFlags;
        p.m_nFrameX = c.nFrameX;
        p.m_nFrameY = c.nFrameY;
        object.GetSystem().GetParticles() = {p};
        s_iFakeNow = c.iNowMs;
        GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGrey, 1.0f, 0);
        Frame();
        ASSERT_EQ(m_queue.GetOpCount(), 1u);
        m_queue.FlushTransparent();
        ASSERT_EQ(GFX::g_pD3DDevice->EndScene(), D3D_OK);
        EXPECT_PRED2(NearColour, BackBufferPixel(Device(), c.uCentreX, 32) & 0xFFFFFF, c.uCentre);
        ExpectBackBufferMatchesGolden(Device(), std::string("GFX/Particles/") + c.szName + ".argb", 8);
        m_queue.Clear();
        ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
    }
}

} // namespace
