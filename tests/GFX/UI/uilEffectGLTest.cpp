// The interface effect drawn by the GL back end offscreen: batches built from
// commands land on the pixels the commands name, top row at the top, with
// the vertex colour times the texture and alpha blending.
#include <gtest/gtest.h>

#include <cstring>

#include "GFX/UI/uilBatch.h"
#include "tests/GFX/ShaderFixture.h"
#include "tests/GFX/UI/UiRect.h"

namespace {

using namespace GFX::UIL;

// The geometry is scaled to this size, so the pixel checks hold only if the fixture's render
// target is 64 pixels on a side.
constexpr int32_t kScreen = 64;
// Side of the texture bound for all batches, and also the texture size given to the geometry
// builder, so texture coordinates are worked out for the texture that is really bound.
constexpr int32_t kTexture = 4;

// Owns the vertex declaration and the small texture that the effect needs. Draw turns commands
// into batches and renders them, and the tests then read single pixels through Opaque.
class UilEffectGL : public ShaderFixture {
protected:
    void SetUp() override
    {
        Start("gl");
        // Start can skip or fail the test, but that does not leave this function by itself, so the
        // device must not be used before this check.
        if (!m_pDevice || IsSkipped() || HasFatalFailure()) return;
        // The four floats of the position take 16 bytes, so the colour starts at offset 16. This
        // has to agree with the memory layout of Vertex, which Draw passes straight to the device.
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                              D3DDECL_END};
        ASSERT_EQ(m_pDevice->CreateVertexDeclaration(elements, &m_pDecl), D3D_OK);
        // White but for the texel (3, 3), which is half-transparent blue.
        ASSERT_EQ(m_pDevice->CreateTexture(kTexture, kTexture, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_pTexture,
                                           nullptr), D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(m_pTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int row = 0; row < kTexture; ++row)
            for (int col = 0; col < kTexture; ++col) {
                // The solid shapes are drawn with this texture bound and expect their pure colour,
                // so they must sample a white texel. If one sampled (3, 3) instead, red times blue
                // would come out black.
                const uint32_t u = (row == 3 && col == 3) ? 0x800000FFu : 0xFFFFFFFFu;
                // Rows are stepped by Pitch, since a locked row may be longer than its 16 bytes of
                // texels.
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch + col * 4, &u, 4);
            }
        m_pTexture->UnlockRect(0);
        // Without the depth test, later batches simply paint over earlier ones.
        m_pDevice->SetRenderState(D3DRS_ZENABLE, 0);
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }
    // Runs even when SetUp stopped early, hence the null checks. The declaration is unbound and
    // both objects are released before the base class takes its own part down.
    void TearDown() override
    {
        if (m_pDevice) m_pDevice->SetVertexDeclaration(nullptr);
        if (m_pDecl) m_pDecl->Release();
        if (m_pTexture) m_pTexture->Release();
        ShaderFixture::TearDown();
    }

    // Builds the geometry once, then draws the batches in order, a shader pass for each. A failed
    // ASSERT leaves only this function, so the calling test goes on to its pixel checks.
    void Draw(const std::vector<Command>& commands)
    {
        // Finds no image and no text, so only shapes that need neither can be drawn through this
        // helper.
        class NoSources : public IBatchSources {
            bool GetImage(int32_t, ImageSource&) const override { return false; }
            bool GetText(int32_t, TextSource&) const override { return false; }
        } sources;
        const BatchGeometry g = BuildBatchGeometry(commands, sources, {kScreen, kScreen, kTexture, kTexture});
        BAS::RCPtr<GFX::Shader> pShader = Cache().GetShader("GFX/UIL.fx");
        ASSERT_TRUE(pShader && pShader->GetEffect());
        ASSERT_NE(pShader->GetEffect()->GetParameterByName(nullptr, "tex"), nullptr) << "not the error shader";
        m_pDevice->SetVertexDeclaration(m_pDecl);
        ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
        for (const Batch& batch : g.batches) {
            pShader->BeginShader();
            pShader->GetEffect()->SetTexture("tex", m_pTexture);
            pShader->BeginPass(0);
            pShader->CommitChanges();
            const bool bLines = batch.uKind == kLineList;
            // The device counts primitives, not vertices: two vertices make a line and three a
            // triangle, so a rectangle of 6 vertices is 2 primitives.
            m_pDevice->DrawPrimitiveUP(bLines ? D3DPT_LINELIST : D3DPT_TRIANGLELIST,
                                       batch.uVertexCount / (bLines ? 2 : 3), &g.vertices[batch.uFirstVertex],
                                       sizeof(Vertex));
            pShader->EndPass();
            pShader->EndShader();
        }
        ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
        // Messages collected by the device fail the test even if the pixels are right.
        for (const std::string& m : m_pDevice->Messages()) ADD_FAILURE() << m;
    }

    // Fields not passed in, such as b, keep the defaults of Command; a triangle needs its b set
    // afterwards.
    static Command Shape(uint32_t uType, uint32_t uColor, const BAS::Box& a, const BAS::Box& clip)
    {
        Command cmd;
        cmd.uType = uType;
        cmd.uColor = uColor;
        cmd.a = a;
        cmd.clip = clip;
        return cmd;
    }

    // Forces alpha to 255 so that comparisons look at colour alone, whatever blending left in the
    // target's alpha.
    uint32_t Opaque(uint32_t x, uint32_t y) { return Pixel(x, y) | 0xFF000000u; }

    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
    IDirect3DTexture9* m_pTexture = nullptr;
};


const BAS::Box kAll = Rect(0, 0, kScreen, kScreen);

// Max exclusive, top row at the top: exactly the pixels 10..29 x 4..11.
TEST_F(UilEffectGL, ASolidRectangleCoversExactlyItsPixels)
{
    // Columns 30 and 12 rows down are already outside, so one pixel too many on any side fails the
    // loop below.
    Draw({Shape(uilSolidRect, 0xFFFF0000, Rect(10, 4, 30, 12), kAll)});
    for (int32_t y = 0; y < kScreen; ++y)
        for (int32_t x = 0; x < kScreen; ++x) {
            const bool bInside = x >= 10 && x < 30 && y >= 4 && y < 12;
            ASSERT_EQ(Opaque(x, y), bInside ? 0xFFFF0000u : 0xFF000000u) << x << "," << y;
        }
}

TEST_F(UilEffectGL, ClippedShapesAndBlending)
{
    Command triangle = Shape(uilSolidTriangle, 0xFF00FF00, Rect(0, 40, 63, 40), Rect(0, 0, 32, 64));
    // Third corner of the triangle, (0, 63), in the min corner of b.
    triangle.b = Rect(0, 63, 0, 0);
    Draw({triangle, Shape(uilSolidRect, 0x80FFFFFF, Rect(40, 0, 64, 20), kAll),
          Shape(uilLine, 0xFF0000FF, Rect(0, 30, 63, 30), Rect(0, 0, 20, 64))});
    EXPECT_PRED2(NearColour, Opaque(5, 45), 0xFF00FF00u);
    // At y = 42 the triangle reaches to about x = 57, so only the clip box can keep this pixel
    // black.
    EXPECT_PRED2(NearColour, Opaque(40, 42), 0xFF000000u) << "clipped at x = 32";
    EXPECT_PRED2(NearColour, Opaque(50, 10), 0xFF808080u) << "half white over black";
    // A line on a pixel row's edge may land on either row.
    const auto lineAt = [&](uint32_t x) { return Opaque(x, 29) == 0xFF0000FFu || Opaque(x, 30) == 0xFF0000FFu; };
    EXPECT_TRUE(lineAt(10));
    EXPECT_FALSE(lineAt(30)) << "the line clipped at x = 20";
}

} // namespace
