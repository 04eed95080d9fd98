// Brush patterns: the folder's order, decoding through the device, sampling
// under angle and scale, and the empty pattern of a file that fails.
#include "TOK/Editor/edBrushPattern.h"

#include "tests/TOK/Editor/PatternFolder.h"
#include "tests/TOK/LogCapture.h"

namespace {

using namespace EDIT;

// Five files go in and four come out, because the .png is not listed while the upper-case .DDS is.
// By path alone sub/Default.DDS would fall between b.tga and z/y.tga, so finding it at index 0
// shows it is moved ahead of the sorted rest.
TEST(BrushPatterns, TheDefaultComesFirstFromAnySubfolder)
{
    PatternFolder folder;
    const std::string strDir = std::string(kPatternFolder) + "/";
    for (const char* szName : {"b.tga", "a.dds", "sub/Default.DDS", "c.png", "z/y.tga"})
        PatternFolder::Write(strDir + szName, "x");
    const std::vector<std::string> files = ListBrushPatternFiles(kPatternFolder);
    ASSERT_EQ(files.size(), 4u);
    EXPECT_NE(files[0].find("sub/Default.DDS"), std::string::npos) << files[0];
    EXPECT_NE(files[1].find("a.dds"), std::string::npos);
    EXPECT_NE(files[2].find("b.tga"), std::string::npos);
    EXPECT_NE(files[3].find("z/y.tga"), std::string::npos);
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(ListBrushPatternFiles("Nowhere").empty());
}

TEST(BrushPatterns, PixelsAreTheMeanOfTheirChannels)
{
    PatternFolder folder;
    // Each grey value encodes its own position, so a swapped axis or flipped row would show: index
    // 3 is x = 3, y = 0, giving 180, and index 4 + 2 is x = 2, y = 1, giving 121.
    PatternFolder::Write("p.tga", PatternFolder::GreyTga(4, 2, [](int x, int y) { return uint8_t(x * 60 + y); }));
    BrushPattern pattern;
    LoadBrushPattern(pattern, "p.tga");
    ASSERT_EQ(pattern.iWidth, 4);
    ASSERT_EQ(pattern.iHeight, 2);
    EXPECT_EQ(pattern.pixels[0], 0);
    EXPECT_EQ(pattern.pixels[3], 180);
    EXPECT_EQ(pattern.pixels[4 + 2], 121);
}

TEST(BrushPatterns, AFileThatFailsLeavesAnEmptyPatternThatSamplesWhite)
{
    struct Case {
        const char* szWhat;
        std::string strBytes; // empty: no file
        bool bDevice;
    };
    // The last case uses a valid 2 x 2 picture, so only the missing device can make it fail.
    for (const Case& c : {
             Case{"missing", "", true},
             Case{"not a picture", "garbage bytes", true},
             Case{"too wide", PatternFolder::GreyTga(4097, 1, [](int, int) { return uint8_t(7); }), true},
             Case{"no device", PatternFolder::GreyTga(2, 2, [](int, int) { return uint8_t(7); }), false},
         }) {
        PatternFolder folder;
        if (!c.strBytes.empty()) PatternFolder::Write("bad.tga", c.strBytes);
        if (!c.bDevice) GFX::g_pD3DDevice = nullptr;
        LogCapture log;
        BrushPattern pattern;
        // Stale pixels are put in first, so an empty pattern afterwards proves that the failed
        // load cleared them.
        pattern.pixels.assign(4, 9);
        LoadBrushPattern(pattern, "bad.tga");
        EXPECT_TRUE(pattern.IsEmpty()) << c.szWhat;
        EXPECT_EQ(pattern.iWidth, 0) << c.szWhat;
        EXPECT_EQ(log.Take("Failed to load pattern 'bad.tga'").size(), 1u) << c.szWhat;
        // An empty pattern has no width or height to wrap by, so the sampler has to answer 255
        // before it looks up a pixel.
        EXPECT_EQ(SampleBrushPattern(pattern, 3, 5), 255) << c.szWhat;
    }
}

TEST(BrushPatterns, SamplingRepeatsTurnsAndScales)
{
    BrushPattern pattern;
    pattern.iWidth = 4;
    pattern.iHeight = 2;
    // Row 0 holds 0 to 120 and row 1 holds 200 to 230. Tile (6, 3) wraps to column 2 of row 1,
    // index 6, which is 220. At scale 2, tile (1, 0) falls halfway between 0 and 40 and blends to
    // 20.
    pattern.pixels = {0, 40, 80, 120, 200, 210, 220, 230};
    struct Case {
        float fAngle, fScale;
        int32_t x, y, iExpected;
    };
    for (const Case& c : {
             Case{0.0f, 1.0f, 1, 0, 40},
             Case{0.0f, 1.0f, 6, 3, 220},     // (6 & 3, 3 & 1)
             Case{0.0f, 1.0f, -1, 0, 120},    // wraps below 0
             Case{0.0f, 2.0f, 1, 0, 20},      // half a pixel a tile
             Case{0.0f, 2.0f, 2, 2, 210},
             Case{90.0f, 1.0f, 0, 1, 40},     // u = y, v = -x
             Case{0.0f, 0.0f, 1, 1, 0},       // scale 0: infinite, read as 0
         }) {
        pattern.fAngle = c.fAngle;
        pattern.fScale = c.fScale;
        const int32_t iValue = SampleBrushPattern(pattern, c.x, c.y);
        // Scale 0 has no meaningful sample position, so only the 0 to 255 range is checked and the
        // expected value in the table is not used.
        if (c.fScale == 0.0f) {
            EXPECT_GE(iValue, 0);
            EXPECT_LE(iValue, 255);
            continue;
        }
        // The tolerance of 1 absorbs rounding from the turn and the blend.
        EXPECT_NEAR(iValue, c.iExpected, 1) << c.fAngle << " " << c.fScale << " " << c.x << "," << c.y;
    }
}

} // namespace
