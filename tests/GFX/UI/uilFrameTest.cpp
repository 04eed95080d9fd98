/*
 * Checks the start, stop and size queries of the interface layer. Init corrects the text area
 * variable, resets the drawing state and enters the update hook, and Shutdown removes the hook
 * again. The variables and the hook are global, so the fixture has to undo them after a test.
 */
#include "GFX/UI/uilFrame.h"

#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/UI/uilBatch.h"
#include "GFX/UI/uilVars.h"
#include "tests/GFX/UI/ScreenFixture.h"

using namespace GFX::UIL;

namespace {

class UilFrame : public ScreenFixture {
protected:
    void TearDown() override
    {
        Shutdown();
        // The variables outlive the test, so later tests would otherwise see the values set here.
        g_varUiTextureWidth.Set(2048);
        g_varUiTextCacheWidth.Set(1024);
        ScreenFixture::TearDown();
    }
};

TEST_F(UilFrame, InitKeepsTheTextAreaWithinAnEighthOfTheTexture)
{
    // With 2048 the limits are 2048 / 8 = 256 and 2048 - 256 = 1792. A negative texture width
    // gives 0.
    const struct {
        int32_t iTexture, iText, iExpected;
    } cases[] = {{2048, 100, 256}, {2048, 2000, 1792}, {2048, 1024, 1024}, {-5, 10, 0}};
    for (const auto& c : cases) {
        g_varUiTextureWidth.Set(c.iTexture);
        g_varUiTextCacheWidth.Set(c.iText);
        Init();
        EXPECT_EQ(g_varUiTextCacheWidth.Get(), c.iExpected) << c.iTexture << " " << c.iText;
    }
}

TEST_F(UilFrame, InitTakesItsFrameEntryAndTheDefaultStateShutdownLeaves)
{
    SetColor(0x12345678);
    Init();
    EXPECT_EQ(GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(GetClipRect(), GetScreenSize());
    EXPECT_NE(GFX::GetFrameSubsystems().pfnUiUpdate, nullptr);
    Shutdown();
    EXPECT_EQ(GFX::GetFrameSubsystems().pfnUiUpdate, nullptr);
}

TEST_F(UilFrame, SizesComeFromTheScreenAndTheVariables)
{
    UseScreen(640, 0);
    g_varUiTextureWidth.Set(512);
    const ScreenAndTexture sizes = CurrentSizes();
    EXPECT_EQ(sizes.iScreenWidth, 640);
    EXPECT_EQ(sizes.iScreenHeight, 1) << "never 0";
    EXPECT_EQ(sizes.iTextureWidth, 512);
    EXPECT_EQ(sizes.iTextureHeight, 1024);
}

} // namespace
