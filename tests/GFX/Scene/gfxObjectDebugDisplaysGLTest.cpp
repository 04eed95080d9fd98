// A selected object's box drawn by the GL back end offscreen over what the
// scene drew before it, and read back.
#include "GFX/Scene/gfxGr.h"
#include "TOK/World/geObjectFlags.h"
#include "tests/GFX/Scene/ObjectDisplayFixture.h"

namespace {

class ObjectDebugDisplaysGL : public ObjectDisplayFixture {
protected:
    const char* Backend() const override { return "gl"; }

    uint32_t Opaque(uint32_t x, uint32_t y) { return Pixel(x, y) | 0xFF000000u; }
    // A line one pixel wide may fall on either side of its edge.
    bool WhiteAround(uint32_t x, uint32_t y, bool bColumn)
    {
        for (int d = -1; d <= 1; ++d)
            if (Near(bColumn ? Opaque(uint32_t(int(x) + d), y) : Opaque(x, uint32_t(int(y) + d)), kWhite))
                return true;
        return false;
    }
};

// The identity camera draws metres as clip space: a grey square of half a
// metre stands for the object, its box of a metre is outlined round it.
TEST_F(ObjectDebugDisplaysGL, TheBoxOfASelectedObjectOutlinesWhatWasDrawn)
{
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    m_entity.m_pDefaultState->m_ptBoxMin = BAS::Point(-50, -50, 10);
    m_entity.m_pDefaultState->m_ptBoxMax = BAS::Point(50, 50, 50);
    m_pHolder->GetTransform().P = {0.0f, 0.0f, 0.0f};
    m_pHolder->UpdateWorldMatrix();
    GFX::GrBegin(GFX::kGrDiffuse, GFX::kGrTriangleFan, true);
    GFX::GrColor(0xFF808080);
    for (const auto& [x, y] : {std::pair{-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f}, {-0.25f, 0.25f}})
        GFX::GrVertex(x, y, 0.5f);
    GFX::GrEnd();
    ASSERT_TRUE(m_engine.SubmitRenderObject(m_pHolder, TOK::gofEditorSelection, 0));
    m_pDevice->EndScene();
    for (const std::string& m : m_pDevice->Messages()) ADD_FAILURE() << m;

    EXPECT_TRUE(Near(Opaque(32, 32), 0xFF808080u)) << std::hex << Opaque(32, 32);
    EXPECT_TRUE(Near(Opaque(4, 4), 0xFF000000u)) << std::hex << Opaque(4, 4);
    EXPECT_TRUE(Near(Opaque(24, 24), 0xFF808080u)) << "the square's top-left pixel";
    EXPECT_TRUE(Near(Opaque(20, 20), 0xFF000000u)) << "between the square and its box";
    EXPECT_TRUE(WhiteAround(16, 32, true));
    EXPECT_TRUE(WhiteAround(48, 32, true));
    EXPECT_TRUE(WhiteAround(32, 16, false));
    EXPECT_TRUE(WhiteAround(32, 48, false));
}

} // namespace
