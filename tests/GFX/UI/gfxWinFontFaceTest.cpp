/*
 * Checks how a font string is read into a request, and how the face made from it measures and
 * draws text. Faces come from a cache keyed by the string, filled by the maker that the fixture
 * installs before each test and removes after it. Measuring gives widths without kerning while
 * drawing applies it, and several tests rest on that difference. The private font tests swap in an
 * empty folder of installed fonts, so that a face can come only from files the test itself has
 * loaded.
 */
#include "GFX/UI/gfxWinFontFace.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/UI/FontFixture.h"
#include "tests/TOK/LogCapture.h"

namespace {

using GFX::CWinFontFace;
using GFX::FontRequest;

// One row of the grammar test; the expected request is compared only when bValid is set.
struct FontCase {
    const char* szFont;
    bool bValid;
    FontRequest expected;
};

// Ties the fields so that two requests compare as tuples. The tuple holds references, so it must
// not outlive the request.
auto Fields(const FontRequest& s)
{
    return std::tie(s.face, s.size, s.weight, s.bItalic, s.bUnderline, s.bStrikeOut, s.antiAlias, s.charSet);
}

TEST(FontRequest, ReadsTheGrammar)
{
    // Attributes count only after a second comma, so "16 bold" stays at weight 400. They are found
    // as lower-case pieces anywhere in the rest: "boldunderline" sets both, "Bold AA" neither, and
    // "noaa" gives 2, not the 1 of "aa". The face keeps its spaces and is cut to 31 characters. A
    // size that is no number gives 0, one too large stops at INT32_MAX. Without any comma there is
    // no request.
    const FontCase cases[] = {
        {"Arial, 16", true, {"Arial", 16, 400, false, false, false, 0, 0}},
        {"Arial, 16 bold", true, {"Arial", 16, 400, false, false, false, 0, 0}},
        {"Arial, 16, bold", true, {"Arial", 16, 700, false, false, false, 0, 0}},
        {"Arial,16,boldunderline", true, {"Arial", 16, 700, false, true, false, 0, 0}},
        {"Arial, 12, italic strikeout noaa jpn", true, {"Arial", 12, 400, true, false, true, 2, 128}},
        {"Arial, 12, aa", true, {"Arial", 12, 400, false, false, false, 1, 0}},
        {"Arial, 12, Bold AA", true, {"Arial", 12, 400, false, false, false, 0, 0}},
        {" Arial , x7", true, {" Arial ", 0, 400, false, false, false, 0, 0}},
        {"Arial,", true, {"Arial", 0, 400, false, false, false, 0, 0}},
        {"A234567890123456789012345678901234567890, 9", true,
         {"A234567890123456789012345678901", 9, 400, false, false, false, 0, 0}},
        {"Arial, 99999999999999", true, {"Arial", INT32_MAX, 400, false, false, false, 0, 0}},
        {"Arial", false, {}},
        {"", false, {}},
        {nullptr, false, {}},
    };
    for (const FontCase& c : cases) {
        FontRequest request;
        ASSERT_EQ(GFX::ParseFontRequest(c.szFont, request), c.bValid) << (c.szFont ? c.szFont : "null");
        if (c.bValid) {
            EXPECT_EQ(Fields(request), Fields(c.expected)) << c.szFont;
        }
    }
}

class FontFaces : public FontFixture {
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        GFX::UseWinFontFaces();
    }
    void TearDown() override
    {
        // The private fonts go while the maker is still installed, the reverse of the order in
        // which a test sets them up.
        GFX::UnloadPrivateFonts();
        GFX::SetFontFaceMaker(nullptr);
        FontFixture::TearDown();
    }
    static CWinFontFace& Face(const char* szFont)
    {
        GFX::IFontFace* p = GFX::FindOrCreateFontFace(szFont);
        EXPECT_NE(p, nullptr) << szFont;
        // The cast holds because SetUp installed the maker of CWinFontFace.
        return *static_cast<CWinFontFace*>(p);
    }
    static int32_t Width(const char* szFont, const char* szText)
    {
        BAS::Box box;
        // The default box starts at 0, so its max.x is the width. Measure accepts a null overhang.
        return Face(szFont).Measure(box, szText, nullptr).max.x;
    }
    // Pixels of a text drawn into a buffer of the size.
    static std::vector<uint32_t> Draw(const char* szFont, const char* szText, int32_t w, int32_t h)
    {
        // The buffer starts as zeros, so a pixel that is not zero afterwards is ink. The pitch
        // passed on is in bytes, four to a pixel.
        std::vector<uint32_t> pixels(size_t(w) * h);
        Face(szFont).Rasterize(szText, pixels.data(), w * 4, h);
        return pixels;
    }
    // The last column with ink, -1 when none.
    static int32_t LastInkColumn(const std::vector<uint32_t>& pixels, int32_t w)
    {
        int32_t last = -1;
        // The remainder is the column: with w = 100, pixel 205 is column 5 of row 2.
        for (size_t i = 0; i < pixels.size(); ++i)
            if (pixels[i]) last = std::max(last, int32_t(i % size_t(w)));
        return last;
    }
    LogCapture m_log;
};

TEST_F(FontFaces, TheCacheKeepsOneFacePerSpelling)
{
    GFX::IFontFace* p = GFX::FindOrCreateFontFace("DejaVu Sans, 12");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GFX::FindOrCreateFontFace("DejaVu Sans, 12"), p);
    // The string itself is the key: leaving out one space makes a second face of the same font and
    // size.
    EXPECT_NE(GFX::FindOrCreateFontFace("DejaVu Sans,12"), p);
    EXPECT_EQ(GFX::FindOrCreateFontFace("DejaVu Sans"), nullptr);
    // A face name the machine lacks is matched to another.
    EXPECT_NE(GFX::FindOrCreateFontFace("No Such Face, 12"), nullptr);
    EXPECT_NE(GFX::FindOrCreateFontFace("DejaVu Sans,"), nullptr) << "size 0 takes the default";
    m_log.Take("");
    // The largest size is 4096. The failure is cached too, so asking twice for 4097 logs a single
    // line.
    EXPECT_EQ(GFX::FindOrCreateFontFace("DejaVu Sans, 4097"), nullptr);
    EXPECT_EQ(GFX::FindOrCreateFontFace("DejaVu Sans, 4097"), nullptr);
    EXPECT_EQ(m_log.Take("not made").size(), 1u);
    EXPECT_NE(GFX::FindOrCreateFontFace("DejaVu Sans, 4096"), nullptr);
}

TEST_F(FontFaces, AntiAliasingFollowsTheAttributesThenTheSize)
{
    // Without an attribute the size decides, with 20 the last 1-bit size and 21 the first grey
    // one; "aa" and "noaa" override it either way.
    const std::pair<const char*, bool> cases[] = {{"DejaVu Sans, 12, noaa", false},
                                                  {"DejaVu Sans, 24", true},
                                                  {"DejaVu Sans, 12, aa", true},
                                                  {"DejaVu Sans, 20", false},
                                                  {"DejaVu Sans, 21", true},
                                                  {"DejaVu Sans, 24, noaa", false}};
    for (const auto& [szFont, bGrey] : cases) {
        EXPECT_EQ(Face(szFont).IsAntiAliased(), bGrey) << szFont;
        // Grey pixels are 4g - 1 in all four bytes; 1-bit ones are 255.
        for (const uint32_t p : Draw(szFont, "Quick jog", 200, 40)) {
            if (!p) continue;
            const uint8_t v = uint8_t(p);
            // Multiplying by 0x01010101 repeats the low byte in all four: v = 0x3F gives
            // 0x3F3F3F3F.
            ASSERT_EQ(p, 0x01010101u * v) << szFont;
            // A value of the form 4g - 1 leaves 3 when divided by 4: g = 1 gives 3, g = 16 gives
            // 63, g = 64 gives 255.
            if (bGrey)
                ASSERT_EQ(v % 4, 3) << szFont;
            else
                ASSERT_EQ(v, 255) << szFont;
        }
    }
}

TEST_F(FontFaces, MeasuresEmptyAndLongTextsWithoutKerning)
{
    const char* szFont = "DejaVu Sans, 16";
    BAS::Box box;
    // 77 is a value the call would not produce by chance, so it shows whether the overhang was
    // written.
    int32_t overhang = 77;
    Face(szFont).Measure(box, "", &overhang);
    EXPECT_EQ(box.max.x, 0);
    EXPECT_GT(box.max.y, 0);
    EXPECT_EQ(overhang, 77) << "an empty text leaves the overhang alone";
    const int32_t a = Width(szFont, "a");
    // A text cut off at 512 characters would give the same width for all three lengths.
    for (const size_t n : {size_t(512), size_t(513), size_t(600)})
        EXPECT_EQ(Width(szFont, std::string(n, 'a').c_str()), int32_t(n) * a) << n;
    // Two-byte characters count once each.
    EXPECT_EQ(Width(szFont, "\xC3\xA9\xC3\xA9"), 2 * Width(szFont, "\xC3\xA9"));
    CWinFontFace& face = Face(szFont);
    // Without a kerning pair the next check would hold trivially and prove nothing.
    ASSERT_NE(face.GetKerning('A', 'V'), 0) << "the face's kerning pairs";
    EXPECT_EQ(Width(szFont, "AV"), Width(szFont, "A") + Width(szFont, "V"));
}

TEST_F(FontFaces, RasterizeAppliesKerning)
{
    const char* szFont = "DejaVu Sans, 24";
    const int32_t kern = Face(szFont).GetKerning('A', 'V');
    ASSERT_NE(kern, 0);
    const int32_t pair = LastInkColumn(Draw(szFont, "AV", 100, 30), 100);
    const int32_t alone = LastInkColumn(Draw(szFont, "V", 100, 30), 100);
    // The V starts where the A's advance ends, moved by the kerning. If A advances 16, the pair
    // kerns by -2 and a lone V ends at column 15, the pair ends at 16 - 2 + 15 = 29.
    EXPECT_EQ(pair, Width(szFont, "A") + kern + alone);
    EXPECT_EQ(Face(szFont).GetKerning('V', 'A') != 0, true);
    EXPECT_EQ(Face(szFont).GetKerning('x', 'x'), 0);
}

TEST_F(FontFaces, GlyphsPastTheBufferAreClippedNotWrapped)
{
    const char* szFont = "DejaVu Sans, 24";
    const std::vector<uint32_t> wide = Draw(szFont, "WWWW", 100, 30);
    // The same text goes into a tenth of the width. Ink that ran over a row's end would turn up at
    // the left of the next row and differ from the wide picture.
    const std::vector<uint32_t> narrow = Draw(szFont, "WWWW", 10, 30);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 10; ++x)
            ASSERT_EQ(narrow[size_t(y) * 10 + x], wide[size_t(y) * 100 + x]) << x << "," << y;
    // Rows past the height stay as they were.
    std::vector<uint32_t> rows(size_t(100) * 30, 0xDEADBEEFu);
    // Only the first 10 of 30 rows are cleared, matching the height passed below; the marker in
    // the other 20 shows any write past it.
    std::fill_n(rows.begin(), 100 * 10, 0u);
    Face(szFont).Rasterize("WWWW", rows.data(), 400, 10);
    EXPECT_TRUE(std::all_of(rows.begin() + 100 * 10, rows.end(), [](uint32_t p) { return p == 0xDEADBEEFu; }));
    EXPECT_TRUE(std::any_of(rows.begin(), rows.begin() + 100 * 10, [](uint32_t p) { return p != 0; }));
    // The baseline is the top of row size - 1: "W" stands on it.
    const std::vector<uint32_t> line = Draw(szFont, "W", 40, 40);
    // At size 24 the feet of the W are in row 22, and nothing is drawn from row 23 down.
    EXPECT_TRUE(std::all_of(line.begin() + 40 * 23, line.end(), [](uint32_t p) { return p == 0; }));
    EXPECT_TRUE(std::any_of(line.begin() + 40 * 22, line.begin() + 40 * 23, [](uint32_t p) { return p != 0; }));
}

TEST_F(FontFaces, AnItalicLastGlyphReachesPastItsAdvance)
{
    BAS::Box box;
    int32_t overhang = -5;
    Face("DejaVu Sans, 24, italic").Measure(box, "Hf", &overhang);
    EXPECT_GT(overhang, 0);
    // The overhang still holds the italic result, so the 0 below shows that an upright ending
    // writes it and does not leave it alone.
    Face("DejaVu Sans, 24").Measure(box, "Hn", &overhang);
    EXPECT_EQ(overhang, 0);
}

TEST_F(FontFaces, BoldAndItalicAreMadeWhereTheFileLacksThem)
{
    // The core DejaVu files have a bold but no italic face of Sans: the regular one is slanted.
    const std::vector<uint32_t> upright = Draw("DejaVu Sans, 24", "l", 40, 30);
    const std::vector<uint32_t> slanted = Draw("DejaVu Sans, 24, italic", "l", 40, 30);
    EXPECT_NE(upright, slanted);
    EXPECT_GT(Width("DejaVu Sans, 24, bold", "mmmm"), Width("DejaVu Sans, 24", "mmmm"));
}

class PrivateFonts : public FontFaces {
protected:
    void SetUp() override
    {
        FontFaces::SetUp();
        BAS::ShutdownGlobalFS();
        // Font files are read through the global file system, so the tests need one that reads the
        // real files they write.
        BAS::SetGlobalFS(BAS::CreateWinFS());
        std::filesystem::create_directories("empty");
        // With no installed faces there is nothing to fall back on, and a lookup can succeed only
        // through a private font.
        UseFontFolder((m_root / "empty").string());
    }
    void TearDown() override
    {
        // The folder setting outlives the test, so the usual one is put back for those that
        // follow.
        UseFontFolder(kDejaVuFolder);
        FontFaces::TearDown();
        BAS::ShutdownGlobalFS();
    }
    static void CopyFont(const char* szFrom, const std::string& strTo)
    {
        MakeFile(strTo, ReadHostFile(DejaVuFile(szFrom)));
    }
};

TEST_F(PrivateFonts, AreTheOnlyFacesWithoutInstalledOnesAndLeaveAtUnload)
{
    EXPECT_EQ(GFX::FindOrCreateFontFace("DejaVu Sans, 12"), nullptr);
    // One font lies in a subfolder of Fonts and one in Common/Fonts, so both trees and their
    // subfolders must be searched. The broken .ttf costs one log line and does not stop the rest;
    // the .txt is passed over without one.
    CopyFont("DejaVuSans.ttf", "Fonts/sub/sans.ttf");
    CopyFont("DejaVuSans-Bold.ttf", "Common/Fonts/sansbold.ttf");
    MakeFile("Common/Fonts/broken.ttf", std::string(200, 'x'));
    MakeFile("Fonts/readme.txt", "not a font");
    m_log.Take("");
    GFX::LoadPrivateFonts();
    EXPECT_EQ(GFX::GetPrivateFontCount(), 2u);
    const std::vector<std::string> failed = m_log.Take("Failed to load font from file");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("Common/Fonts/broken.ttf"), std::string::npos);
    // This same string gave null above. Failures are cached, so loading fonts has to let it be
    // tried again.
    CWinFontFace& regular = Face("DejaVu Sans, 12");
    EXPECT_EQ(Platform::Fonts::GetFaceName(*regular.GetFont()), "DejaVu Sans");
    EXPECT_GT(Width("DejaVu Sans, 24, bold", "mmmm"), Width("DejaVu Sans, 24", "mmmm"));
    // Unloading also drops the cached faces, or the lookup below would still find one. The
    // reference regular must not be used from here on.
    GFX::UnloadPrivateFonts();
    EXPECT_EQ(GFX::GetPrivateFontCount(), 0u);
    EXPECT_EQ(GFX::FindOrCreateFontFace("DejaVu Sans, 12"), nullptr);
    EXPECT_EQ(GFX::AddPrivateFontFile("Fonts/missing.ttf"), nullptr);
    EXPECT_EQ(m_log.Take("Failed to load font from file Fonts/missing.ttf").size(), 1u);
}

} // namespace

namespace {

// A line at 12 pixels (1-bit) over one at 24 (grey), as the text cache would hold them.
TEST_F(FontFaces, ALineAt12And24PixelsMatchesItsGolden)
{
    std::vector<uint32_t> picture(64 * 64, 0);
    Face("DejaVu Sans, 12").Rasterize("AVg fi", picture.data(), 64 * 4, 16);
    // The second line starts at row 20, below the 16 rows of the first, and its 40 rows end at row
    // 60 of 64.
    Face("DejaVu Sans, 24").Rasterize("AVg", picture.data() + 64 * 20, 64 * 4, 40);
    ExpectPictureMatchesGolden(picture, "GFX/Scene/ui-text-12-24.argb", 8);
}

} // namespace
