#pragma once
// Base64 (RFC 4648 alphabet, "=" padding) as prefab files carry their grids:
// the text is broken with a backslash and a newline, which a quoted script
// string reads as a newline, each time its length reaches a multiple of 76.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace EDIT {

// Appends the text of the bytes; the breaks count towards the length, so
// the first line holds 76 characters and every later one 74.
void AppendBrokenBase64(std::string& out, const uint8_t* pBytes, size_t uCount);

// Decodes into the buffer, never past its size; newlines are skipped, "="
// ends the data. Answers the bytes written; a character outside the
// alphabet ends the decoding there and clears bComplete.
size_t DecodeBase64(std::string_view text, uint8_t* pOut, size_t uSize, bool& bComplete);

} // namespace EDIT
