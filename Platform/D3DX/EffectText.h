#pragma once
// Small text helpers the effect preprocessor and parser share.
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::D3DX {

inline bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
inline bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

inline std::string_view Trim(std::string_view text)
{
    const size_t uStart = text.find_first_not_of(" \t\r");
    if (uStart == std::string_view::npos) return {};
    return text.substr(uStart, text.find_last_not_of(" \t\r") - uStart + 1);
}

// The name at the start of the text after blanks, which it then skips; empty
// when none stands there.
inline std::string TakeName(std::string_view& text)
{
    text = text.substr(std::min(text.size(), text.find_first_not_of(" \t\r")));
    size_t uEnd = 0;
    if (!text.empty() && IsNameStart(text[0]))
        while (uEnd < text.size() && IsNameChar(text[uEnd])) ++uEnd;
    std::string name(text.substr(0, uEnd));
    text = text.substr(uEnd);
    return name;
}

// Comments become blanks, their line breaks kept, so lines stay where they were.
inline std::string StripComments(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t uPos = 0; uPos < text.size();) {
        if (text[uPos] == '"') {
            const size_t uEnd = text.find_first_of("\"\n", uPos + 1);
            const size_t uStop = uEnd == std::string_view::npos ? text.size() : uEnd + (text[uEnd] == '"');
            out += text.substr(uPos, uStop - uPos);
            uPos = uStop;
        } else if (text.substr(uPos, 2) == "//") {
            uPos = std::min(text.size(), text.find('\n', uPos));
        } else if (text.substr(uPos, 2) == "/*") {
            const size_t uEnd = text.find("*/", uPos + 2);
            const size_t uStop = uEnd == std::string_view::npos ? text.size() : uEnd + 2;
            for (size_t i = uPos; i < uStop; ++i) out += text[i] == '\n' ? '\n' : ' ';
            uPos = uStop;
        } else {
            out += text[uPos++];
        }
    }
    return out;
}

// The marker the preprocessor writes where a file begins or resumes.
// A line break in a file name would end the marker early.
inline std::string LineMarker(uint32_t uLine, std::string strFile)
{
    for (char& c : strFile)
        if (c == '\n' || c == '\r') c = '?';
    return "#line " + std::to_string(uLine) + " \"" + strFile + "\"\n";
}

inline std::string Message(const std::string& strFile, uint32_t uLine, const std::string& strText)
{
    return strFile + "(" + std::to_string(uLine) + "): error: " + strText + "\n";
}

} // namespace Platform::D3DX
