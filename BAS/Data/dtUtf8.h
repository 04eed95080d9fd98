#pragma once
// Engine texts are UTF-8; the window and the clipboard speak UTF-16. Each
// UTF-16 unit converts on its own, so a surrogate pair becomes two
// three-byte sequences, and such sequences decode back to the same units.
#include <cstdint>
#include <string>

#include "BAS/Core/crException.h"

namespace BAS::UTF8 {

class ExBufferOverflow : public Exception {};

// Moves the position by that many characters, forward (never past the
// terminator) or backward (never before a lead byte).
const char* Advance(const char*& szPos, int32_t iSteps);
int32_t Length(const char* szText);

// Writes the source with its terminator; throws ExBufferOverflow before a
// character that does not fit (what was written stays).
void FromUTF16(char* pDest, const char* pDestEnd, const char16_t* szSource);
std::string FromUTF16String(const char16_t* szSource);

// Decodes uCount characters, or with kAll every character and the
// terminator. A malformed or overlong sequence decodes as U+FFFD, and
// decoding stops at the terminator whatever the count. Throws
// ExBufferOverflow when the destination is full before a character.
// Answers the position after the last unit written.
inline constexpr uint32_t kAll = 0xFFFFFFFFu;
char16_t* ToUTF16(char16_t* pDest, const char* szSource, const char16_t* pDestEnd, uint32_t uCount);

} // namespace BAS::UTF8
