#include "TOK/Script/luaTextScan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace TOK {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Skips blanks and a sign; answers whether the sign was a minus.
bool SkipBlanksAndSign(const char*& s)
{
    while (IsBlank(*s)) s++;
    const bool bNegative = *s == '-';
    if (*s == '+' || *s == '-') s++;
    return bNegative;
}

bool HasHexPrefix(const char* s) { return s[0] == '0' && (s[1] == 'x' || s[1] == 'X'); }

// For a reading beyond even the double range: a negative exponent, or no
// exponent and no non-zero digit before the point, is a value too small.
bool TooSmall(const char* s, const char* pEnd, bool bHex)
{
    const char* pExponent = std::find_if(s, pEnd, [bHex](char c) {
        return bHex ? (c == 'p' || c == 'P') : (c == 'e' || c == 'E');
    });
    if (pExponent != pEnd) return pExponent[1] == '-';
    const char* pPoint = std::find(s, pEnd, '.');
    return std::all_of(s, pPoint, [](char c) { return c == '0'; });
}

} // namespace

bool ScanDecimalInt(const char* szText, int32_t& iOut)
{
    const char* s = szText;
    const bool bNegative = SkipBlanksAndSign(s);
    if (!(*s >= '0' && *s <= '9')) return false;
    uint64_t v = 0;
    for (; *s >= '0' && *s <= '9'; s++)
        if (v <= 0x80000000u) v = v * 10 + static_cast<uint64_t>(*s - '0');
    if (bNegative) iOut = v >= 0x80000000u ? INT32_MIN : -static_cast<int32_t>(v);
    else iOut = v >= 0x7FFFFFFFu ? INT32_MAX : static_cast<int32_t>(v);
    return true;
}

bool ScanHexInt(const char* szText, int32_t& iOut)
{
    const char* s = szText;
    const bool bNegative = SkipBlanksAndSign(s);
    if (HasHexPrefix(s)) {
        s += 2;
        // "0x" without a digit still reads the zero before the x.
        if (HexDigit(*s) < 0) {
            iOut = 0;
            return true;
        }
    }
    if (HexDigit(*s) < 0) return false;
    uint64_t v = 0;
    for (int d; (d = HexDigit(*s)) >= 0; s++)
        if (v <= 0xFFFFFFFFu) v = v * 16 + static_cast<uint64_t>(d);
    uint32_t u = v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
    if (bNegative && v <= 0xFFFFFFFFu) u = 0u - u;
    iOut = static_cast<int32_t>(u);
    return true;
}

bool ScanFloat(const char* szText, float& fOut)
{
    const char* s = szText;
    const bool bNegative = SkipBlanksAndSign(s);
    const bool bHex = HasHexPrefix(s);
    if (bHex) s += 2;
    // The sign is taken: a second one ends the scan.
    if (*s == '+' || *s == '-') return false;
    const std::chars_format format = bHex ? std::chars_format::hex : std::chars_format::general;
    const char* pEnd = s + std::strlen(s);
    float f = 0;
    const std::from_chars_result r = std::from_chars(s, pEnd, f, format);
    if (r.ec == std::errc::invalid_argument) return false;
    if (r.ec == std::errc::result_out_of_range) {
        double d = 0;
        const std::from_chars_result rd = std::from_chars(s, pEnd, d, format);
        const bool bTooSmall = rd.ec == std::errc() ? std::fabs(d) < 1 : TooSmall(s, r.ptr, bHex);
        f = bTooSmall ? 0.0f : HUGE_VALF;
    }
    fOut = bNegative ? -f : f;
    return true;
}

} // namespace TOK
