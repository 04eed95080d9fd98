// The sample post-processing chain on the GL back end offscreen: its one
// stage writes the negative of the scene onto the screen, the right way up.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/Scene/PostprocessFixture.h"

namespace {

class PostprocessGL : public PostprocessFixture {
protected:
    void SetUp() override { StartPost("gl"); }
};

TEST_F(PostprocessGL, TheSampleStageInvertsTheScene)
{
    const std::filesystem::path sample =
        std::filesystem::path(std::getenv("VL_TEST_DATA")) / ".." / ".." / "data" / "Data" / "GFX" / "Postprocess.lua";
    std::filesystem::create_directories("Data/GFX");
    std::filesystem::copy_file(sample, "Data/GFX/Postprocess.lua");
    GFX::LoadPostprocess("Data/GFX/Postprocess.lua");
    ASSERT_EQ(Chain().stages.size(), 1u);

    GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204080, 1.0f, 0);
    const D3DRECT topLeft = {0, 0, 32, 16};
    GFX::g_pD3DDevice->Clear(1, &topLeft, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    GFX::RenderPostprocess();
    ASSERT_EQ(GFX::g_pD3DDevice->EndScene(), D3D_OK);
    EXPECT_PRED2(NearColour, BackBufferPixel(Device(), 8, 8), 0xFF00FFFFu);
    EXPECT_PRED2(NearColour, BackBufferPixel(Device(), 48, 48), 0xFFDFBF7Fu);
    EXPECT_PRED2(NearColour, BackBufferPixel(Device(), 8, 40), 0xFFDFBF7Fu);
    ExpectBackBufferMatchesGolden(Device(), "GFX/post-invert.argb", 2);
    ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
}

} // namespace
