/*
 * Formats text through vsnprintf and offers case-lowering helpers; the fixed-buffer formatter cuts
 * long results, while the va_list one measures first and then allocates.
 */
#include "BAS/Core/crString.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>

namespace BAS {

std::string FormatString(const char* szFormat, ...)
{
    char buffer[16384];
    va_list args;
    va_start(args, szFormat);
    const int iLength = std::vsnprintf(buffer, sizeof buffer, szFormat, args);
    va_end(args);
    if (iLength < 0)
        return std::string();
    // vsnprintf answers the length the full text would have had, so 20000 has to be limited to the
    // 16383 characters actually in the buffer.
    return std::string(buffer, std::min<size_t>(size_t(iLength), sizeof buffer - 1));
}

std::string FormatStringV(const char* szFormat, va_list args)
{
    va_list measure;
    // Measuring uses up a va_list, so it works on a copy and leaves args for the second pass.
    va_copy(measure, args);
    const int iLength = std::vsnprintf(nullptr, 0, szFormat, measure);
    va_end(measure);
    if (iLength < 0)
        return std::string();
    std::string text(size_t(iLength), '\0');
    std::vsnprintf(text.data(), text.size() + 1, szFormat, args);
    return text;
}

std::string ToLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

int StrICmp(const char* a, const char* b)
{
    auto lower = [](char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); };
    for (;; ++a, ++b) {
        const unsigned char ca = lower(*a), cb = lower(*b);
        if (ca != cb || ca == 0) return ca - cb;
    }
}

} // namespace BAS
