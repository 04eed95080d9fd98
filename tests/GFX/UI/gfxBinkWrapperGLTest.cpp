// A known video frame through the UI effect's video pass on the GL back end:
// four quadrants of studio-range colours come out as their RGB, and the
// whole picture matches its golden within 3.
#include <gtest/gtest.h>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/UI/gfxBinkWrapper.h"
#include "GFX/UI/uilVideoDraw.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/ShaderFixture.h"
#include "tests/GFX/UI/UiRect.h"
#include "tests/Platform/Video/TestClip.h"

namespace {

struct Yuv {
    uint8_t y, cb, cr;
};
// Red, green, blue and a light grey, as BT.601 studio range codes them.
constexpr Yuv kQuadrants[4] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {180, 128, 128}};

// Fills a planar frame with full-size luma and chroma halved both ways. Rows are addressed through
// linesize, because a frame's rows may be padded beyond its width.
void PaintQuadrants(uint32_t, AVFrame& frame)
{
    // Whole-number division gives 0 for the first half and 1 for the second: at width 16, x = 7
    // gives 14 / 16 = 0 and x = 8 gives 1.
    const auto quadrant = [&](int x, int y, int w, int h) { return (y * 2 / h) * 2 + (x * 2 / w); };
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            frame.data[0][y * frame.linesize[0] + x] = kQuadrants[quadrant(x, y, frame.width, frame.height)].y;
    // Rounded up, so that an odd size still has chroma for its last pixel.
    const int cw = (frame.width + 1) / 2, ch = (frame.height + 1) / 2;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            // The chroma plane's own size goes in here, which keeps its quadrant borders on those
            // of the luma.
            frame.data[1][y * frame.linesize[1] + x] = kQuadrants[quadrant(x, y, cw, ch)].cb;
            frame.data[2][y * frame.linesize[2] + x] = kQuadrants[quadrant(x, y, cw, ch)].cr;
        }
}

class BinkWrapperGL : public ShaderFixture {
protected:
    void SetUp() override
    {
        Start("gl");
        // A skip or fatal failure inside Start only leaves Start itself, so SetUp has to stop here
        // on its own.
        if (!m_pDevice || IsSkipped() || HasFatalFailure())
            return;
        GFX::g_pD3DDevice = m_pDevice;
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                              D3DDECL_END};
        ASSERT_EQ(m_pDevice->CreateVertexDeclaration(elements, &m_pDecl), D3D_OK);
    }
    void TearDown() override
    {
        // The declaration is unbound before its release, while the device is still there. The
        // device is null if Start failed.
        if (m_pDevice)
            m_pDevice->SetVertexDeclaration(nullptr);
        if (m_pDecl)
            m_pDecl->Release();
        GFX::g_pD3DDevice = nullptr;
        ShaderFixture::TearDown();
    }
    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
};

TEST_F(BinkWrapperGL, AKnownFrameComesOutAsItsColours)
{
    ASSERT_TRUE(TestClip::Write("quadrants.mkv", {.iWidth = 16, .iHeight = 16, .iFrames = 1, .paint = PaintQuadrants}));
    GFX::BinkWrapper video;
    ASSERT_TRUE(video.Open("quadrants.mkv"));
    BAS::RCPtr<GFX::Shader> pShader = Cache().GetShader("GFX/UIL.fx");
    ASSERT_TRUE(pShader && pShader->GetEffect());
    GFX::UIL::Batch batch;
    batch.uKind = GFX::UIL::kVideoRect;
    // The 16-pixel frame is drawn three times as large, over 48 pixels, so the quadrants meet at
    // 32. The pixels read below, 16 and 47, lie well inside them.
    batch.dest = Rect(8, 8, 56, 56);
    batch.clip = Rect(0, 0, 64, 64);
    batch.pVideo = &video;
    m_pDevice->SetRenderState(D3DRS_ZENABLE, 0);
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
    GFX::UIL::DrawVideoBatch(batch, {64, 64, 64, 64}, *pShader, m_pDecl);
    ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
    // Anything the device reports fails the test, even if the picture is right.
    for (const std::string& m : m_pDevice->Messages())
        ADD_FAILURE() << m;
    EXPECT_PRED2(NearColour, Pixel(16, 16), 0xFFFF0000u) << "red, top left";
    EXPECT_PRED2(NearColour, Pixel(47, 16), 0xFF01FF02u) << "green, top right";
    EXPECT_PRED2(NearColour, Pixel(16, 47), 0xFF0100FFu) << "blue, bottom left";
    EXPECT_PRED2(NearColour, Pixel(47, 47), 0xFFC0BEC0u) << "grey, bottom right";
    // Inside the clip but outside the destination, so the clear colour must remain.
    EXPECT_EQ(Pixel(4, 4), 0xFF000000u) << "outside the box";
    ExpectBackBufferMatchesGolden(*m_pDevice, "GFX/Scene/ui-video-frame.argb", 3);
}

} // namespace
