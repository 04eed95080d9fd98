// A text code renderable drawn by the GL back end offscreen and read back:
// its letters in their colour and pixel size at the projected centre, its
// shadow one pixel right and down.
#include "tests/GFX/Scene/CodeRenderableFixture.h"

namespace {

using namespace GFX;

class CodeRenderablesGL : public CodeRenderableFixture {
protected:
    void SetUp() override
    {
        Start("gl");
        if (!m_pDevice || IsSkipped() || HasFatalFailure()) return;
        BAS::Terminal::SetMode(64, 64, false);
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }

    uint32_t Opaque(uint32_t x, uint32_t y) { return Pixel(x, y) | 0xFF000000u; }
};

TEST_F(CodeRenderablesGL, TextAndItsShadowReachThePixels)
{
    TOK::GameObject& object = NewObject({"Text"});
    m_pMembers->m_strings = {{"text", "ab"}};
    m_pMembers->m_ints = {{"color1", int32_t(0xFFFF0000)}, {"color2", int32_t(0xFF0000FF)}};
    std::unique_ptr<ICodeRenderable> p = CreateCodeRenderable(object);
    ASSERT_EQ(As<TextCR>(p).GetWidth(), 12);
    p->Draw();
    m_pDevice->EndScene();
    for (const std::string& m : m_pDevice->Messages()) ADD_FAILURE() << m;

    // 12 x 10 pixels round the centre (32, 32), columns 26 to 37 and rows
    // 27 to 36, of the face's grey 0xF0F0F2 tinted; the shadow shows below
    // and right of them.
    for (const auto& [x, y] : {std::pair{26u, 27u}, {37u, 36u}, {32u, 32u}})
        EXPECT_TRUE(Near(Opaque(x, y), 0xFFF00000u)) << x << "," << y << " " << std::hex << Opaque(x, y);
    for (const auto& [x, y] : {std::pair{38u, 37u}, {38u, 28u}, {27u, 37u}})
        EXPECT_TRUE(Near(Opaque(x, y), 0xFF0000F2u)) << x << "," << y << " " << std::hex << Opaque(x, y);
    for (const auto& [x, y] : {std::pair{25u, 32u}, {38u, 27u}, {26u, 37u}, {32u, 26u}, {32u, 38u}})
        EXPECT_TRUE(Near(Opaque(x, y), 0xFF000000u)) << x << "," << y << " " << std::hex << Opaque(x, y);
}

} // namespace
