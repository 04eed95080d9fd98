#pragma once
// Small text services: bounded printf-style formatting and lower-casing.
#include <cstdarg>
#include <string>
#include <string_view>

namespace BAS {

// At most 16,383 characters (longer results are cut); empty when the format
// cannot be applied.
[[gnu::format(printf, 1, 2)]] std::string FormatString(const char* szFormat, ...);

// The whole text, of any length: for texts that are run or looked up,
// where a cut would change their meaning. Empty when the format cannot be
// applied.
std::string FormatStringV(const char* szFormat, va_list args);

// _stricmp: compares byte by byte after lowering ASCII capitals only, so the
// order never depends on the locale ('_' sorts before letters).
int StrICmp(const char* a, const char* b);

// A copy with every character lower-cased by the C library's rules.
std::string ToLower(std::string_view text);

} // namespace BAS
