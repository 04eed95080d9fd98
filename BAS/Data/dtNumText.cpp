/*
 * Converts between text and numbers in C notation, independent of the process locale. Reading goes
 * through the strto functions with a private "C" locale object, and integers are clamped to 32
 * bits. The tuple scanners share one loop that handles commas and stops at the first mismatch,
 * while writing uses to_chars, which knows no locale.
 */
#include "BAS/Data/dtNumText.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>

namespace BAS {

namespace {

// Made once at the first call and kept for the life of the process.
locale_t CLocale()
{
    static const locale_t s_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return s_locale;
}

} // namespace

int32_t AtoiC(const char* sz)
{
    const long long v = strtoll_l(sz, nullptr, 10, CLocale());
    // "3000000000" gives 2147483647.
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

double AtofC(const char* sz) { return strtod_l(sz, nullptr, CLocale()); }

namespace {

// Reads one field of a "%x,%x,..." tuple; false at a mismatch. The reader
// answers the end of its number, or its start when none begins there.
template <class T, class ReadOne>
size_t ScanTuple(const char* sz, T* aFields, size_t n, ReadOne readOne)
{
    // "1,2,x" read for three fields answers 2.
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) {
            if (*sz != ',') return i;
            ++sz;
        }
        const char* pEnd = readOne(sz, aFields[i]);
        if (pEnd == sz) return i;
        sz = pEnd;
    }
    return n;
}

} // namespace

size_t ScanIntTuple(const char* sz, int32_t* aFields, size_t n)
{
    return ScanTuple(sz, aFields, n, [](const char* p, int32_t& out) -> const char* {
        char* pEnd = nullptr;
        const long long v = strtoll_l(p, &pEnd, 10, CLocale());
        if (pEnd == p) return p;
        out = static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
        return pEnd;
    });
}

size_t ScanFloatTuple(const char* sz, float* aFields, size_t n)
{
    return ScanTuple(sz, aFields, n, [](const char* p, float& out) -> const char* {
        char* pEnd = nullptr;
        const float v = strtof_l(p, &pEnd, CLocale());
        if (pEnd == p) return p;
        out = v;
        return pEnd;
    });
}

void AppendDouble48g(std::string& strOut, double value)
{
    char sz[128];
    // At most 48 digits plus sign, point, leading zeros or exponent fit easily into the buffer.
    const std::to_chars_result r = std::to_chars(sz, sz + sizeof sz, value, std::chars_format::general, 48);
    strOut.append(sz, r.ptr);
}

} // namespace BAS
