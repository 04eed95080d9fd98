#pragma once
// The ini text format on its own: splitting a line, the written line forms,
// and the value conversions of the typed getters and setters.
#include <cstdint>
#include <string>
#include <string_view>

namespace BAS::Ini {

struct SplitLine {
    std::string_view name;
    std::string_view value;
    std::string_view comment;
};

// The comment is everything after the first ';', unchanged; before it the
// first '=' separates name from value, both trimmed of blanks and tabs.
SplitLine Split(std::string_view line);
// "[name]": the text between the brackets, unchanged.
bool IsHeader(std::string_view name);

void AppendHeader(std::string& out, std::string_view name, std::string_view comment);
void AppendKeyLine(std::string& out, std::string_view name, std::string_view value, std::string_view comment);
void AppendCommentLine(std::string& out, std::string_view comment);

// Optional sign, then "0x" and hex digits or decimal digits, wrapping in 32
// bits; anything else anywhere makes it 0.
int32_t ParseInt(const char* sz);
// Reads up to uCount comma-separated floats; answers how many were found.
uint32_t ParseFloats(const char* sz, float* afOut, uint32_t uCount);
std::string FormatFloats(const float* afValues, uint32_t uCount);
uint32_t ParseColor(const char* sz);

// True when the text, once written, reads back as the same section, key or
// value (blanks at its ends aside, which reading trims).
bool IsRepresentableSection(std::string_view name);
bool IsRepresentableKey(std::string_view name);
bool IsRepresentableValue(std::string_view value);

} // namespace BAS::Ini
