/*
 * Writes bytes as base64 text with line breaks and reads such text back, using one alphabet for
 * both directions: the decoding table is derived from it at compile time.
 */
#include "TOK/Editor/edBase64.h"

#include <array>

namespace EDIT {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLineLength = 76;
constexpr int8_t kNotInAlphabet = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable()
{
    std::array<int8_t, 256> table{};
    table.fill(kNotInAlphabet);
    for (int8_t i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = i;
    return table;
}

constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

} // namespace

void AppendBrokenBase64(std::string& out, const uint8_t* pBytes, size_t uCount)
{
    out.reserve(out.size() + (uCount + 2) / 3 * 4 * (kLineLength + 2) / kLineLength + 2);
    size_t uLength = 0;
    const auto append = [&](char c) {
        out.push_back(c);
        if (++uLength % kLineLength == 0) {
            out.append("\\\n");
            // The break counts too: after the first one the length is 78, so the next comes at
            // 152, 74 characters later.
            uLength += 2;
        }
    };
    for (size_t i = 0; i < uCount; i += 3) {
        const size_t uLeft = uCount - i;
        // Bytes past the end count as 0 and their characters become "=": the single byte 0x4D
        // gives "TQ==".
        const uint32_t uGroup = static_cast<uint32_t>(pBytes[i]) << 16 |
                                (uLeft > 1 ? static_cast<uint32_t>(pBytes[i + 1]) << 8 : 0u) |
                                (uLeft > 2 ? static_cast<uint32_t>(pBytes[i + 2]) : 0u);
        append(kAlphabet[uGroup >> 18 & 63]);
        append(kAlphabet[uGroup >> 12 & 63]);
        append(uLeft > 1 ? kAlphabet[uGroup >> 6 & 63] : '=');
        append(uLeft > 2 ? kAlphabet[uGroup & 63] : '=');
    }
}

size_t DecodeBase64(std::string_view text, uint8_t* pOut, size_t uSize, bool& bComplete)
{
    bComplete = true;
    size_t uWritten = 0;
    uint32_t uBits = 0;
    int32_t iBitCount = 0;
    for (const char c : text) {
        if (c == '\n' || c == '\r')
            continue;
        if (c == '=')
            break;
        const int8_t iValue = kDecode[static_cast<uint8_t>(c)];
        // A backslash ends up here as well, so the breaks must already have been read as bare
        // newlines by the script string.
        if (iValue == kNotInAlphabet) {
            bComplete = false;
            break;
        }
        uBits = (uBits << 6 | static_cast<uint32_t>(iValue)) & 0xFFFFFF;
        iBitCount += 6;
        // Leftover bits wait for the next character: "TQ" brings 12 bits, of which 8 become 0x4D
        // and the last 4 are dropped.
        if (iBitCount >= 8) {
            iBitCount -= 8;
            // A full buffer leaves bComplete true, as does text that ends early; the returned
            // count tells how much was written.
            if (uWritten == uSize)
                break;
            pOut[uWritten++] = static_cast<uint8_t>(uBits >> iBitCount);
        }
    }
    return uWritten;
}

} // namespace EDIT
