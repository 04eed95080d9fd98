/*
 * Checks the calls that draw images by file name: they look the picture up and queue slices, whole
 * textures or frames as Command records. Pictures are written to the fixture's folder first, then
 * drawn, and the queued records are compared. The last test covers the centre rectangle, which is
 * read from marked pixels in the picture and remembered by name.
 */
#include "GFX/UI/uilImageCommands.h"

#include <filesystem>
#include <set>

#include "BAS/Core/crTerminal.h"
#include "GFX/Textures/reTextureManager.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilNineSlice.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/GFX/UI/ImageAtlasFixture.h"

namespace {

using namespace GFX::UIL;

// A black picture lit (white) at the given columns of its top row and rows of its left column.
std::string MarkedPng(int32_t w, int32_t h, const std::set<int32_t>& columns, const std::set<int32_t>& rows)
{
    // Pixel (0, 0) belongs to both the top row and the left column, so a mark at column 0 is also
    // a mark at row 0.
    return PixelsPng(w, h, [&](int32_t x, int32_t y) {
        return (y == 0 && columns.count(x)) || (x == 0 && rows.count(y)) ? 0xFFFFFFFFu : 0xFF000000u;
    });
}

class ImageCommands : public ImageAtlasFixture {
protected:
    void SetUp() override
    {
        ImageAtlasFixture::SetUp();
        BAS::Terminal::SetMode(800, 600, false);
        ResetState();
    }
    void TearDown() override
    {
        // Only one test creates the texture manager, so the others arrive here without one.
        if (GFX::g_pTextureManager) GFX::DestroyTextureManager();
        // Centre rectangles are kept by name beyond a single test, so they are dropped before
        // another test can reuse a name.
        ForgetCenterRectangles();
        ResetState();
        BAS::Terminal::Done();
        ImageAtlasFixture::TearDown();
    }
    static BAS::Box Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        return BAS::Box(BAS::Point(x0, y0), BAS::Point(x1, y1));
    }

    // As a member it is constructed before SetUp runs and destroyed after TearDown, so it exists
    // for the whole time between SetMode and Done.
    FakeWindowSystem m_system;
};

TEST_F(ImageCommands, ImagesQueueSlicesWithTheirSourceOrTheWholeImage)
{
    MakeFile("pic.png", PatternPng(20, 10, 1));
    // A source that is all zero, reversed or without area stands for the whole 20 x 10 picture; a
    // proper one is passed on as it is.
    const struct {
        BAS::Box source, expected;
    } cases[] = {
        {Rect(0, 0, 0, 0), Rect(0, 0, 20, 10)},
        {Rect(2, 3, 8, 9), Rect(2, 3, 8, 9)},
        {Rect(8, 3, 2, 9), Rect(0, 0, 20, 10)},
        {Rect(5, 5, 5, 5), Rect(0, 0, 20, 10)},
    };
    for (const auto& c : cases) {
        // The file was written as pic.png, so this also checks that the lookup ignores case.
        DrawImage("PIC.png", c.source, Rect(100, 100, 140, 120), 0x80FFFFFF);
    }
    ASSERT_EQ(Commands().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // In an image slice a is the destination on screen and b the source inside the picture.
        const Command& cmd = Commands()[i];
        EXPECT_EQ(cmd.uType, uilImageSlice);
        EXPECT_EQ(cmd.iIndex, GetImageIndex("pic.png"));
        EXPECT_EQ(cmd.b, cases[i].expected) << i;
        EXPECT_EQ(cmd.a, Rect(100, 100, 140, 120));
        EXPECT_EQ(cmd.uColor, 0x80FFFFFFu);
    }
    DrawImage("missing.png", Rect(0, 0, 0, 0), Rect(0, 0, 1, 1), 0);
    // The file exists but does not decode, and it is treated like the missing one above.
    MakeFile("broken.png", "not a picture");
    DrawImage("broken.png", Rect(0, 0, 0, 0), Rect(0, 0, 1, 1), 0);
    EXPECT_EQ(Commands().size(), std::size(cases)) << "an unknown image queues nothing";
}

// With a texture manager present, a draw without a source becomes one uilTexture record holding
// the manager's texture. A draw with a source still becomes an image slice, since its source box
// has to travel in b.
TEST_F(ImageCommands, AnEngineTextureIsDrawnWholeUnlessASourceIsGiven)
{
    GFX::CreateTextureManager();
    // The manager needs the device before the first draw, which makes it load the texture.
    GFX::g_pTextureManager->GetLowLevel().SetDevice(m_device.Get());
    MakeFile("tex.png", PatternPng(16, 16, 2));
    DrawImage("tex.png", Rect(0, 0, 0, 0), Rect(0, 0, 32, 32), 0xFF00FF00);
    DrawImage("tex.png", Rect(0, 0, 8, 8), Rect(0, 0, 32, 32), 0xFF00FF00);
    ASSERT_EQ(Commands().size(), 2u);
    // Looks the texture up after the draws, to compare the queued pointer with the one the manager
    // holds under that name.
    const int32_t iId = GFX::g_pTextureManager->FindOrAddExistingTexture("tex.png", GFX::TextureKind::Standalone);
    ASSERT_NE(iId, -1);
    EXPECT_EQ(Commands()[0].uType, uilTexture);
    EXPECT_EQ(Commands()[0].pTexture, GFX::g_pTextureManager->GetD3DTexture(iId));
    EXPECT_EQ(Commands()[0].uColor, 0xFF00FF00u);
    EXPECT_EQ(Commands()[1].uType, uilImageSlice);
    EXPECT_EQ(Commands()[1].b, Rect(0, 0, 8, 8));
}

TEST_F(ImageCommands, FramesQueueTheirSlicesInTheCurrentColour)
{
    MakeFile("frame.png", PatternPng(30, 30, 3));
    SetColor(0x7F123456);
    const struct {
        bool bNoCentre;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        // Empties the list so that record i lines up with slice i of this case.
        ClearCommands();
        const BAS::Box dest = Rect(10, 10, 110, 60), centre = Rect(10, 10, 20, 20);
        DrawFrame("frame.png", dest, centre, true, c.bNoCentre);
        std::vector<std::pair<BAS::Box, BAS::Box>> expected;
        // The expected slices come from SliceFrame itself, so this test covers the image size, the
        // order and the colour passed on, not the slicing arithmetic.
        SliceFrame({BAS::Point(30, 30), dest, centre, true, c.bNoCentre},
                   [&](const BAS::Box& source, const BAS::Box& to) { expected.emplace_back(source, to); });
        ASSERT_EQ(Commands().size(), expected.size()) << c.bNoCentre;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(Commands()[i].uType, uilImageSlice);
            EXPECT_EQ(Commands()[i].uColor, 0x7F123456u);
            EXPECT_EQ(std::make_pair(Commands()[i].b, Commands()[i].a), expected[i]) << i;
        }
    }
    ClearCommands();
    DrawFrame("none.png", Rect(0, 0, 9, 9), Rect(3, 3, 6, 6), false, false);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ImageCommands, CentreRectanglesComeFromTheMarksAndAreKept)
{
    const struct {
        const char* szName;
        std::set<int32_t> columns, rows;
        // The first two marks on an axis give min and max. With a single mark max falls back to
        // the last pixel, so column 12 alone gives 12..31, and with no marks the range is the
        // whole axis. In both.png the mark at column 0 also counts as row 0, which makes the rows
        // 0..7 and leaves column 9 unused.
        BAS::Box expected;
    } cases[] = {
        {"row.png", {4, 27}, {}, Rect(4, 0, 27, 39)},
        {"both.png", {0, 5, 9}, {7}, Rect(0, 0, 5, 7)},
        {"one.png", {12}, {3, 30}, Rect(12, 3, 31, 30)},
        {"none.png", {}, {}, Rect(0, 0, 31, 39)},
    };
    for (const auto& c : cases) {
        MakeFile(c.szName, MarkedPng(32, 40, c.columns, c.rows));
        EXPECT_EQ(GetCenterRectangle(c.szName), c.expected) << c.szName;
    }
    // With the file gone, the right answer can come only from the remembered value.
    std::filesystem::remove(m_root / "row.png");
    EXPECT_EQ(GetCenterRectangle("row.png"), Rect(4, 0, 27, 39)) << "the file is read once";

    EXPECT_EQ(GetCenterRectangle("later.png"), BAS::Box());
    MakeFile("bad.png", "no picture");
    EXPECT_EQ(GetCenterRectangle("bad.png"), BAS::Box());
    // Both names have just given an empty box. Writing real pictures under them shows that a
    // failure is not remembered and the file is tried again.
    MakeFile("later.png", MarkedPng(8, 8, {2, 5}, {1, 6}));
    MakeFile("bad.png", MarkedPng(8, 8, {1, 3}, {}));
    EXPECT_EQ(GetCenterRectangle("later.png"), Rect(2, 1, 5, 6)) << "a missing file is not kept";
    EXPECT_EQ(GetCenterRectangle("bad.png"), Rect(1, 0, 3, 7)) << "nor one that does not decode";
}

} // namespace
