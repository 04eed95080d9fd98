/*
 * Converts between UTF-8 and UTF-16 and steps through UTF-8 text by character. Advance and Length
 * only tell continuation bytes from others and never validate, while ToUTF16 decodes through
 * DecodeOne, which checks each sequence. FromUTF16 and ToUTF16 write into a caller's range and
 * throw when it runs out. FromUTF16String sizes a buffer itself and then relies on FromUTF16.
 */
#include "BAS/Data/dtUtf8.h"

#include <vector>

namespace BAS::UTF8 {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Decodes one character at p into its code point and advances p past the
// bytes it used. A malformed sequence gives the replacement character and
// consumes its lead byte and the continuation bytes that were valid, so
// the next lead byte (or the terminator) starts the next character.
uint32_t DecodeOne(const unsigned char*& p)
{
    // The lead byte is consumed before any check, so each call makes progress; callers test for
    // the terminator first.
    const unsigned char lead = *p++;
    if (lead < 0x80)
        return lead;
    int iLength = 0;
    uint32_t uCode = 0;
    // Smallest code point that needs this length. E0 80 80 decodes to 0, below 0x800, and so is
    // rejected as overlong.
    uint32_t uMinimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        iLength = 2, uCode = lead & 0x1F, uMinimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        iLength = 3, uCode = lead & 0x0F, uMinimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        iLength = 4, uCode = lead & 0x07, uMinimum = 0x10000;
    } else {
        return kReplacement;
    }
    for (int i = 1; i < iLength; ++i) {
        // The terminator is no continuation byte, so a sequence cut off by the end of the text
        // stops here without reading past it.
        if (!IsContinuation(*p))
            return kReplacement;
        // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        uCode = (uCode << 6) | (*p++ & 0x3F);
    }
    if (uCode < uMinimum || uCode > 0x10FFFF)
        return kReplacement;
    return uCode;
}

void Put(char16_t*& pDest, const char16_t* pDestEnd, char16_t unit)
{
    if (pDest >= pDestEnd)
        BAS_THROW(ExBufferOverflow);
    *pDest++ = unit;
}

} // namespace

// Moves the caller's pointer itself and also returns it. Going back has no start check, so that
// many characters must precede the position.
const char* Advance(const char*& szPos, int32_t iSteps)
{
    for (; iSteps > 0; --iSteps) {
        if (*szPos == '\0')
            break;
        ++szPos;
        while (IsContinuation(static_cast<unsigned char>(*szPos)))
            ++szPos;
    }
    for (; iSteps < 0; ++iSteps) {
        --szPos;
        while (IsContinuation(static_cast<unsigned char>(*szPos)))
            --szPos;
    }
    return szPos;
}

int32_t Length(const char* szText)
{
    int32_t iLength = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(szText); *p; ++p)
        iLength += IsContinuation(*p) ? 0 : 1;
    return iLength;
}

void FromUTF16(char* pDest, const char* pDestEnd, const char16_t* szSource)
{
    for (const char16_t* p = szSource;; ++p) {
        const uint32_t u = *p;
        const std::ptrdiff_t iLength = u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        // Tested for the whole character before its first byte, so no partial sequence is written.
        if (pDestEnd - pDest < iLength)
            BAS_THROW(ExBufferOverflow);
        if (iLength == 1) {
            *pDest++ = static_cast<char>(u);
        } else if (iLength == 2) {
            *pDest++ = static_cast<char>(0xC0 | (u >> 6));
            *pDest++ = static_cast<char>(0x80 | (u & 0x3F));
        } else {
            *pDest++ = static_cast<char>(0xE0 | (u >> 12));
            *pDest++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *pDest++ = static_cast<char>(0x80 | (u & 0x3F));
        }
        // Tested after writing, so the terminator is copied too.
        if (u == 0)
            return;
    }
}

std::string FromUTF16String(const char16_t* szSource)
{
    std::size_t uUnits = 0;
    while (szSource[uUnits])
        ++uUnits;
    // A unit takes at most three bytes, so four per unit plus the terminator always fits.
    std::vector<char> buffer(uUnits * 4 + 1);
    FromUTF16(buffer.data(), buffer.data() + buffer.size(), szSource);
    return std::string(buffer.data());
}

char16_t* ToUTF16(char16_t* pDest, const char* szSource, const char16_t* pDestEnd, uint32_t uCount)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(szSource);
    for (uint32_t i = 0; uCount == kAll || i < uCount; ++i) {
        if (*p == '\0') {
            // Written even under a count: "ab" with count 3 gives a, b, 0, but with count 2 gets
            // no terminator.
            Put(pDest, pDestEnd, 0);
            break;
        }
        const uint32_t uCode = DecodeOne(p);
        if (uCode < 0x10000) {
            Put(pDest, pDestEnd, static_cast<char16_t>(uCode));
        } else {
            // U+1F600 leaves 0xF600 after the subtraction, giving D83D and DE00.
            Put(pDest, pDestEnd, static_cast<char16_t>(0xD800 + ((uCode - 0x10000) >> 10)));
            Put(pDest, pDestEnd, static_cast<char16_t>(0xDC00 + ((uCode - 0x10000) & 0x3FF)));
        }
    }
    return pDest;
}

} // namespace BAS::UTF8
