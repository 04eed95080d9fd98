#pragma once
// Texts queued as runs of cached words: each word and each blank is one text
// cache entry and one run, so common words are rasterised once for every
// text that uses them. All of it runs under the UI lock.
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace GFX::UIL {

// One type 1 command: the run's box starts iOffset right of box.min.x and is
// iWidth wide; nothing for entry -1. The caller holds the UI lock.
void QueueTextRun(const BAS::Box& box, int32_t iEntry, int32_t iOffset, int32_t iWidth, uint32_t uColor);

// A null or empty font is the current one. A box wider than 0 stretches the
// runs so that the text fills its width; otherwise they keep their widths.
void StretchText(const char* szText, const BAS::Box& box, const char* szFont, uint32_t uColor);
// The text at its natural size with its top-left corner at the point.
void DrawText(const char* szText, const BAS::Point& at, const char* szFont, uint32_t uColor);
// Effect kEffectOutline (width size) or kEffectShadow (length size along the
// direction's x and y, each taken as its sign): every word is drawn twice,
// the effect image first and the glyphs over it.
void StretchTextEffect(const BAS::Box& box, const char* szText, const char* szFont, uint32_t uTextColor,
                       int32_t effect, uint32_t uEffectColor, int32_t size, const BAS::Point& direction);

} // namespace GFX::UIL
