// Immediate-mode batches drawn by the GL back end offscreen and read back:
// a fan, lines, a blended fan over it and a large point; every variant of
// the effect builds.
#include "tests/GFX/Scene/GrFixture.h"

namespace {

using namespace GFX;

class GrGL : public GrFixture {
protected:
    void SetUp() override
    {
        StartGr("gl");
        if (!m_pDevice || IsSkipped() || HasFatalFailure()) return;
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }

    // The colour alone: what the back buffer's alpha holds is not drawn for.
    uint32_t Opaque(uint32_t x, uint32_t y) { return Pixel(x, y) | 0xFF000000u; }

    // A square of half-side 0.5 round the centre, in clip space.
    static void Fan(uint32_t uColour)
    {
        GrBegin(kGrDiffuse, kGrTriangleFan, true);
        GrColor(uColour);
        GrVertex(0, 0, 0.5f);
        for (const auto& [x, y] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}})
            GrVertex(x, y, 0.5f);
        GrEnd();
    }
};

// The driver builds every variant of the immediate-mode effect and the
// billboard effect: none falls back to the error shader, which has none of
// their parameters.
TEST_F(GrGL, TheDriverBuildsEveryVariantAndTheBillboard)
{
    for (int32_t iFormat = 0; iFormat < kGrFormatCount; ++iFormat)
        for (const auto& [iColour, iAlpha] : {std::pair{2, 2}, {1, 1}, {1, 2}, {3, 3}}) {
            BAS::RCPtr<Shader> pShader = Cache().GetShader(GrVariantName(iFormat, iColour, iAlpha));
            ASSERT_TRUE(pShader && pShader->GetEffect());
            EXPECT_NE(pShader->GetEffect()->GetParameterByName(nullptr, "ZFunc"), nullptr)
                << GrVariantName(iFormat, iColour, iAlpha);
        }
    BAS::RCPtr<Shader> pBillboard = Cache().GetShader("GFX/billboard.fx");
    ASSERT_TRUE(pBillboard && pBillboard->GetEffect());
    for (const char* szParameter : {"image", "position", "color"})
        EXPECT_NE(pBillboard->GetEffect()->GetParameterByName(nullptr, szParameter), nullptr) << szParameter;
}

TEST_F(GrGL, FansLinesAndPointsReachThePixels)
{
    Fan(0xFFFF0000);
    GrBegin(kGrDiffuse, kGrLineList, true);
    GrColor(0xFF00FF00);
    GrVertex(-1, 0.75f, 0.5f);
    GrVertex(1, 0.75f, 0.5f);
    GrEnd();
    GrBegin(kGrDiffuse | kGrPointSize, kGrPointList, true);
    GrColor(0xFF0000FF);
    GrSetPointSize(5.0f);
    GrVertex(-0.75f, -0.75f, 0.5f);
    GrEnd();
    m_pDevice->EndScene();
    for (const std::string& m : m_pDevice->Messages()) ADD_FAILURE() << m;

    EXPECT_TRUE(Near(Opaque(32, 32), 0xFFFF0000u)) << std::hex << Opaque(32, 32);
    EXPECT_TRUE(Near(Opaque(17, 46), 0xFFFF0000u)) << std::hex << Opaque(17, 46);
    EXPECT_TRUE(Near(Opaque(2, 2), 0xFF000000u));
    EXPECT_TRUE(Near(Opaque(32, 7), 0xFF00FF00u) || Near(Opaque(32, 8), 0xFF00FF00u))
        << std::hex << Opaque(32, 7) << " " << Opaque(32, 8);
    // The point is five pixels wide round (8, 56).
    EXPECT_TRUE(Near(Opaque(9, 57), 0xFF0000FFu)) << std::hex << Opaque(9, 57);
    EXPECT_TRUE(Near(Opaque(7, 55), 0xFF0000FFu)) << std::hex << Opaque(7, 55);
    EXPECT_TRUE(Near(Opaque(12, 56), 0xFF000000u));
}

TEST_F(GrGL, BlendingMixesByTheVertexAlpha)
{
    Fan(0xFFFF0000);
    GrSetAlphaBlend(true);
    Fan(0x800000FF);
    GrSetAlphaBlend(false);
    m_pDevice->EndScene();
    EXPECT_TRUE(Near(Opaque(32, 32), 0xFF7F0080u)) << std::hex << Opaque(32, 32);
}

} // namespace
