// The device cursor drawn by the GL back end offscreen: the image's hotspot
// pixel lands on the mouse position, its clear pixels leave the background
// and its half-transparent ones blend over it.
#include <gtest/gtest.h>

#include "GFX/UI/gfxDXCursor.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/UI/CursorFixture.h"

namespace {

class CursorGL : public CursorFixture {
protected:
    void SetUp() override { Start("gl"); }
    void TearDown() override
    {
        m_cursor.Shutdown();
        CursorFixture::TearDown();
    }

    GFX::DXCursor m_cursor;
};

// An 8 x 8 arrow: opaque white rim, half-transparent red inside, clear
// right of the diagonal; the hotspot is the tip's pixel (1, 1).
TEST_F(CursorGL, TheHotspotPixelLandsOnTheMouse)
{
    std::vector<uint32_t> arrow(64, 0);
    for (uint32_t y = 1; y < 8; ++y)
        for (uint32_t x = 1; x <= y; ++x) arrow[y * 8 + x] = x == 1 || x == y || y == 7 ? 0xFFFFFFFFu : 0x80FF0000u;
    WriteCursorTga(m_root / "arrow.tga", 8, 8, arrow);
    WriteHotspotTga(m_root / "arrow.hotspot", 8, 8, {{1, 1}});
    // The background: blue above row 32, green below.
    GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    const D3DRECT lower{0, 32, 64, 64};
    GFX::g_pD3DDevice->Clear(1, &lower, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    PlaceMouse(20, 28);
    m_cursor.SetImage("arrow.tga");
    m_cursor.Update();
    ASSERT_EQ(GFX::g_pD3DDevice->EndScene(), D3D_OK);
    for (const std::string& m : Device().Messages()) ADD_FAILURE() << m;

    EXPECT_EQ(BackBufferPixel(Device(), 20, 28) | 0xFF000000u, 0xFFFFFFFFu) << "the tip on the mouse";
    EXPECT_EQ(BackBufferPixel(Device(), 19, 27) | 0xFF000000u, 0xFF0000FFu) << "clear above and left of the tip";
    EXPECT_PRED2(NearColour, BackBufferPixel(Device(), 21, 31) | 0xFF000000u, 0xFF80007Fu) << "red over blue";
    EXPECT_PRED2(NearColour, BackBufferPixel(Device(), 21, 33) | 0xFF000000u, 0xFF807F00u) << "red over green";
    EXPECT_EQ(BackBufferPixel(Device(), 26, 29) | 0xFF000000u, 0xFF0000FFu) << "clear right of the diagonal";
    ExpectBackBufferMatchesGolden(Device(), "GFX/Scene/cursor-device.argb", 2);
    ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
}

} // namespace
