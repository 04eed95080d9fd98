// The ini line format. Reading is forgiving (malformed lines are read as the
// format says, never refused); the representability tests say which texts a
// writer may store without them reading back as something else.
#include "BAS/Data/dtIniText.h"

#include <cstring>

#include "BAS/Data/dtNumText.h"

namespace BAS::Ini {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the same characters, empty when there are only blanks.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool HasAny(std::string_view s, std::string_view chars) { return s.find_first_of(chars) != std::string_view::npos; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// The three parts are views into the given line and live no longer than its characters. "a = b=c ;
// note" gives the name "a", the value "b=c" and the comment " note".
SplitLine Split(std::string_view line)
{
    SplitLine split;
    // The comment is cut off before '=' is looked for, so a '=' inside a comment splits nothing.
    const size_t semicolon = line.find(';');
    if (semicolon != std::string_view::npos) {
        split.comment = line.substr(semicolon + 1);
        line = line.substr(0, semicolon);
    }
    const size_t equals = line.find('=');
    // Without a '=' the position is npos and the whole line becomes the name; that is how a header
    // gets here.
    split.name = Trim(line.substr(0, equals));
    if (equals != std::string_view::npos) split.value = Trim(line.substr(equals + 1));
    return split;
}

// The size is tested first because front and back need a non-empty view. "[]" is a header with an
// empty name.
bool IsHeader(std::string_view name) { return name.size() >= 2 && name.front() == '[' && name.back() == ']'; }

void AppendHeader(std::string& out, std::string_view name, std::string_view comment)
{
    out.append("[").append(name).append("]");
    // The blank before ';' is trimmed away on reading and the comment starts after the ';', so
    // repeated loading and saving does not make the line grow.
    if (!comment.empty()) out.append(" ;").append(comment);
    out.append("\r\n");
}

void AppendKeyLine(std::string& out, std::string_view name, std::string_view value, std::string_view comment)
{
    out.append(name).append("=").append(value);
    if (!comment.empty()) out.append(" ;").append(comment);
    out.append("\r\n");
}

void AppendCommentLine(std::string& out, std::string_view comment) { out.append(";").append(comment).append("\r\n"); }

int32_t ParseInt(const char* sz)
{
    while (IsBlank(*sz)) ++sz;
    // The sign is a factor modulo 2^32, which avoids signed overflow: for "-12", 12 times
    // 0xFFFFFFFF is 0xFFFFFFF4, or -12.
    uint32_t sign = 1;
    if (*sz == '-' || *sz == '+') sign = *sz++ == '-' ? ~0u : 1u;
    uint32_t value = 0;
    // Only a small x marks hexadecimal; "0X10" is read as decimal and fails at the X, giving 0.
    // "0xFFFFFFFF" gives -1.
    if (sz[0] == '0' && sz[1] == 'x') {
        sz += 2;
        if (!*sz) return 0;
        for (; *sz; ++sz) {
            const int digit = HexDigit(*sz);
            if (digit < 0) return 0;
            value = value * 16 + static_cast<uint32_t>(digit);
        }
    } else {
        if (!*sz) return 0;
        for (; *sz; ++sz) {
            if (*sz < '0' || *sz > '9') return 0;
            value = value * 10 + static_cast<uint32_t>(*sz - '0');
        }
    }
    return static_cast<int32_t>(value * sign);
}

// Fields are counted by commas, not by valid numbers: "1,,3" counts as three with 0 in the middle.
// "1.5, 2" read for three stores two, answers 2 and leaves the third element alone.
uint32_t ParseFloats(const char* sz, float* afOut, uint32_t uCount)
{
    for (uint32_t i = 0; i < uCount; ++i) {
        if (i > 0) {
            sz = std::strchr(sz, ',');
            if (!sz) return i;
            ++sz;
        }
        afOut[i] = static_cast<float>(AtofC(sz));
    }
    return uCount;
}

std::string FormatFloats(const float* afValues, uint32_t uCount)
{
    std::string text;
    for (uint32_t i = 0; i < uCount; ++i) {
        if (i > 0) text.append(", ");
        AppendDouble48g(text, afValues[i]);
    }
    return text;
}

uint32_t ParseColor(const char* sz)
{
    // Components that are not given keep these values. "255, 128, 0" becomes 0xFFFF8000.
    uint32_t components[4] = {0, 0, 0, 255};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            sz = std::strchr(sz, ',');
            if (!sz) break;
            ++sz;
        }
        // Only the low eight bits count, so 256 becomes 0 and -1 becomes 255.
        components[i] = static_cast<uint32_t>(AtoiC(sz)) & 0xFF;
    }
    return components[3] << 24 | components[0] << 16 | components[1] << 8 | components[2];
}

// A '=' is refused because Split would cut "[a=b]" to "[a", which is no header.
bool IsRepresentableSection(std::string_view name) { return !HasAny(name, ";\r\n="); }

bool IsRepresentableKey(std::string_view name)
{
    if (HasAny(name, ";\r\n=")) return false;
    // Tested as reading will see it: " [x] " loses its blanks and would come back as a section.
    const std::string_view trimmed = Trim(name);
    return !trimmed.empty() && !IsHeader(trimmed);
}

// A '=' may stand in a value, as only the first one in a line splits.
bool IsRepresentableValue(std::string_view value) { return !HasAny(value, ";\r\n"); }

} // namespace BAS::Ini
