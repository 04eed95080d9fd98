// Texts drawn by the GL back end offscreen at 256 × 256 from the text area
// (128 pixels wide) of a 512 × 256 UI texture: plain, outlined, shadowed and
// stretched words in DejaVu Sans against a golden; words wider than 64
// pixels are cut into strips of 32.
#include <gtest/gtest.h>

#include "GFX/Scene/gfxFontFace.h"
#include "GFX/UI/gfxWinFontFace.h"
#include "GFX/UI/uilTextCache.h"
#include "GFX/UI/uilTextCommands.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/UI/UiLayerFixture.h"
#include "tests/GFX/UI/UiRect.h"

using namespace GFX::UIL;

namespace {

constexpr uint32_t kSide = 256;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr const char* kFont = "DejaVu Sans, 16";

// Runs the UI layer with real font faces. The face maker is installed before the layer starts and
// taken out again after it ends, so that it does not outlast the test.
class UilTextGL : public UiLayerFixture {
protected:
    void SetUp() override
    {
        GFX::UseWinFontFaces();
        StartLayer("gl", kSide, 512, 256, 128);
        // Without a started layer there is no device to set the render state on.
        if (!m_bStarted) return;
        if (!GFX::FindOrCreateFontFace(kFont)) GTEST_SKIP() << "no DejaVu Sans";
        // With the depth test off, quads cover each other in drawing order, which puts glyphs over
        // their outline or shadow.
        m_pDevice->SetRenderState(D3DRS_ZENABLE, 0);
    }
    void TearDown() override
    {
        UiLayerFixture::TearDown();
        GFX::SetFontFaceMaker(nullptr);
    }

    std::vector<uint32_t> DrawFrame()
    {
        std::vector<uint32_t> picture = FrameOverBlack(kSide);
        // Blending may leave any alpha in the target; forcing it to opaque lets pixels be compared
        // with whole colour constants.
        for (uint32_t& p : picture) p |= 0xFF000000u;
        return picture;
    }
    // Counts exact matches in a box whose right and bottom edges are excluded. Blended edge pixels
    // do not match, so the tests ask for a minimum of solid pixels. The box must lie inside the
    // picture, as nothing clips it.
    static size_t CountColour(const std::vector<uint32_t>& picture, const BAS::Box& box, uint32_t uColour)
    {
        size_t n = 0;
        for (int32_t y = box.min.y; y < box.max.y; ++y)
            for (int32_t x = box.min.x; x < box.max.x; ++x) n += picture[size_t(y) * kSide + x] == uColour;
        return n;
    }
};

TEST_F(UilTextGL, OutlinedAndShadowedWordsOverTheirEffect)
{
    Queue([] {
        DrawText("Plain text", BAS::Point(10, 10), kFont, 0xFFFFFFFF);
        // A box without width or height keeps the text at its natural size from the corner (10,
        // 60).
        StretchTextEffect(Rect(10, 60, 10, 60), "Outlined text", kFont, 0xFFFFFFFF, kEffectOutline, 0xFFFF0000, 2,
                          BAS::Point(0, 0));
        StretchTextEffect(Rect(10, 110, 10, 110), "Shadowed text", kFont, 0xFFFFFF00, kEffectShadow, 0xFF0000FF, 3,
                          BAS::Point(1, 1));
        StretchText("Stretched", Rect(10, 160, 246, 200), kFont, 0xFF00FF00);
    });
    const std::vector<uint32_t> picture = DrawFrame();
    ASSERT_EQ(GetBatches().size(), 1u) << "every word from the text area, in one batch";
    // Confirms that the picture exercises strips: at least one word here must be wider than 64
    // pixels, or the golden would not cover the seams.
    bool bStrips = false;
    for (int32_t i = 0; i < GetTextEntryCount(); ++i) {
        TextSource source;
        ASSERT_TRUE(GetTextSource(i, source));
        bStrips = bStrips || source.strips.size() > 1;
    }
    EXPECT_TRUE(bStrips) << "a word wider than half the text area";
    EXPECT_GT(CountColour(picture, Rect(0, 0, 256, 50), 0xFFFFFFFFu), 20u);
    EXPECT_EQ(CountColour(picture, Rect(0, 0, 256, 50), 0xFFFF0000u), 0u) << "plain text has no outline";
    EXPECT_GT(CountColour(picture, Rect(0, 55, 256, 100), 0xFFFF0000u), 100u) << "the outline";
    EXPECT_GT(CountColour(picture, Rect(0, 55, 256, 100), 0xFFFFFFFFu), 20u) << "the glyphs over it";
    EXPECT_GT(CountColour(picture, Rect(0, 105, 256, 150), 0xFF0000FFu), 50u) << "the shadow";
    // Looks just at the right end of the box, x from 200 to 245, which the word reaches when it is
    // stretched.
    EXPECT_GT(CountColour(picture, Rect(200, 160, 246, 200), 0xFF00FF00u), 20u) << "stretched to the box's right";
    ExpectPictureMatchesGolden(picture, "GFX/Scene/ui-text.argb", 2, kSide);
}

} // namespace
