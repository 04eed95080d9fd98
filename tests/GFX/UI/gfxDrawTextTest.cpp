/*
 * Checks how CDrawText turns a text and a pen position into lines queued on the UI layer. The
 * fixture replaces the layer's text calls with two of its own: one measures with fixed numbers,
 * the other stores what it is given in a list shared by the whole file. Draw only asks for the
 * text; the lines arrive when the layer is next rebuilt. A test therefore calls Draw first and
 * then Rebuild, which empties the list, forces the update and returns what came in.
 */
#include "GFX/UI/gfxDrawText.h"

#include <string>
#include <vector>

#include "GFX/UI/uilLayers.h"
#include "tests/GFX/UI/ScreenFixture.h"

using namespace GFX;

namespace {

// The arguments of one draw call, plus the clip rectangle in force at that moment. The strings are
// copies, so a record stays valid after the drawer changes or frees its text.
struct QueuedLine {
    BAS::Box box;
    std::string strText, strFont;
    uint32_t uColor;
    int32_t iEffect;
    uint32_t uEffectColor;
    int32_t iSize;
    BAS::Point direction;
    BAS::Box clip;
};
// The two text calls have no parameter for a context, so the recorder can reach its list only at
// file scope. SetUp and Rebuild empty it.
std::vector<QueuedLine> s_lines;

// Seven pixels a byte wide, 14 high, whatever the font.
BAS::Box MeasureSevenByFourteen(const char* szText, const char*)
{
    // The box starts at the origin, so its far corner is the size: "cde" measures 21 x 14.
    return BAS::Box(BAS::Point(0, 0), BAS::Point(7 * int32_t(std::string(szText).size()), 14));
}

void Record(const BAS::Box& box, const char* szText, const char* szFont, uint32_t uColor, int32_t iEffect,
            uint32_t uEffectColor, int32_t iSize, const BAS::Point& direction)
{
    // The clip rectangle is layer state and not an argument, so it has to be read during the call;
    // after the rebuild it could be another.
    s_lines.push_back({box, szText, szFont, uColor, iEffect, uEffectColor, iSize, direction, UIL::GetClipRect()});
}

class DrawText : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        s_lines.clear();
        SetDebugTextCalls({MeasureSevenByFourteen, Record});
    }
    void TearDown() override
    {
        UIL::ClearRenderers();
        // The text calls are set for the whole program. The layer's own are put back here, or
        // later tests would go on measuring and recording with this file's.
        SetDebugTextCalls(LayerTextCalls());
        ScreenFixture::TearDown();
    }

    // What the next rebuild of the layer queues.
    std::vector<QueuedLine> Rebuild()
    {
        s_lines.clear();
        // An update is only sure to rebuild a layer marked invalid, so it is marked each time. The
        // list goes back as a copy, which a later Rebuild does not disturb.
        UIL::Invalidate();
        UIL::Update();
        return s_lines;
    }
};

BAS::Box Rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return BAS::Box(BAS::Point(x1, y1), BAS::Point(x2, y2)); }

TEST_F(DrawText, EachLineIsQueuedOneLineHeightBelowTheLastWithABlackShadow)
{
    std::unique_ptr<CDrawText> pText = CDrawText::Create();
    pText->SetPosition(5.9f, 90.7f);
    pText->SetText("ab\ncde");
    pText->Draw();
    // A tiny clip rectangle is left set on purpose. The recorded lines must still see the whole
    // 800 x 600 window, so the clip is widened during the rebuild and not taken from the caller.
    UIL::SetClipRect(Rect(1, 1, 2, 2));
    const std::vector<QueuedLine> lines = Rebuild();
    ASSERT_EQ(lines.size(), 2u);
    // The pen (5.9, 90.7) becomes (5, 90). "ab" is 14 wide and ends at 19; the second line starts
    // at 90 + 14 = 104, and "cde", 21 wide, ends at 26.
    EXPECT_EQ(lines[0].box, Rect(5, 90, 19, 104)) << "the pen is truncated";
    EXPECT_EQ(lines[1].box, Rect(5, 104, 26, 118));
    for (const QueuedLine& line : lines) {
        EXPECT_EQ(line.strFont, "Lucida Console,12,bold");
        EXPECT_EQ(line.uColor, 0xFFFFFFFFu);
        EXPECT_EQ(line.iEffect, 2);
        EXPECT_EQ(line.uEffectColor, 0xFF000000u);
        EXPECT_EQ(line.iSize, 1);
        EXPECT_EQ(line.direction, BAS::Point(1, 1));
        EXPECT_EQ(line.clip, Rect(0, 0, 800, 600)) << "the whole window";
    }
    EXPECT_EQ(lines[1].strText, "cde");
}

TEST_F(DrawText, EmptyLinesMoveThePenAndAFinalLineFeedAddsNoLine)
{
    const struct {
        const char* szText;
        // The top of each queued line, at 14 pixels a line. In "a\n\nb" the empty middle line
        // queues nothing but still moves the pen, so b stands at 28.
        std::vector<int32_t> tops;
    } cases[] = {{"a\n\nb", {0, 28}}, {"a\n", {0}}, {"\n\na", {28}}, {"", {}}, {"\n", {}}};
    std::unique_ptr<CDrawText> pText = CDrawText::Create();
    pText->SetPosition(0, 0);
    for (const auto& c : cases) {
        pText->SetText(c.szText);
        pText->Draw();
        std::vector<int32_t> tops;
        for (const QueuedLine& line : Rebuild()) tops.push_back(line.box.min.y);
        EXPECT_EQ(tops, c.tops) << c.szText;
    }
}

TEST_F(DrawText, ATextIsDrawnOnlyAtTheRebuildAfterItsDraw)
{
    std::unique_ptr<CDrawText> pText = CDrawText::Create();
    EXPECT_EQ(pText->GetX(), 5.0f);
    EXPECT_EQ(pText->GetY(), 1.0f);
    EXPECT_TRUE(Rebuild().empty()) << "no text yet";
    // This request is used up by the next rebuild although there is no text to draw. The text set
    // afterwards therefore stays unseen until Draw is called again.
    pText->Draw();
    EXPECT_TRUE(Rebuild().empty()) << "asked for, but nothing to draw";
    pText->SetText("x");
    // SetText marks the layer invalid by itself, but that is no request to draw, as the next line
    // shows.
    EXPECT_TRUE(UIL::IsInvalidated());
    EXPECT_TRUE(Rebuild().empty()) << "not asked for since the last rebuild";
    pText->Draw();
    EXPECT_EQ(Rebuild().size(), 1u);
    EXPECT_TRUE(Rebuild().empty()) << "gone without another Draw";
}

TEST_F(DrawText, DrawersShareOneRendererAndOneGoneIsNotQueued)
{
    std::unique_ptr<CDrawText> pFirst = CDrawText::Create();
    std::unique_ptr<CDrawText> pSecond = CDrawText::Create();
    pFirst->SetText("first");
    pSecond->SetText("second");
    pFirst->Draw();
    pSecond->Draw();
    // The drawer goes while its request is still pending. The request must go with it, or the
    // rebuild would reach a destroyed object. Had each drawer registered a renderer of its own,
    // "first" could also come twice.
    pSecond.reset();
    const std::vector<QueuedLine> lines = Rebuild();
    ASSERT_EQ(lines.size(), 1u) << "one renderer, and the destroyed drawer forgotten";
    EXPECT_EQ(lines[0].strText, "first");
}

TEST_F(DrawText, TheBufferGrowsToTheTextAndAHundredAndIsReusedForShorterTexts)
{
    std::unique_ptr<CDrawText> pText = CDrawText::Create();
    EXPECT_EQ(pText->GetText(), nullptr);
    EXPECT_EQ(pText->GetCapacity(), 0u);
    pText->SetText("abc");
    // The capacity is the length plus 100: 3 + 100 here, and 150 + 100 = 250 below, where the text
    // no longer fits in 103.
    EXPECT_EQ(pText->GetCapacity(), 103u);
    // Kept to show by address that a shorter text reuses the buffer. It must not be read once the
    // long text has made the buffer grow.
    const char* pBuffer = pText->GetText();
    pText->SetText("a");
    EXPECT_EQ(pText->GetText(), pBuffer);
    EXPECT_STREQ(pText->GetText(), "a");
    const std::string strLong(150, 'q');
    pText->SetText(strLong.c_str());
    EXPECT_EQ(pText->GetCapacity(), 250u);
    EXPECT_EQ(pText->GetText(), strLong);
}

TEST_F(DrawText, WidthAndLineHeightComeFromMeasuringAndAreNeverNegative)
{
    std::unique_ptr<CDrawText> pText = CDrawText::Create();
    EXPECT_EQ(pText->GetWidth(), 0) << "no text";
    EXPECT_EQ(pText->GetLineHeight(), 14);
    pText->SetText("abcd");
    EXPECT_EQ(pText->GetWidth(), 28);
    // The new box is inside out: 1 - 5 = -4 wide and 2 - 5 = -3 high, both cut to 0. The text is
    // still "abcd", so a width kept from the earlier measurement would show up as 28.
    SetDebugTextCalls({[](const char*, const char*) { return Rect(5, 5, 1, 2); }, Record});
    EXPECT_EQ(pText->GetWidth(), 0);
    EXPECT_EQ(pText->GetLineHeight(), 0);
}

} // namespace
