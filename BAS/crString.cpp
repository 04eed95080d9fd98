/*
 * Formats text through a fixed stack buffer, and lowers the case of text byte by byte.
 */
#include "BAS/crString.h"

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
    // The length reported is that of the uncut text, so a result of 20000 characters is limited to
    // the 16383 the buffer holds.
    return std::string(buffer, std::min<size_t>(size_t(iLength), sizeof buffer - 1));
}

std::string ToLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace BAS
