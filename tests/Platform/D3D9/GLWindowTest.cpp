// The GL back end beside the main window: in the window's context where the
// window has GL, else in its own offscreen context (SDL's offscreen driver).
#include <SDL2/SDL.h>

#include <cstring>

#include "Platform/SDL/SdlWindowSystem.h"
#include "tests/Platform/D3D9/DeviceFixture.h"

using namespace DeviceTest;

namespace {

TEST(GLWindow, TheDeviceDrawsInTheWindowsContextOrItsOwn)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Platform::SdlWindowSystem windows;
    ASSERT_TRUE(windows.IsVideoAvailable()) << SDL_GetError();
    ASSERT_TRUE(windows.CreateMainWindow("device", Platform::Rect{0, 0, 64, 64}, false)) << SDL_GetError();
    std::string strWhy;
    CDirect3D9* pD3D = CreateGLDirect3D(strWhy, &windows);
    DEVICE_TEST_REQUIRE(pD3D, strWhy);
    D3DPRESENT_PARAMETERS params = WindowedParams(64, 64);
    IDirect3DDevice9* pDevice = nullptr;
    ASSERT_EQ(pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &pDevice), D3D_OK);
    // A window on no display asks for no GL, so the device keeps its own context.
    const bool bWindowHasGL = std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0;
    EXPECT_EQ(SDL_GL_GetCurrentContext() != nullptr, bWindowHasGL);
    CDevice9& device = *static_cast<CDevice9*>(pDevice);
    for (D3DCOLOR colour : {0xFF204060u, 0xFF6080A0u}) {
        ASSERT_EQ(device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0), D3D_OK);
        IDirect3DSurface9* pBack = nullptr;
        device.GetBackBuffer(0, 0, 0, &pBack);
        uint32_t texel;
        std::memcpy(&texel, device.ReadSurface(pBack).data() + 4 * (64 * 10 + 10), 4);
        pBack->Release();
        EXPECT_EQ(texel, colour);
        EXPECT_EQ(device.Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    }
    pDevice->Release();
    pD3D->Release();
}

} // namespace
