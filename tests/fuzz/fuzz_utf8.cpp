// Typed text, the clipboard and data files reach the UTF-8 and UTF-16
// conversions with any bytes. Neither direction may write past its limit,
// and units decoded from any text encode and decode back to the same units.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "BAS/Data/dtUtf8.h"

namespace UTF8 = BAS::UTF8;

namespace {
// Text that starts in the middle of a character has no lead byte to stop at.
bool IsContinuationAt(const char* sz) { return (static_cast<unsigned char>(*sz) & 0xC0) == 0x80; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 2 || uSize > 4096)
        return 0;
    // First byte: the destination limit; second: steps to move; the rest is the text.
    const size_t uLimit = pData[0];
    const int32_t iSteps = static_cast<int8_t>(pData[1]);
    const std::string strText(reinterpret_cast<const char*>(pData) + 2, uSize - 2);
    const char* szText = strText.c_str();

    UTF8::Length(szText);
    // Forward never passes the terminator; back by the steps taken returns to
    // the start, unless the text starts inside a character and has no lead
    // byte to stop at (moving back past the start is the caller's to prevent).
    const char* szPos = szText;
    int32_t iTaken = 0;
    for (int32_t i = 0; i < (iSteps < 0 ? -iSteps : iSteps); ++i) {
        const char* szBefore = szPos;
        UTF8::Advance(szPos, 1);
        if (szPos == szBefore)
            break;
        ++iTaken;
    }
    if (szPos < szText || szPos > szText + strlen(szText))
        __builtin_trap();
    if (!IsContinuationAt(szText)) {
        UTF8::Advance(szPos, -iTaken);
        if (szPos != szText)
            __builtin_trap();
    }
    // Two units a byte and the terminator always suffice.
    std::vector<char16_t> units(strlen(szText) * 2 + 1);
    char16_t* pEnd = UTF8::ToUTF16(units.data(), szText, units.data() + units.size(), UTF8::kAll);
    if (pEnd <= units.data() || pEnd > units.data() + units.size() || pEnd[-1] != 0)
        __builtin_trap();

    const std::string strBack = UTF8::FromUTF16String(units.data());
    std::vector<char16_t> again(units.size() * 2 + 2);
    char16_t* pAgainEnd = UTF8::ToUTF16(again.data(), strBack.c_str(), again.data() + again.size(), UTF8::kAll);
    if (pAgainEnd - again.data() != pEnd - units.data()
        || !std::equal(units.data(), pEnd, again.data()))
        __builtin_trap();

    // A small destination either takes everything or throws before a unit that
    // does not fit; it is never written past.
    std::vector<char16_t> small16(uLimit + 1, u'\x7F7F');
    try {
        UTF8::ToUTF16(small16.data(), szText, small16.data() + uLimit, UTF8::kAll);
    } catch (const UTF8::ExBufferOverflow&) {
    }
    if (small16[uLimit] != u'\x7F7F')
        __builtin_trap();
    std::vector<char> small8(uLimit + 1, '\x7F');
    try {
        UTF8::FromUTF16(small8.data(), small8.data() + uLimit, units.data());
    } catch (const UTF8::ExBufferOverflow&) {
    }
    if (small8[uLimit] != '\x7F')
        __builtin_trap();
    return 0;
}
