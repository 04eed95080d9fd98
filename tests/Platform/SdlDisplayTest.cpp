// Opens a real window on a real display. It runs only when asked, since tests
// need no display: VL_TEST_DISPLAY=1 with DISPLAY set (e.g. under xvfb-run).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "Platform/SDL/SdlWindowSystem.h"

using namespace Platform;

TEST(SdlDisplay, WindowOpensAndReportsItsPlacement)
{
    if (!std::getenv("VL_TEST_DISPLAY") || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "set VL_TEST_DISPLAY=1 with a DISPLAY to open a real window";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    SdlWindowSystem system;
    ASSERT_TRUE(system.IsVideoAvailable()) << SDL_GetError();
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    int32_t iWidth = 0, iHeight = 0;
    system.GetDesktopSize(iWidth, iHeight);
    EXPECT_GT(iWidth, 0);
    ASSERT_TRUE(system.CreateMainWindow("real window", Rect{40, 30, 360, 270}, false)) << SDL_GetError();
    // The window manager may place the window; its size is ours.
    SDL_Window* pWindow = SDL_GetWindowFromID(1);
    ASSERT_NE(pWindow, nullptr);
    int iClientWidth = 0, iClientHeight = 0;
    SDL_GetWindowSize(pWindow, &iClientWidth, &iClientHeight);
    EXPECT_EQ(iClientWidth, 320);
    EXPECT_EQ(iClientHeight, 240);
    EXPECT_TRUE(SDL_GetWindowFlags(pWindow) & SDL_WINDOW_SHOWN);
    WindowMessage msg;
    while (system.PeekMessage(msg)) {
    }
    EXPECT_TRUE(system.DestroyMainWindow());
}
