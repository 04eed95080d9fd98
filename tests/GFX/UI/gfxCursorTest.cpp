// The mouse cursor: the kind chosen at start-up, hotspot files, desktop
// cursors in their two forms served from a cache, and the device's quad on
// the recording device, drawn only while the window is active and the
// cursor shown.
#include <gtest/gtest.h>

#include "BAS/Data/dtIni.h"
#include "GFX/UI/gfxCursor.h"
#include "GFX/UI/gfxCursorHotspot.h"
#include "GFX/UI/gfxDXCursor.h"
#include "GFX/UI/gfxSystemCursorImage.h"
#include "GFX/UI/gfxWinCursor.h"
#include "Platform/D3D9/D3D9Resources.h"
#include "tests/GFX/UI/CursorFixture.h"

namespace {

using namespace GFX;

class CursorTest : public CursorFixture {};

// Only a final .tga or .DDS, in either case, is swapped for .hotspot. Another extension leaves the
// name as it is, so a .png image is its own hotspot file, and a bare "tga" without a dot has no
// extension to swap.
TEST(CursorHotspot, FileNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Common/ui/cursor.tga", "Common/ui/cursor.hotspot"},
        {"wait.DDS", "wait.hotspot"},
        {"arrow.png", "arrow.png"},
        {"tga", "tga"},
        {"a.tga.png", "a.tga.png"},
    };
    for (const auto& [szImage, szHotspot] : cases) EXPECT_EQ(GetHotspotFileName(szImage), szHotspot) << szImage;
}

TEST(CursorHotspot, TheMeanOfTheLitPixels)
{
    // The expected iX and iY are compared only where bFound is true; otherwise the outputs must
    // keep what the caller had in them.
    struct Case {
        std::vector<std::pair<int32_t, uint32_t>> pixels;  // index in an 8 x 8 image, colour
        bool bFound;
        int32_t iX, iY;
    };
    // An index is y * 8 + x, so 3 * 8 + 5 is the pixel (5, 3). In the second case (0, 0) and (3,
    // 3) sum to 3 on each axis, and 3 / 2 truncates to 1; a red of 1 is already enough to count as
    // lit.
    const Case cases[] = {
        {{{3 * 8 + 5, 0xFFFFFFFF}}, true, 5, 3},
        {{{0, 0xFFFFFFFF}, {3 * 8 + 3, 0xFF010000}}, true, 1, 1},
        {{{0, 0x00000001}, {1, 0x00000100}, {9, 0x00010000}}, true, 0, 0},  // sums 2 and 1 over 3 truncate
        {{{20, 0xFF000000}}, false, 0, 0},                                   // alpha alone lights nothing
        {{}, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The ground is opaque black, which counts as unlit, so just the pixels listed in the case
        // enter the mean.
        CursorPixels image{8, 8, std::vector<uint32_t>(64, 0xFF000000u)};
        for (const auto& [i, u] : c.pixels) image.pixels[size_t(i)] = u;
        // The mean of pixels in an 8 x 8 image cannot be -7, so finding it again after a failed
        // search shows that the outputs were left untouched.
        int32_t iX = -7, iY = -7;
        EXPECT_EQ(FindHotspot(image, iX, iY), c.bFound);
        EXPECT_EQ(iX, c.bFound ? c.iX : -7);
        EXPECT_EQ(iY, c.bFound ? c.iY : -7);
    }
}

TEST_F(CursorTest, HotspotsReadFromTheirFiles)
{
    WriteHotspotTga(m_root / "a.hotspot", 8, 8, {{5, 3}});
    // A .png name maps to itself, so this one file is both image and hotspot picture: (0, 0) and
    // (3, 3) average to 1.5 and truncate to (1, 1).
    WriteHotspotTga(m_root / "b.png", 8, 8, {{0, 0}, {3, 3}});
    WriteCursorTga(m_root / "dark.hotspot", 2, 2, std::vector<uint32_t>(4, 0xFF000000u));
    std::filesystem::create_directories(m_root / "big");
    // Were these 9000 lit pixels averaged, x would be 4499. The 0 expected below shows that the
    // contents of so wide a hotspot file are not used.
    WriteCursorTga(m_root / "big/x.hotspot", 9000, 1, std::vector<uint32_t>(9000, 0xFFFFFFFFu));
    const std::tuple<const char*, int32_t, int32_t> cases[] = {
        {"a.tga", 5, 3}, {"b.png", 1, 1}, {"dark.tga", 0, 0}, {"missing.tga", 0, 0}, {"big/x.tga", 0, 0}};
    for (const auto& [szImage, iX, iY] : cases) {
        // Starting from 9 proves that (0, 0) is written when there is no usable hotspot.
        // FindHotspot leaves its outputs alone in that case, so the fallback belongs to
        // ReadCursorHotspot.
        int32_t x = 9, y = 9;
        ReadCursorHotspot(szImage, x, y);
        EXPECT_EQ(x, iX) << szImage;
        EXPECT_EQ(y, iY) << szImage;
    }
}

TEST_F(CursorTest, DesktopCursorsInTheAlphaAndTheMaskedForm)
{
    // The alphas 0x00, 0x7F, 0x80 and 0xFF stand on both sides of the threshold of 128. In the
    // masked form the first two become 0 and 0x80102030 becomes the opaque 0xFF102030; the alpha
    // form keeps all four words as they are.
    WriteCursorTga(m_root / "c.tga", 4, 1, {0x00123456, 0x7FFFFFFF, 0x80102030, 0xFF405060});
    WriteHotspotTga(m_root / "c.hotspot", 4, 1, {{2, 0}});
    EXPECT_EQ(BAS::GetOSVersion(), 0) << "this desktop takes the masked form";
    // Without a second argument the form follows the reported system version, here 0 and so
    // masked; the next call passes 10 to get the alpha form. The recorded cursors therefore stand
    // in that order, masked at index 0 and alpha at index 1.
    ASSERT_EQ(CreateWindowsCursorFromFile("c.tga"), 1u);
    ASSERT_EQ(CreateWindowsCursorFromFile("c.tga", 10), 2u);
    const auto& masked = m_windows.m_colorCursors[0];
    EXPECT_EQ(masked.pixels, (std::vector<uint32_t>{0, 0, 0xFF102030, 0xFF405060})) << "alpha below 128 is clear";
    EXPECT_EQ(m_windows.m_colorCursors[1].pixels,
              (std::vector<uint32_t>{0x00123456, 0x7FFFFFFF, 0x80102030, 0xFF405060}));
    for (const auto& made : m_windows.m_colorCursors) {
        EXPECT_EQ(made.iWidth, 4);
        EXPECT_EQ(made.iHotX, 2);
        EXPECT_EQ(made.iHotY, 0);
    }

    // 8,184 pixels take a 1,023-byte mask; 8,281 would take 1,035.
    WriteCursorTga(m_root / "fits.tga", 88, 93, std::vector<uint32_t>(88 * 93, 0xFFFFFFFFu));
    WriteCursorTga(m_root / "large.tga", 91, 91, std::vector<uint32_t>(91 * 91, 0xFFFFFFFFu));
    EXPECT_NE(CreateMaskedCursorFromFile("fits.tga"), Platform::kNoCursor);
    EXPECT_EQ(CreateMaskedCursorFromFile("large.tga"), Platform::kNoCursor);
    EXPECT_NE(CreateAlphaCursorFromFile("large.tga"), Platform::kNoCursor) << "no mask, no limit";

    MakeFile("broken.tga", "not an image");
    // Both forms must fail alike, with kNoCursor, for an empty name, a file that is not there and
    // a file that does not decode.
    for (int iOS : {0, 10}) {
        EXPECT_EQ(CreateWindowsCursorFromFile("", iOS), Platform::kNoCursor);
        EXPECT_EQ(CreateWindowsCursorFromFile("missing.tga", iOS), Platform::kNoCursor);
        EXPECT_EQ(CreateWindowsCursorFromFile("broken.tga", iOS), Platform::kNoCursor);
    }
}

// Each image is read once: switching back serves the cached cursor.
TEST_F(CursorTest, TheSystemKindServesEachImageFromItsCache)
{
    WriteCursor("app", 0xFF0000FF, 1, 1);
    WriteCursor("wait", 0xFF00FF00, 2, 2);
    WINCursor cursor;
    // "APP.tga" must find the entry made for "app.tga", so the lookup ignores case. The four
    // updates then show cursors 1, 2, 1, 2 while only two are made.
    for (const char* szImage : {"app.tga", "wait.tga", "APP.tga", "wait.tga"}) {
        cursor.SetImage(szImage);
        cursor.Update();
    }
    // An update without a new name still sets the current cursor again, which adds the fifth
    // entry, the second 2 in a row, to the shown list.
    cursor.Update();
    EXPECT_EQ(m_windows.m_colorCursors.size(), 2u);
    EXPECT_EQ(m_windows.m_shownCursors, (std::vector<uint64_t>{1, 2, 1, 2, 2})) << "set every frame";

    // A failed load shows no cursor rather than leaving the last good one up. The name is given
    // twice so that the repeat, too, must end in kNoCursor.
    cursor.SetImage("missing.tga");
    cursor.Update();
    cursor.SetImage("missing.tga");
    cursor.Update();
    EXPECT_EQ(m_windows.m_shownCursors.back(), Platform::kNoCursor);
    cursor.Shutdown();
}

TEST_F(CursorTest, TheKindFollowsUseDXCursorAndTheTrialCursor)
{
    WriteCursor("Common/ui/cursor", 0xFF0000FF, 1, 1);
    struct Case {
        // The accepted spellings of yes are tried in mixed case. With null, g_Config itself stays
        // null, so CreateCursor has to cope without any configuration.
        const char* szUseDXCursor;  // null: no configuration
        bool bFailCursors;
        bool bDevice;
    };
    const Case cases[] = {
        {nullptr, false, false}, {"0", false, false}, {"no", false, false},
        {"1", false, true},      {"YES", false, true}, {"true", false, true},
        {"0", true, true},  // the desktop cannot make the trial cursor
    };
    for (const Case& c : cases) {
        // The records belong to the fixture's window and outlast a case, so they are emptied to
        // let each case count from nothing.
        m_windows.m_colorCursors.clear();
        m_windows.m_shownCursors.clear();
        m_windows.m_bFailCursors = c.bFailCursors;
        g_Config = nullptr;
        if (c.szUseDXCursor) {
            g_Config = BAS::CreateIni();
            g_Config->Set("System", "UseDXCursor", c.szUseDXCursor);
        }
        // CreateCursor tries the desktop kind by making a real cursor from Common/ui/cursor.tga.
        // When that fails the device kind is chosen even though UseDXCursor is "0", as the last
        // case shows.
        Cursor& cursor = CreateCursor();
        const std::string strCase = c.szUseDXCursor ? c.szUseDXCursor : "none";
        EXPECT_EQ(dynamic_cast<DXCursor*>(&cursor) != nullptr, c.bDevice) << strCase;
        if (c.bDevice) {
            EXPECT_EQ(m_windows.m_shownCursors, std::vector<uint64_t>{Platform::kNoCursor})
                << "the desktop shows none of its own";
        } else {
            cursor.Update();
            // The trial inside CreateCursor already made one cursor. A count still at 1 after
            // Update means that it went into the cache, and the single shown entry means that the
            // trial alone put nothing on the screen.
            EXPECT_EQ(m_windows.m_colorCursors.size(), 1u) << "the trial's cursor serves, not a second read";
            EXPECT_EQ(m_windows.m_shownCursors, std::vector<uint64_t>{1}) << strCase;
        }
        cursor.Shutdown();
    }
}

class DeviceCursorTest : public CursorTest {
protected:
    void SetUp() override
    {
        CursorTest::SetUp();
        RecordDraws("GFX/billboard.fx");
        WriteCursorTga(m_root / "arrow.tga", 8, 4, std::vector<uint32_t>(32, 0xFFFF0000u));
        WriteHotspotTga(m_root / "arrow.hotspot", 8, 4, {{2, 1}});
    }
    void TearDown() override
    {
        // The cursor is a member of the fixture, so its destructor runs only after TearDown. It is
        // shut down by hand here, before the base fixture takes its own things down.
        m_cursor.Shutdown();
        CursorTest::TearDown();
    }

    DXCursor m_cursor;
};

// Mouse at (10, 20), hotspot (2, 1): pixels [8, 16) x [19, 23) of 64 x 64,
// the image the fresh registry's texture 0,
// each edge half a pixel up and left in clip space.
TEST_F(DeviceCursorTest, TheQuadStandsOnTheHotspot)
{
    PlaceMouse(10, 20);
    m_cursor.SetImage("arrow.tga");
    m_cursor.Update();
    ASSERT_EQ(m_draws.size(), 1u);
    const SceneDraw& draw = m_draws[0];
    EXPECT_EQ(draw.type, D3DPT_TRIANGLELIST);
    EXPECT_EQ(draw.uElements, 6u);
    EXPECT_EQ(draw.uAlphaBlend, 1u);
    EXPECT_EQ(draw.uSrcBlend, uint32_t(D3DBLEND_SRCALPHA));
    EXPECT_EQ(draw.uDestBlend, uint32_t(D3DBLEND_INVSRCALPHA));
    IDirect3DBaseTexture9* pArrow = g_pTextureManager->GetD3DTexture(g_pTextureManager->FindTextureByFile("arrow.tga"));
    EXPECT_EQ(draw.pTexture, dynamic_cast<Platform::D3D9::CBaseTexture*>(pArrow));
    // Clip x is pixel / 32 - 1 and clip y is 1 - pixel / 32, as 32 is half the target. The left
    // edge is 10 - 2 - 0.5 = 7.5, giving -0.765625, and the top is 20 - 1 - 0.5 = 18.5, giving
    // 0.421875. The 8 x 4 image then puts the right edge at 15.5 and the bottom at 22.5.
    const float x0 = 7.5f / 32 - 1, x1 = 15.5f / 32 - 1, y0 = 1 - 18.5f / 32, y1 = 1 - 22.5f / 32;
    // Each vertex is x, y, z, u, v. The two triangles share the diagonal from bottom left to top
    // right, and v is 0 at the top edge although clip y grows upwards.
    const std::vector<float> expected = {x0, y1, 0, 0, 1, x1, y0, 0, 1, 0, x1, y1, 0, 1, 1,
                                         x0, y1, 0, 0, 1, x1, y0, 0, 1, 0, x0, y0, 0, 0, 0};
    ASSERT_EQ(draw.userVertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(draw.userVertices[i], expected[i]) << i;
    // The variable starts at 0, so a state that was left off and a query that wrote nothing both
    // fail the check.
    uint32_t uDepth = 0;
    g_pD3DDevice->GetRenderState(D3DRS_ZENABLE, &uDepth);
    EXPECT_EQ(uDepth, 1u) << "the depth test comes back";
}

TEST_F(DeviceCursorTest, NothingIsDrawnWhileInactiveOrHidden)
{
    PlaceMouse(10, 20);
    m_cursor.SetImage("arrow.tga");
    // The window is made active again before the cursor is hidden, so each of the two updates is
    // held back by one condition alone.
    BAS::Terminal::SetActive(false);
    m_cursor.Update();
    BAS::Terminal::SetActive(true);
    BAS::Terminal::HideCursor();
    m_cursor.Update();
    EXPECT_TRUE(m_draws.empty());
    BAS::Terminal::ShowCursor();
    m_cursor.Update();
    EXPECT_EQ(m_draws.size(), 1u) << "the name set while hidden is shown now";
}

// The hotspot goes with the texture: naming the same image again reads no file.
TEST_F(DeviceCursorTest, TheHotspotIsReadOnlyWhenTheTextureChanges)
{
    PlaceMouse(10, 20);
    m_cursor.SetImage("arrow.tga");
    m_cursor.Update();
    // With the file gone, reading the hotspot again would give (0, 0) and move the second quad.
    // Its unmoved left edge is the proof that nothing was read.
    std::filesystem::remove(m_root / "arrow.hotspot");
    m_cursor.SetImage("arrow.tga");
    m_cursor.Update();
    WriteCursorTga(m_root / "plain.tga", 8, 4, std::vector<uint32_t>(32, 0xFF00FF00u));
    m_cursor.SetImage("plain.tga");
    m_cursor.Update();
    ASSERT_EQ(m_draws.size(), 3u);
    // Float 25 is the x of the sixth vertex, the top left corner, at five floats a vertex. With
    // the mouse at 10 the edge is 10 - 2 - 0.5 = 7.5 for the arrow and 10 - 0 - 0.5 = 9.5 for the
    // plain image.
    EXPECT_FLOAT_EQ(m_draws[1].userVertices[25], 7.5f / 32 - 1) << "hotspot (2, 1) kept";
    EXPECT_FLOAT_EQ(m_draws[2].userVertices[25], 9.5f / 32 - 1) << "no hotspot file: (0, 0)";
}

} // namespace
