// A row of courier labels drawn by the GL back end offscreen from the
// sample's font image, against a golden picture: each label's letters in
// their cells, centred on its point, with their dark outline on the ground.
#include "GFX/UI/gfxCourierText.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/UI/CourierFixture.h"

namespace {

using namespace GFX;

class CourierTextGL : public CourierFixture {
protected:
    void SetUp() override
    {
        StartCourier("gl", true);
        if (!m_pRenderDevice || IsSkipped() || HasFatalFailure()) return;
        GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF50A050u, 1.0f, 0);
    }
};

TEST_F(CourierTextGL, ARowOfLabelsMatchesItsPicture)
{
    CourierText::BeginFrame(m_view);
    CourierText::AddLabel({-0.62f, 0.45f, 0.5f}, "A");
    CourierText::AddLabel({0.0f, 0.45f, 0.5f}, "b7");
    CourierText::AddLabel({0.62f, 0.45f, 0.5f}, "#");
    CourierText::AddLabel({0.0f, -0.4f, 0.5f}, "Ok\nxy");
    CourierText::Render();
    EXPECT_EQ(GFX::g_pTextureManager->GetTextureSize(GFX::g_pTextureManager->FindOrAddTexture(
                  CourierText::kFontImage, GFX::TextureKind::Standalone)),
              BAS::Point(160, 102));
    GFX::g_pD3DDevice->EndScene();
    for (const std::string& m : Device().Messages()) ADD_FAILURE() << m;
    ExpectBackBufferMatchesGolden(Device(), "GFX/Scene/courier-labels.argb", 8);
    GFX::g_pD3DDevice->BeginScene();
}

} // namespace
