// The sample's interface panel as its RenderUIL in the sample's autorun.lua
// draws it, from texgen's pictures, in the installed face that "Arial, 16"
// resolves to, by the GL back end offscreen at 256 × 256 against a golden.
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/UI/SamplePanelFixture.h"

namespace {

using SamplePanelGL = SamplePanelFixture;

TEST_F(SamplePanelGL, ThePanelOverTheScene)
{
    GFX::UIL::Invalidate();
    const std::vector<uint32_t> picture = FrameOverBlack(kSide);
    EXPECT_EQ(At(picture, 12, 60), 0xFFC8A046u) << "the frame's border, stretched down the left edge";
    EXPECT_TRUE(At(picture, 100, 79) == 0xFFC8A046u || At(picture, 100, 80) == 0xFFC8A046u) << "the rule at y 80";
    EXPECT_EQ(At(picture, 226, 92), 0xFFC8A046u) << "the pointer";
    EXPECT_EQ(At(picture, 12, 170), 0xFFC8A046u) << "the minimap's frame; with no map the minimap draws nothing";
    EXPECT_EQ(At(picture, 5, 200), 0xFF000000u) << "nothing outside the panel";
    ExpectPictureMatchesGolden(picture, "GFX/Scene/ui-sample-panel.argb", 2, kSide);
}

} // namespace
