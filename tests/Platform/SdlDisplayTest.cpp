// Opens a real window on a real display. It runs only when asked, since tests
// need no display: VL_TEST_DISPLAY=1 with DISPLAY set (e.g. under xvfb-run).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "Platform/SDL/SdlWindowSystem.h"
// Xlib last: its macros (None, Bool) would clash with the names above.
#include <SDL2/SDL_syswm.h>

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

// Without a window manager a window can be destroyed by any client. The
// draws already on their way meet a window that is gone; that must not end
// the process, and the loss reaches the game as a close.
TEST(SdlDisplay, AWindowDestroyedByAnotherClientClosesTheGame)
{
    if (!std::getenv("VL_TEST_DISPLAY") || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "set VL_TEST_DISPLAY=1 with a DISPLAY to open a real window";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    SdlWindowSystem system;
    ASSERT_TRUE(system.CreateMainWindow("destroyed window", Rect{0, 0, 320, 240}, false)) << SDL_GetError();
    std::unique_ptr<IGLWindowContext> pContext = system.CreateGLContext();
    ASSERT_NE(pContext, nullptr) << SDL_GetError();
    pContext->MakeCurrent();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GetWindowFromID(1), &info)) << SDL_GetError();
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);

    Display* pOther = XOpenDisplay(nullptr);
    ASSERT_NE(pOther, nullptr);
    XDestroyWindow(pOther, info.info.x11.window);
    XSync(pOther, False);
    XCloseDisplay(pOther);

    bool bClosed = false;
    WindowMessage msg;
    for (int i = 0; i < 200 && !bClosed; ++i) {
        pContext->Swap();
        while (system.PeekMessage(msg))
            bClosed = bClosed || msg.m_uCode == WM_CLOSE;
        SDL_Delay(5);
    }
    EXPECT_TRUE(bClosed);
    pContext.reset();
    EXPECT_TRUE(system.DestroyMainWindow());
}
