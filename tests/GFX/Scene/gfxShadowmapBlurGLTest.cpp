// The shadow map's blur effect built by the GL back end and drawn offscreen
// over a map whose left half is dark: each pass softens the edge along its
// own axis only.
#include <gtest/gtest.h>

#include <cstring>

#include "GFX/Scene/gfxShadowmap.h"
#include "tests/GFX/ShaderFixture.h"

namespace {

// Side of the map in texels. The edge lies between columns 31 and 32, and the pixels probed by the
// test (8, 32 and 56) are chosen for this size.
constexpr uint32_t kSize = 64;

class ShadowmapBlurGL : public ShaderFixture {
protected:
    // Builds the vertex layout and the half-dark map once the device is up. A failure part way
    // leaves the later pointers null, which TearDown allows for.
    void SetUp() override
    {
        Start("gl");
        // A skip or fatal failure inside Start only leaves Start, so it has to be asked for here
        // before the device is used.
        if (!m_pDevice || IsSkipped() || HasFatalFailure()) return;
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END};
        ASSERT_EQ(m_pDevice->CreateVertexDeclaration(elements, &m_pDecl), D3D_OK);
        ASSERT_EQ(m_pDevice->CreateTexture(kSize, kSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_pMap, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(m_pMap->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (uint32_t y = 0; y < kSize; ++y) {
            // Pitch counts bytes and may exceed the 256 that 64 texels take, so the row is found
            // in bytes before the cast.
            auto* pRow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (uint32_t x = 0; x < kSize; ++x) pRow[x] = x < kSize / 2 ? 0xFF000000u : 0xFFFFFFFFu;
        }
        m_pMap->UnlockRect(0);
    }
    void TearDown() override
    {
        // Unbinds the declaration before its release; both objects go before the base fixture's
        // teardown.
        if (m_pDevice) m_pDevice->SetVertexDeclaration(nullptr);
        if (m_pDecl) m_pDecl->Release();
        if (m_pMap) m_pMap->Release();
        ShaderFixture::TearDown();
    }

    // Each call clears the target and samples m_pMap afresh, so the passes are judged separately
    // and not chained.
    void DrawPass(GFX::Shader& shader, uint32_t uPass)
    {
        static constexpr float kQuad[] = {-1, -1, 0.5f, 1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f};
        const float afHalfTexel[4] = {0.5f / kSize, 0.5f / kSize, 0, 0};
        // Blue is neither of the map's colours, so a spot the quad failed to cover shows up in the
        // colour checks.
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
        ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
        m_pDevice->SetVertexDeclaration(m_pDecl);
        shader.BeginShader();
        shader.GetEffect()->SetVector("HalfTexel", afHalfTexel);
        shader.BeginPass(uPass);
        shader.GetEffect()->SetTexture("Map", m_pMap);
        // Map was set after BeginPass, and an effect passes such changes to the device only on
        // this call.
        shader.CommitChanges();
        EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, kQuad, 12), D3D_OK);
        shader.EndPass();
        shader.EndShader();
        ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
        for (const std::string& m : m_pDevice->Messages()) ADD_FAILURE() << m;
    }

    // Grey levels strictly between dark and light near the middle column.
    int GreysAcrossTheEdge(uint32_t y)
    {
        int nGreys = 0;
        // Columns 29 to 34, three on either side of the edge.
        for (uint32_t x = kSize / 2 - 3; x <= kSize / 2 + 2; ++x) {
            // Red alone is enough, as the map holds only black and white.
            const uint32_t uRed = (Pixel(x, y) >> 16) & 0xFF;
            if (uRed > 0x10 && uRed < 0xF0) ++nGreys;
        }
        return nGreys;
    }

    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
    IDirect3DTexture9* m_pMap = nullptr;
};

TEST_F(ShadowmapBlurGL, EachPassSoftensTheEdgeAlongItsAxis)
{
    BAS::RCPtr<GFX::Shader> pShader = Cache().GetShader(GFX::kShadowBlurShader);
    ASSERT_TRUE(pShader && pShader->GetEffect());
    ASSERT_NE(pShader->GetEffect()->GetParameterByName(nullptr, "HalfTexel"), nullptr) << "not the error shader";
    ASSERT_EQ(pShader->GetPassCount(), 2u);

    DrawPass(*pShader, 0);
    // Columns 8 and 56 both lie 24 from the edge, where the blur must leave the plain colours
    // alone.
    EXPECT_PRED2(NearColour, Pixel(8, 32), 0xFF000000u);
    EXPECT_PRED2(NearColour, Pixel(56, 32), 0xFFFFFFFFu);
    EXPECT_GE(GreysAcrossTheEdge(32), 2);

    DrawPass(*pShader, 1);
    EXPECT_PRED2(NearColour, Pixel(8, 32), 0xFF000000u);
    EXPECT_PRED2(NearColour, Pixel(56, 32), 0xFFFFFFFFu);
    // Every column of the map has a single colour, so averaging down it changes nothing.
    EXPECT_EQ(GreysAcrossTheEdge(32), 0) << "the down pass leaves a vertical edge sharp";
}

} // namespace
