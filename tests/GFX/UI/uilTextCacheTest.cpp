/*
 * Drives the text cache from draw calls to pixels. Drawing finds or adds an entry under a key of
 * text, font and effect and queues a command holding that entry's index; Update then gives entries
 * room in the text area, rasterises them and uploads the changes. The tests read back entry
 * pixels, strip widths and logged uploads. The cache is reached through free functions, so its
 * state is shared and Start must run first, with the texture's width and height and the text
 * area's width. In the fake font "fake, 5" a letter is 5 wide and 10 tall; a third number replaces
 * the height.
 */
#include "GFX/UI/uilTextCache.h"

#include <set>
#include <tuple>

#include "GFX/UI/uilTextCommands.h"
#include "tests/GFX/UI/TextCacheFixture.h"

namespace {

using namespace GFX::UIL;

// Without an effect the two numbers stay out of the key, so 7 and 9 leave no trace and plain text
// has one entry whatever is passed. The closing letter keeps an outline and a shadow with equal
// numbers apart.
TEST(TextCacheKeys, CarryTheEffectAndItsNumbers)
{
    const struct {
        int32_t effect, a, b;
        const char* szKey;
    } cases[] = {
        {kEffectNone, 7, 9, "Hi you@Arial, 16"},
        {kEffectOutline, 2, 2, "Hi you@Arial, 16_2_2_o"},
        {kEffectShadow, 3, 0, "Hi you@Arial, 16_3_0_s"},
        {kEffectShadow, -3, -3, "Hi you@Arial, 16_-3_-3_s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeTextCacheKey("Hi you", "Arial, 16", c.effect, c.a, c.b), c.szKey);
    }
}

class TextCache : public TextCacheFixture {
protected:
    void SetUp() override
    {
        TextCacheFixture::SetUp();
        Start(2048, 1024, 1024);
    }
};

// An outline of 2 adds 2 on both sides: layout 11 + 4 = 15, height 11 + 4 = 15. A shadow adds its
// size once, and just on the axes it moves along, whichever its sign: (3, 0) widens 12 to 15 and
// keeps the height at 11, (-3, -3) also raises the height to 14.
TEST_F(TextCache, EffectsGrowTheEntryAndShadowDirectionsTakeTheirSign)
{
    // "ab" in fake, 5 measures 10 x 10 with an overhang of 1.
    const struct {
        int32_t effect, a, b;
        int32_t iLayout, iWidth, iHeight;
    } cases[] = {
        {kEffectNone, 0, 0, 11, 12, 11},
        {kEffectOutline, 2, 2, 15, 16, 15},
        {kEffectShadow, 3, 0, 14, 15, 11},
        {kEffectShadow, -3, -3, 14, 15, 14},
    };
    for (const auto& c : cases) {
        const TextCacheEntry& e = GetTextEntry(FindOrAddTextEntry("ab", "fake, 5", c.effect, c.a, c.b));
        EXPECT_EQ(std::make_tuple(e.layoutWidth, e.width, e.height), std::make_tuple(c.iLayout, c.iWidth, c.iHeight))
            << c.effect << " " << c.a << " " << c.b;
    }
    const int32_t iCount = GetTextEntryCount();
    // The direction counts by its sign times the size: (5, 0) with size 3 gives 3 and 0, the key
    // of the third case. The glyphs over the shadow use the plain entry of the first case, so
    // neither run adds one.
    StretchTextEffect(BAS::Box({0, 0}, {0, 0}), "ab", "fake, 5", 0xFFFFFFFF, kEffectShadow, 0xFF000000, 3,
                      BAS::Point(5, 0));
    EXPECT_EQ(GetTextEntryCount(), iCount) << "direction (5, 0) is the key's (3, 0)";
    EXPECT_EQ(GetTextEntry(FindOrAddTextEntry("ab", "fake, 5", kEffectShadow, 3, 0)).dx, 1);

    EXPECT_EQ(FindOrAddTextEntry("", "fake, 5", kEffectNone, 0, 0), -1);
    EXPECT_EQ(FindOrAddTextEntry("ab", "no comma", kEffectNone, 0, 0), -1);
    EXPECT_EQ(GetTextEntryCount(), iCount) << "nothing added for an empty text or a font without a face";
}

TEST_F(TextCache, RealFacesGrowByTheEffectToo)
{
    const TextCacheEntry plain = GetTextEntry(FindOrAddTextEntry("Wide", "DejaVu Sans, 16", kEffectNone, 0, 0));
    const TextCacheEntry outline = GetTextEntry(FindOrAddTextEntry("Wide", "DejaVu Sans, 16", kEffectOutline, 2, 2));
    EXPECT_EQ(outline.width - plain.width, 4);
    EXPECT_EQ(outline.height - plain.height, 4);
    const TextCacheEntry shadow = GetTextEntry(FindOrAddTextEntry("Wide", "DejaVu Sans, 16", kEffectShadow, 3, 0));
    EXPECT_EQ(shadow.width - plain.width, 3);
    EXPECT_EQ(shadow.height, plain.height);
}

// Three letters at 7 wide measure 21. The measure leaves out the overhang that a cache entry adds.
// "Arial" has no comma and so names no face, which gives an empty box.
TEST_F(TextCache, MeasuringUsesTheCurrentFontForAnEmptySpec)
{
    SetFont("fake, 7");
    EXPECT_EQ(MeasureText("abc", "").max.x, 21);
    EXPECT_EQ(MeasureText("abc", nullptr).max.x, 21);
    EXPECT_EQ(MeasureText("abc", "fake, 2").max.x, 6);
    const BAS::Box none = MeasureText("abc", "Arial");
    EXPECT_EQ(none, BAS::Box(BAS::Point(0, 0), BAS::Point(0, 0)));
}

// The area is 1024 wide, so 512 is the widest image kept whole and strips are 256 wide. 511
// characters make 513 pixels, cut into 256 + 256 + 1: the last strip takes the remainder and may
// be a single pixel.
TEST_F(TextCache, OneRectangleUpToHalfTheAreaThenQuarterStrips)
{
    // fake, 1: a text of n characters is n + 2 pixels wide.
    const struct {
        size_t uChars;
        std::vector<int32_t> strips;
    } cases[] = {
        {510, {512}},
        {511, {256, 256, 1}},
        {698, {256, 256, 188}},
    };
    for (const auto& c : cases) {
        DrawText(std::string(c.uChars, 'x').c_str(), BAS::Point(0, 0), "fake, 1", 0xFFFFFFFF);
    }
    Update();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(StripWidths(int32_t(i)), cases[i].strips) << cases[i].uChars;
    }
}

TEST_F(TextCache, StripsCarryTheirColumnsOfTheImage)
{
    // The image is 698 + 2 = 700 wide and 11 tall, hence three strips. Its top row is expected to
    // carry the column number in the colour, so strips swapped or copied from a wrong offset show
    // up at their first column, such as 256.
    DrawText(("#" + std::string(697, 'x')).c_str(), BAS::Point(0, 0), "fake, 1", 0xFFFFFFFF);
    Update();
    const std::vector<uint32_t> pixels = EntryPixels(0);
    ASSERT_EQ(pixels.size(), 700u * 11u);
    for (uint32_t x = 0; x < 700; ++x) {
        ASSERT_EQ(pixels[x], 0xFF000000u | x) << x;
    }
}

TEST_F(TextCache, TheSameWordIsOneEntryInOneFrameOrTwo)
{
    // Two entries come out of three runs: the word, used twice, and the blank between.
    DrawText("ok ok", BAS::Point(0, 0), "fake, 5", 0xFFFFFFFF);
    Update();
    const std::vector<std::string> first = TakeUploads();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0], "UpdateTexture() = S_OK") << "the new entries' rectangles travel";
    EXPECT_EQ(GetTextEntryCount(), 2);

    NewFrame();
    DrawText("ok", BAS::Point(0, 50), "fake, 5", 0xFFFFFFFF);
    Update();
    EXPECT_EQ(GetTextEntryCount(), 2);
    // An upload line without rectangles means that no part of the texture was changed by this
    // Update.
    EXPECT_EQ(TakeUploads(), std::vector<std::string>{"UpdateTexture() = S_OK"}) << "nothing rasterised again";
    EXPECT_EQ(GetTextEntry(Commands()[0].iIndex).text, "ok");
}

// The fake glyph lights the one pixel (1, 1). An outline of 1 moves it to (2, 2) and fills the 3 x
// 3 around it. A shadow holds the copies at distances 1 to its size, without the glyph itself:
// with size 3 to the left the glyph's place moves to (4, 1) to make room, and the copies lie at x
// = 3, 2 and 1.
TEST_F(TextCache, OutlinesSpreadTheGlyphsAndShadowsCastThem)
{
    const struct {
        int32_t effect, size, dx, dy;
        std::set<std::pair<int32_t, int32_t>> lit;
    } cases[] = {
        {kEffectNone, 0, 0, 0, {{1, 1}}},
        {kEffectOutline, 1, 0, 0, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
        {kEffectShadow, 3, 1, 1, {{2, 2}, {3, 3}, {4, 4}}},
        {kEffectShadow, 3, -1, 0, {{1, 1}, {2, 1}, {3, 1}}},
        {kEffectShadow, 2, 0, -1, {{1, 1}, {1, 2}}},
    };
    for (const auto& c : cases) {
        // These are the key's numbers: an outline gives its size twice, a shadow its size times
        // the direction on each axis, so size 3 with (-1, 0) gives -3 and 0.
        const int32_t a = c.effect == kEffectOutline ? c.size : c.size * c.dx;
        const int32_t b = c.effect == kEffectOutline ? c.size : c.size * c.dy;
        const int32_t i = FindOrAddTextEntry("x", "fake, 5", c.effect, a, b);
        // The entry has to know its size and direction before Update draws it, as this test
        // bypasses StretchTextEffect and adds entries directly.
        SetTextEntryEffect(i, c.effect, c.size, c.dx, c.dy);
        QueueTextRun(BAS::Box({0, 0}, {0, 0}), i, 0, 1, 0xFFFFFFFF);
    }
    Update();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Entry i belongs to case i because the cache starts empty and the five keys differ.
        const std::vector<uint32_t> pixels = EntryPixels(int32_t(i));
        const int32_t w = GetTextEntry(int32_t(i)).width;
        std::set<std::pair<int32_t, int32_t>> lit;
        for (size_t p = 0; p < pixels.size(); ++p)
            if (pixels[p] != 0) lit.emplace(int32_t(p % w), int32_t(p / w));
        EXPECT_EQ(lit, cases[i].lit) << "case " << i;
    }
}

// A text area of 32 x 40: room for a few entries of 12 x 11.
class SmallTextCache : public TextCacheFixture {
protected:
    void SetUp() override
    {
        TextCacheFixture::SetUp();
        Start(64, 40, 32);
    }
    static void Queue(const std::vector<std::string>& words)
    {
        int32_t y = 0;
        for (const std::string& word : words) {
            DrawText(word.c_str(), BAS::Point(0, y), "fake, 5", 0xFFFFFFFF);
            y += 20;
        }
    }
};

// Both frames together need eight entries of 12 x 11, but 32 x 40 holds at most two across and
// three down, six in all. The second frame's five fit once "aa", "cc" and "dd" are gone. "bb" is
// in both frames, so its entry survives under a new index and the commands have to follow it.
TEST_F(SmallTextCache, AFullAreaDropsWhatNoCommandShowsAndRemapsTheRest)
{
    Queue({"aa", "bb", "cc", "dd"});
    Update();
    const std::vector<std::string> second = {"ee", "ff", "gg", "hh", "bb"};
    NewFrame();
    Queue(second);
    Update();

    std::vector<std::string> shown;
    for (const Run& run : Runs(0)) shown.push_back(run.text);
    EXPECT_EQ(shown, second) << "every command still names its own text";
    std::set<std::string> kept;
    for (int32_t i = 0; i < GetTextEntryCount(); ++i) {
        kept.insert(GetTextEntry(i).text);
        TextSource source;
        ASSERT_TRUE(GetTextSource(i, source));
        EXPECT_TRUE(!source.strips.empty() || source.pOwnTexture) << GetTextEntry(i).text;
        const std::vector<uint32_t> pixels = EntryPixels(i);
        ASSERT_FALSE(pixels.empty());
        // Index width + 1 is the pixel (1, 1), which the fake glyph lights.
        EXPECT_EQ(pixels[size_t(source.iWidth) + 1], 0xFFFFFFFFu) << GetTextEntry(i).text << " drawn in its new place";
    }
    EXPECT_EQ(kept, std::set<std::string>(second.begin(), second.end()));
    // Command 4 is "bb", the fifth word. A key still leading to the index from before the drop
    // would return another entry here.
    EXPECT_EQ(FindOrAddTextEntry("bb", "fake, 5", kEffectNone, 0, 0), Commands()[4].iIndex) << "keys rebuilt";
}

TEST_F(SmallTextCache, WhatNeverFitsHasItsOwnTexture)
{
    // The third number makes the text 60 tall and its image 61, more than the 40 rows of the text
    // area, so dropping other entries could not make room.
    DrawText("tall", BAS::Point(0, 0), "fake, 5, 60", 0xFFFFFFFF);
    Update();
    TextSource source;
    ASSERT_TRUE(GetTextSource(0, source));
    EXPECT_TRUE(source.strips.empty());
    ASSERT_NE(source.pOwnTexture, nullptr);
    D3DSURFACE_DESC desc;
    static_cast<IDirect3DTexture9*>(source.pOwnTexture)->GetLevelDesc(0, &desc);
    // Direct3D restores managed textures itself after a device reset, so an entry's own texture
    // needs no rebuilding by the cache.
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    const std::vector<uint32_t> pixels = EntryPixels(0);
    ASSERT_EQ(pixels.size(), size_t(source.iWidth) * 61);
    EXPECT_EQ(pixels[size_t(source.iWidth) + 1], 0xFFFFFFFFu);
}

TEST_F(SmallTextCache, AnOffscreenSurfaceThatCannotBeMadeLeavesTheEntryBlank)
{
    DrawText("tall", BAS::Point(0, 0), "fake, 5, 60", 0xFFFFFFFF);
    m_log.Take("");
    m_pDevice->Config().uFailCreationAt = 2;  // the own texture, then the surface
    Update();
    EXPECT_EQ(m_log.Take("Cannot create offscreen surface for text rasterization").size(), 1u);
    const std::vector<uint32_t> pixels = EntryPixels(0);
    ASSERT_FALSE(pixels.empty());
    // The entry keeps its size and its pixels can be read, but the glyph's pixel (1, 1) stays
    // zero.
    EXPECT_EQ(pixels[size_t(GetTextEntry(0).width) + 1], 0u);
}

TEST_F(SmallTextCache, ATextLargerThanTheTextureStaysBlankAndIsLoggedOnce)
{
    m_log.Take("");
    DrawText("huge", BAS::Point(0, 0), "fake, 5, 2000", 0xFFFFFFFF);
    Update();
    Update(true);
    // Two Updates must give one line. The image is 4 * 5 + 2 = 22 wide and 2000 + 1 tall.
    const std::vector<std::string> lines = m_log.Take("larger than the UI texture");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("22 x 2001 pixels"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(": huge"), std::string::npos) << lines[0];
    TextSource source;
    EXPECT_FALSE(GetTextSource(0, source));
    EXPECT_EQ(GetTextEntry(0).pOwnTexture, nullptr);
}

// Wiping the system texture makes it visible which entries are drawn again. A null drawn texture
// stands for the lost device: Update then does nothing, even with "cc" newly queued. Once the
// texture is back, all three entries are drawn and go up in one upload. Pixel 13 is (1, 1) in an
// image 12 wide.
TEST_F(SmallTextCache, ARestoredDeviceRasterisesEveryKeptEntryAgain)
{
    Queue({"aa", "bb"});
    Update();
    ClearSystemTexture();
    SetTextCacheDrawnTexture(nullptr);
    DrawText("cc", BAS::Point(0, 100), "fake, 5", 0xFFFFFFFF);
    Update();
    // Empties the upload log, so that the count at the end covers the Update after the restore
    // alone.
    TakeUploads();
    EXPECT_EQ(EntryPixels(0)[13], 0u) << "nothing happens while the device is lost";

    SetTextCacheDrawnTexture(m_pDrawn);
    Update();
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(EntryPixels(i)[13], 0xFFFFFFFFu) << GetTextEntry(i).text;
    }
    EXPECT_EQ(TakeUploads().size(), 1u);
}

TEST_F(SmallTextCache, NothingHappensWhileNoCommandChanged)
{
    Queue({"aa"});
    Update();
    ClearDirty();
    TakeUploads();
    // The wiped texture is a probe: had Update drawn "aa" again, its pixel (1, 1) would be white.
    ClearSystemTexture();
    Update();
    EXPECT_EQ(TakeUploads(), std::vector<std::string>{"UpdateTexture() = S_OK"});
    EXPECT_EQ(EntryPixels(0)[13], 0u) << "nothing rasterised";
}

// A quarter of an area 2 wide rounds down to 0, so the strip width has to be held at 1 or the
// cutting would not advance. The image of "ab" is 12 wide, which gives twelve strips.
TEST_F(TextCacheFixture, ATextAreaNarrowerThanFourPixelsCutsOnePixelStrips)
{
    Start(16, 40, 2);
    DrawText("ab", BAS::Point(0, 0), "fake, 5, 1", 0xFFFFFFFF);
    Update();
    EXPECT_EQ(StripWidths(0), std::vector<int32_t>(12, 1));
}

} // namespace
