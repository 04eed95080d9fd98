#include "GFX/UI/uilTextCommands.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "GFX/Scene/gfxFontFace.h"
#include "GFX/Scene/gfxUiLock.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilTextCache.h"

namespace GFX::UIL {

namespace {

int32_t ClampToInt32(int64_t iValue)
{
    return static_cast<int32_t>(std::clamp<int64_t>(iValue, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t Sign(int32_t i) { return (i > 0) - (i < 0); }

struct Layout {
    std::string font;
    int64_t iBoxWidth = 0;       // B
    int64_t iMeasuredWidth = 0;  // M

    // A run's width, stretched by B / M when the box has a width. A text
    // measured 0 wide cannot stretch and keeps its natural widths.
    int64_t RunWidth(int32_t iEntry) const
    {
        const int64_t w = GetTextEntry(iEntry).layoutWidth;
        return iBoxWidth > 0 && iMeasuredWidth > 0 ? iBoxWidth * w / iMeasuredWidth : w;
    }
};

// The font (the current one for null or empty) and, when the box has a
// width to fill, the text's measured box grown by the effect; false when the
// font gives no face.
bool Resolve(const char* szText, const BAS::Box& box, const char* szFont, int64_t iGrowth, Layout& layout)
{
    layout.font = szFont && *szFont ? std::string(szFont) : GetFont();
    IFontFace* pFace = FindOrCreateFontFace(layout.font.c_str());
    if (!pFace)
        return false;
    layout.iBoxWidth = int64_t(box.max.x) - box.min.x;
    // Only stretching needs the whole text's width.
    if (layout.iBoxWidth > 0) {
        BAS::Box measured;
        pFace->Measure(measured, szText, nullptr);
        layout.iMeasuredWidth = std::max<int64_t>(int64_t(measured.max.x) - measured.min.x + iGrowth, 0);
    }
    return true;
}

// Calls onWord for every non-empty word and onBlank for every single blank, in order.
template <typename OnWord, typename OnBlank>
void CutAtBlanks(std::string_view text, OnWord onWord, OnBlank onBlank)
{
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t blank = text.find(' ', pos);
        const std::string_view word = text.substr(pos, blank == std::string_view::npos ? text.npos : blank - pos);
        if (!word.empty())
            onWord(std::string(word));
        if (blank == std::string_view::npos)
            return;
        onBlank();
        pos = blank + 1;
    }
}

BAS::Box Grown(const BAS::Box& box, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return BAS::Box(BAS::Point(ClampToInt32(box.min.x - left), ClampToInt32(box.min.y - top)),
                    BAS::Point(ClampToInt32(box.max.x + right), ClampToInt32(box.max.y + bottom)));
}

} // namespace

void QueueTextRun(const BAS::Box& box, int32_t iEntry, int32_t iOffset, int32_t iWidth, uint32_t uColor)
{
    if (iEntry == -1)
        return;
    const int64_t iLeft = int64_t(box.min.x) + iOffset;
    Command cmd;
    cmd.uType = uilText;
    cmd.iIndex = iEntry;
    cmd.uColor = uColor;
    cmd.a = BAS::Box(BAS::Point(ClampToInt32(iLeft), box.min.y), BAS::Point(ClampToInt32(iLeft + iWidth), box.max.y));
    QueueCommand(cmd);
}

void StretchText(const char* szText, const BAS::Box& box, const char* szFont, uint32_t uColor)
{
    if (!szText || !*szText)
        return;
    BAS::ScopedLock lock(&GetLock());
    Layout layout;
    if (!Resolve(szText, box, szFont, 0, layout))
        return;
    int64_t x = 0;
    const auto queue = [&](const std::string& strPiece) {
        const int32_t iEntry = FindOrAddTextEntry(strPiece, layout.font, kEffectNone, 0, 0);
        if (iEntry == -1)
            return;
        const int64_t w = layout.RunWidth(iEntry);
        QueueTextRun(box, iEntry, ClampToInt32(x), ClampToInt32(w), uColor);
        x += w - 1;
    };
    CutAtBlanks(szText, queue, [&] { queue(" "); });
}

void DrawText(const char* szText, const BAS::Point& at, const char* szFont, uint32_t uColor)
{
    StretchText(szText, BAS::Box(at, at), szFont, uColor);
}

void StretchTextEffect(const BAS::Box& box, const char* szText, const char* szFont, uint32_t uTextColor,
                       int32_t effect, uint32_t uEffectColor, int32_t size, const BAS::Point& direction)
{
    if (!szText || !*szText || (effect != kEffectOutline && effect != kEffectShadow))
        return;
    BAS::ScopedLock lock(&GetLock());
    // Only the direction's sign counts: the image grows by the size alone.
    const int32_t dx = Sign(direction.x), dy = Sign(direction.y);
    const int64_t s = size;
    const bool bOutline = effect == kEffectOutline;
    const int64_t growth = bOutline ? 2 * s : (dx != 0 ? s : 0);
    Layout layout;
    if (!Resolve(szText, box, szFont, growth, layout))
        return;
    const int32_t a = bOutline ? size : ClampToInt32(s * dx);
    const int32_t b = bOutline ? size : ClampToInt32(s * dy);
    // The glyph runs sit inside the outline, or away from the shadow.
    BAS::Box effectBox = Grown(box, 0, 0, 1, 1);
    BAS::Box glyphBox =
        bOutline ? Grown(box, -s, -s, 1 - s, 1 - s)
                 : Grown(box, a > 0 ? 0 : a, b > 0 ? 0 : b, a > 0 ? 1 - int64_t(a) : 1, b > 0 ? 1 - int64_t(b) : 1);
    // A box without height draws the runs at their natural heights, as a
    // point does; grown or moved in, they would be 1 pixel or less tall.
    if (box.min.y == box.max.y) {
        effectBox.max.y = effectBox.min.y;
        glyphBox.max.y = glyphBox.min.y;
    }
    int64_t x = 0;
    const auto queueWord = [&](const std::string& strWord) {
        const int32_t iEffect = FindOrAddTextEntry(strWord, layout.font, effect, a, b);
        if (iEffect != -1) {
            QueueTextRun(effectBox, iEffect, ClampToInt32(x), ClampToInt32(layout.RunWidth(iEffect)), uEffectColor);
            SetTextEntryEffect(iEffect, effect, size, dx, dy);
        }
        const int32_t iPlain = FindOrAddTextEntry(strWord, layout.font, kEffectNone, 0, 0);
        if (iPlain != -1) {
            const int64_t w = layout.RunWidth(iPlain);
            QueueTextRun(glyphBox, iPlain, ClampToInt32(x), ClampToInt32(w), uTextColor);
            x += w - 1;
            SetTextEntryEffect(iPlain, kEffectNone, 0, 0, 0);
        }
    };
    const auto queueBlank = [&] {
        const int32_t iBlank = FindOrAddTextEntry(" ", layout.font, kEffectNone, 0, 0);
        if (iBlank == -1)
            return;
        const int64_t offset = x - (bOutline ? 2 * s : s);
        const int64_t w = layout.RunWidth(iBlank);
        QueueTextRun(box, iBlank, ClampToInt32(offset), ClampToInt32(w), uTextColor);
        x = offset + w - 1;
    };
    CutAtBlanks(szText, queueWord, queueBlank);
}

} // namespace GFX::UIL
