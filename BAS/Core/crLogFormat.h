#pragma once
// The log formatter with the logging site made explicit, so a line's #f and
// #l belong to the site that logged it even when threads interleave.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace BAS {

struct LogSite {
    const char* szFile = "";
    int32_t iLine = 0;
};

size_t FormatLogTextAt(char* szDest, size_t uCapacity, const char* szFormat, va_list args, const LogSite& site);

} // namespace BAS
