/*
 * Reads numbers through an explicit C locale object and writes them with to_chars, which ignores
 * locales.
 */
#include "BAS/dtNumText.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>

namespace BAS {

namespace {

locale_t CLocale()
{
    // Made on the first call and never freed, since later calls share it.
    static const locale_t s_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return s_locale;
}

} // namespace

int32_t AtoiC(const char* sz)
{
    const long long v = strtoll_l(sz, nullptr, 10, CLocale());
    // "3000000000" fits the wider type and comes out as 2147483647.
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

double AtofC(const char* sz) { return strtod_l(sz, nullptr, CLocale()); }

void AppendDouble48g(std::string& strOut, double value)
{
    char sz[128];
    const std::to_chars_result r = std::to_chars(sz, sz + sizeof sz, value, std::chars_format::general, 48);
    strOut.append(sz, r.ptr);
}

} // namespace BAS
