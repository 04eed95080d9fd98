// UI images packed into the atlas, uploaded by their dirty rectangles and
// drawn by the GL back end offscreen as one quad over the whole atlas (in
// the device cursor's layout and effect): each
// image shows at its node, pixel for pixel, the white block at the corner.
#include <gtest/gtest.h>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/Scene/gfxPositionUvDecl.h"
#include "GFX/UI/gfxDXCursor.h"
#include "GFX/UI/gfxUIImages.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/ShaderFixture.h"
#include "tests/GFX/UI/ImageAtlasFixture.h"

namespace {

using namespace GFX::UIL;

// The atlas is the 64 x 64 right of the 32-wide text cache: the screen's size.
constexpr int32_t kWidth = 96, kHeight = 64, kTextCache = 32;

// The images module is set up over three textures: the system-memory one that images are packed
// into, the default-pool one that is drawn, and a staging one handed to InitImages. The pointers
// start null so that TearDown can run after a SetUp that stopped halfway.
class UIImagesGL : public ShaderFixture {
protected:
    void SetUp() override
    {
        Start("gl");
        // A skip or fatal failure inside Start leaves only Start itself, so SetUp has to look for
        // it before using the device.
        if (!m_pDevice || IsSkipped() || HasFatalFailure()) return;
        GFX::g_pD3DDevice = m_pDevice;
        m_pDecl = GFX::CreatePositionUvDecl("test declaration");
        ASSERT_NE(m_pDecl, nullptr);
        // UpdateTexture copies from a system-memory texture to a default-pool one, and both need
        // the same size and format.
        ASSERT_EQ(m_pDevice->CreateTexture(kWidth, kHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &m_pSystem, nullptr), D3D_OK);
        ASSERT_EQ(m_pDevice->CreateTexture(kWidth, kHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &m_pDrawn, nullptr), D3D_OK);
        ASSERT_EQ(m_pDevice->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &m_pStaging, nullptr), D3D_OK);
        InitImages({m_pDevice, m_pSystem, m_pStaging, kWidth, kHeight, kTextCache});
    }
    void TearDown() override
    {
        // The images module was handed the textures and the device, so it shuts down before they
        // are released.
        ShutdownImages();
        if (m_pDevice) m_pDevice->SetVertexDeclaration(nullptr);
        if (m_pDecl) m_pDecl->Release();
        for (IDirect3DTexture9* p : {m_pSystem, m_pDrawn, m_pStaging})
            if (p) p->Release();
        GFX::g_pD3DDevice = nullptr;
        ShaderFixture::TearDown();
    }

    // The atlas part of the uploaded texture onto the whole screen.
    void DrawAtlas()
    {
        GFX::CursorVertex quad[6];
        GFX::BuildCursorQuad(0, 0, 64, 64, 64, 64, quad);
        // The quad's u runs over 0..1, but the atlas starts at column 32 of 96, so u0 is 1/3: u =
        // 0 becomes 1/3 and u = 1 stays 1. The atlas has the texture's full height, so v needs no
        // change.
        const float u0 = float(kTextCache) / kWidth;
        for (GFX::CursorVertex& v : quad) v.u = u0 + v.u * (1 - u0);
        BAS::RCPtr<GFX::Shader> pShader = Cache().GetShader("GFX/billboard.fx");
        ASSERT_TRUE(pShader && pShader->GetEffect());
        m_pDevice->SetRenderState(D3DRS_ZENABLE, 0);
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        m_pDevice->SetVertexDeclaration(m_pDecl);
        ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
        pShader->BeginShader();
        pShader->GetEffect()->SetTexture("image", m_pDrawn);
        pShader->BeginPass(0);
        pShader->CommitChanges();
        m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(GFX::CursorVertex));
        pShader->EndPass();
        pShader->EndShader();
        ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
        // Messages the device collected while drawing fail the test even when the picture is
        // right.
        for (const std::string& m : m_pDevice->Messages()) ADD_FAILURE() << m;
    }

    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
    IDirect3DTexture9* m_pSystem = nullptr;
    IDirect3DTexture9* m_pDrawn = nullptr;
    IDirect3DTexture9* m_pStaging = nullptr;
};

TEST_F(UIImagesGL, ThreePackedImagesDrawnAsOneQuad)
{
    // Each image has its own seed, so one shown in another's place does not pass for it.
    const struct {
        const char* szName;
        int32_t w, h;
        uint8_t seed;
    } images[] = {{"a.png", 20, 12, 0x40}, {"b.png", 16, 16, 0x80}, {"c.png", 24, 8, 0xC0}};
    int32_t indices[3];
    for (size_t i = 0; i < 3; ++i) {
        MakeFile(images[i].szName, PatternPng(images[i].w, images[i].h, images[i].seed));
        indices[i] = GetImageIndex(images[i].szName);
        ASSERT_GE(indices[i], 0);
    }
    bool bForce = false;
    // The images get their places in the system texture here; UpdateTexture then brings the dirty
    // rectangles to the texture that is drawn.
    UpdateImageAtlas(bForce);
    ASSERT_EQ(m_pDevice->UpdateTexture(m_pSystem, m_pDrawn), D3D_OK);
    DrawAtlas();

    for (size_t i = 0; i < 3; ++i) {
        const Image& image = GetImage(indices[i]);
        ASSERT_GE(image.atlasNode, 0) << images[i].szName;
        // Node positions count from the whole texture's corner, text cache included. A node at x =
        // 40 therefore shows at screen column 40 - 32 = 8.
        const BAS::Point at = GetImagePacker().GetNodePosition(image.atlasNode);
        // The four corners and the middle are probed: for the 20 x 12 image (0,0), (19,0), (0,11),
        // (19,11) and (10,6). A shifted, flipped or cut image misses at least one.
        for (const auto& [x, y] : {std::pair{0, 0}, {image.width - 1, 0}, {0, image.height - 1},
                                   {image.width - 1, image.height - 1}, {image.width / 2, image.height / 2}})
            EXPECT_EQ(BackBufferPixel(*m_pDevice, uint32_t(at.x - kTextCache + x), uint32_t(at.y + y)) | 0xFF000000u,
                      PatternPixel(images[i].seed, x, y))
                << images[i].szName << " " << x << "," << y;
    }
    // The golden picture covers what the probes above leave out, the gaps between images among it.
    ExpectBackBufferMatchesGolden(*m_pDevice, "GFX/Scene/ui-packed-images.argb", 1);
}

} // namespace
