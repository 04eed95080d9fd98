// A queue drawing on the GL back end offscreen: an opaque quad over the whole
// target and a half-transparent one over its right half, read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/GFX/BackBufferPixel.h"
#include "tests/GFX/RenderQueueFixture.h"

namespace {

// The matrix stays at identity, so vertex positions are already clip space, and the pixel shader
// writes Tint unchanged. The pass names the blend factors but doesn't switch blending on; that
// comes from the queue's transparent flush.
constexpr const char* kBlendEffect = R"(
float4x4 WorldViewProjection = {1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1};
float4 Tint = {1, 1, 1, 1};
glsl V {
layout(location = VL_POSITION) in vec3 inPosition;
void main() { vl_Position(vec4(inPosition, 1.0) * WorldViewProjection); }
}
glsl P { void main() { vl_Output(Tint); } }
technique T {
    pass A {
        VertexShader = V;
        PixelShader = P;
        ZEnable = true;
        ZFunc = LessEqual;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
    }
}
)";

class RenderQueueGL : public RenderQueueFixture {
protected:
    // Sets its colour on the shader, as a concrete operation sets its parameters.
    class ColouredOp : public TestOp {
    public:
        ColouredOp(RenderQueueFixture& fixture, const float (&afColour)[4]) : TestOp(fixture, "quad")
        {
            std::memcpy(m_afColour, afColour, sizeof m_afColour);
        }
        // Both quads share one shader, so the colour has to be set for each operation during the
        // flush, just before its draw.
        void SetParams(GFX::Shader* pShader, uint32_t) override { pShader->GetEffect()->SetVector("Tint", m_afColour); }

    private:
        float m_afColour[4];
    };

    void SetUp() override
    {
        Start("gl");
        // A skip or fatal failure inside Start leaves only Start itself, so it is checked here
        // before the device is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        MakeFile("shaders/Blend.fx", kBlendEffect);
        Device().Config().logFilter = {};
        // Depth starts at 1.0, so quads at 0.5 and 0.25 both pass LessEqual.
        GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }

    // Four corners at depth z from x0 to x1 in clip space, full height.
    GFX::VertexBuffer& Quad(float x0, float x1, float z)
    {
        GFX::VertexBuffer& vb = NewVertexBuffer(4);
        // The corners run top left, top right, bottom left, bottom right, which the indices 0 1 2
        // and 2 1 3 join into two triangles. Four corners of 12 bytes fill the buffer exactly.
        const float corners[4][3] = {{x0, 1, z}, {x1, 1, z}, {x0, -1, z}, {x1, -1, z}};
        void* p = vb.Lock(0, 4, GFX::kLockDiscard);
        std::memcpy(p, corners, sizeof corners);
        vb.Unlock();
        return vb;
    }

    uint32_t Pixel(uint32_t x, uint32_t y) { return BackBufferPixel(Device(), x, y); }
};

TEST_F(RenderQueueGL, AnOpaqueAndATransparentQuad)
{
    GFX::IndexBuffer& ib = NewIndexBuffer(6);
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(ib.Lock(0, 0, 6), indices, sizeof indices);
    ib.Unlock();
    GFX::Shader* pShader = m_pCache->GetShader("Blend.fx").Get();
    ASSERT_TRUE(pShader && pShader->GetEffect());
    ASSERT_NE(pShader->GetEffect()->GetParameterByName(nullptr, "Tint"), nullptr) << "not the error shader";

    const float red[4] = {1, 0, 0, 1}, halfBlue[4] = {0, 0, 1, 0.5f};
    ColouredOp opaque(*this, red), transparent(*this, halfBlue);
    GFX::VertexBuffer& whole = Quad(-1, 1, 0.5f);
    GFX::VertexBuffer& right = Quad(0, 1, 0.25f);
    for (auto [pOp, pVertices] : {std::pair{&opaque, &whole}, std::pair{&transparent, &right}}) {
        pOp->pVertices = pVertices;
        pOp->pIndices = &ib;
        pOp->pDecl = m_pDecl;
        pOp->SetShader(0, pShader);
        pOp->SetDistance(1.0f);
    }
    transparent.bTransparent = true;
    m_queue.SetShaderSlot(0);
    // The transparent quad is added first on purpose: the order on screen comes from the two
    // flushes, not from AddOp.
    m_queue.AddOp(&transparent);
    m_queue.AddOp(&opaque);
    m_queue.FlushOpaque(false);
    m_queue.FlushTransparent();
    // The scene is closed before the pixels are read and opened again at the end, as the test
    // found it.
    ASSERT_EQ(GFX::g_pD3DDevice->EndScene(), D3D_OK);
    EXPECT_PRED2(NearColour, Pixel(16, 32), 0xFFFF0000u);
    // Source alpha 0.5 gives 0.5 * blue + 0.5 * red, about 0x80 in each of the two channels.
    EXPECT_PRED2(NearColour, Pixel(48, 32), 0xFF800080u) << "half blue over red";
    ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
}

} // namespace
