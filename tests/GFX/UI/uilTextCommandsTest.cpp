#include "GFX/UI/uilTextCommands.h"

#include <tuple>

#include "tests/GFX/UI/TextCacheFixture.h"

namespace {

using namespace GFX::UIL;

// fake, 5: a character is 5 wide, so a one-letter entry (and the blank) lays
// out 6 wide and the runs overlap by one pixel.
using TextCommands = TextCacheFixture;

TEST_F(TextCommands, WordsAndBlanksAreRunsOfTheirOwn)
{
    const struct {
        const char* szText;
        std::vector<Run> runs;
    } cases[] = {
        {"a b", {{"a", 0, 6}, {" ", 5, 6}, {"b", 10, 6}}},
        {"a  b", {{"a", 0, 6}, {" ", 5, 6}, {" ", 10, 6}, {"b", 15, 6}}},
        {" a", {{" ", 0, 6}, {"a", 5, 6}}},
        {"ab ", {{"ab", 0, 11}, {" ", 10, 6}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        ClearCommands();
        DrawText(c.szText, BAS::Point(100, 50), "fake, 5", 0xFFFFFFFF);
        EXPECT_EQ(Runs(100), c.runs) << "'" << c.szText << "'";
    }
    ClearCommands();
    DrawText("a b a", BAS::Point(0, 0), "fake, 5", 0xFFFFFFFF);
    ASSERT_EQ(Commands().size(), 5u);
    EXPECT_EQ(Commands()[0].iIndex, Commands()[4].iIndex) << "one entry per word and font";
    EXPECT_EQ(Commands()[1].iIndex, Commands()[3].iIndex);
    EXPECT_EQ(Commands()[0].a, BAS::Box(BAS::Point(0, 0), BAS::Point(6, 0))) << "a point's box has no height";
}

TEST_F(TextCommands, ABoxWithAWidthStretchesEveryRun)
{
    // "a b" measures 15: a box 30 wide doubles the runs' widths.
    const struct {
        const char* szText;
        int32_t iBoxWidth;
        std::vector<Run> runs;
    } cases[] = {
        {"a b", 30, {{"a", 0, 12}, {" ", 11, 12}, {"b", 22, 12}}},
        {"a b", 0, {{"a", 0, 6}, {" ", 5, 6}, {"b", 10, 6}}},
        {"a b", -20, {{"a", 0, 6}, {" ", 5, 6}, {"b", 10, 6}}},
        // Measured 0 wide: nothing to scale by, the natural widths stay.
        {"__", 40, {{"__", 0, 1}}},
    };
    for (const auto& c : cases) {
        ClearCommands();
        StretchText(c.szText, BAS::Box(BAS::Point(10, 0), BAS::Point(10 + c.iBoxWidth, 20)), "fake, 5", 0xFFFFFFFF);
        EXPECT_EQ(Runs(10), c.runs) << c.szText << " in " << c.iBoxWidth;
    }
    ASSERT_FALSE(Commands().empty());
    EXPECT_EQ(Commands()[0].a.max.y, 20) << "runs take the box's height";
}

TEST_F(TextCommands, TheFontIsTheCurrentOneUnlessGivenAndAFontWithoutAFaceQueuesNothing)
{
    SetFont("fake, 3");
    DrawText("ab", BAS::Point(0, 0), nullptr, 0xFFFFFFFF);
    DrawText("ab", BAS::Point(0, 0), "", 0xFFFFFFFF);
    DrawText("ab", BAS::Point(0, 0), "fake, 4", 0xFFFFFFFF);
    ASSERT_EQ(Commands().size(), 3u);
    EXPECT_EQ(GetTextEntry(Commands()[0].iIndex).font, "fake, 3");
    EXPECT_EQ(Commands()[0].iIndex, Commands()[1].iIndex);
    EXPECT_EQ(GetTextEntry(Commands()[2].iIndex).font, "fake, 4");
    DrawText("ab", BAS::Point(0, 0), "no comma", 0xFFFFFFFF);
    StretchTextEffect(BAS::Box(), "ab", "no comma", 0, kEffectOutline, 0, 2, BAS::Point(0, 0));
    StretchTextEffect(BAS::Box(), "ab", "fake, 3", 0, 3, 0, 2, BAS::Point(0, 0));
    EXPECT_EQ(Commands().size(), 3u);
}

TEST_F(TextCommands, EffectRunsDrawTheImageThenTheGlyphsInside)
{
    // The offset counts from the left of the run's own box: the effect's, the
    // glyphs' (moved inside) or the blank's (the box given).
    struct Expected {
        std::string text;
        int32_t effect, iOffset, iWidth;
        uint32_t uColor;
        int32_t iBoxLeft, iBoxTop, iBoxBottom;
    };
    const struct {
        int32_t effect, size;
        BAS::Point direction;
        std::vector<Expected> runs;
    } cases[] = {
        // Outline 2: the effect entry lays out 5 + 4 + 1 wide; the blank goes back by 2s.
        {kEffectOutline, 2, BAS::Point(0, 0),
         {{"a", kEffectOutline, 0, 10, 0xFF0000FF, 100, 50, 71},
          {"a", kEffectNone, 0, 6, 0xFFFFFFFF, 102, 52, 69},
          {" ", kEffectNone, 1, 6, 0xFFFFFFFF, 100, 50, 70},
          {"b", kEffectOutline, 6, 10, 0xFF0000FF, 100, 50, 71},
          {"b", kEffectNone, 6, 6, 0xFFFFFFFF, 102, 52, 69}}},
        // Shadow 3 to the left and down (x taken as its sign): the glyphs sit
        // right of it and above; the blank goes back by s.
        {kEffectShadow, 3, BAS::Point(-7, 1),
         {{"a", kEffectShadow, 0, 9, 0xFF0000FF, 100, 50, 71},
          {"a", kEffectNone, 0, 6, 0xFFFFFFFF, 103, 50, 68},
          {" ", kEffectNone, 2, 6, 0xFFFFFFFF, 100, 50, 70},
          {"b", kEffectShadow, 7, 9, 0xFF0000FF, 100, 50, 71},
          {"b", kEffectNone, 7, 6, 0xFFFFFFFF, 103, 50, 68}}},
    };
    for (const auto& c : cases) {
        ClearCommands();
        StretchTextEffect(BAS::Box(BAS::Point(100, 50), BAS::Point(100, 70)), "a b", "fake, 5", 0xFFFFFFFF, c.effect,
                          0xFF0000FF, c.size, c.direction);
        ASSERT_EQ(Commands().size(), c.runs.size()) << c.effect;
        for (size_t i = 0; i < c.runs.size(); ++i) {
            const Command& cmd = Commands()[i];
            const TextCacheEntry& e = GetTextEntry(cmd.iIndex);
            const Expected& x = c.runs[i];
            EXPECT_EQ(std::make_tuple(e.text, e.effect, cmd.a.min.x - x.iBoxLeft, cmd.a.max.x - cmd.a.min.x, cmd.uColor,
                                      cmd.a.min.y, cmd.a.max.y),
                      std::make_tuple(x.text, x.effect, x.iOffset, x.iWidth, x.uColor, x.iBoxTop, x.iBoxBottom))
                << c.effect << " run " << i;
        }
        const TextCacheEntry& effectEntry = GetTextEntry(Commands()[0].iIndex);
        EXPECT_EQ(effectEntry.effectSize, c.size);
        EXPECT_EQ(std::make_pair(effectEntry.dx, effectEntry.dy),
                  c.effect == kEffectShadow ? std::make_pair(-1, 1) : std::make_pair(0, 0));

        // A box without height keeps every run at its natural height.
        ClearCommands();
        StretchTextEffect(BAS::Box(BAS::Point(100, 50), BAS::Point(100, 50)), "a b", "fake, 5", 0xFFFFFFFF, c.effect,
                          0xFF0000FF, c.size, c.direction);
        ASSERT_EQ(Commands().size(), c.runs.size());
        for (size_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_EQ(Commands()[i].a.min.y, c.runs[i].iBoxTop) << i;
            EXPECT_EQ(Commands()[i].a.max.y, c.runs[i].iBoxTop) << i;
        }
    }
}

} // namespace
