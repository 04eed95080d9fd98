#pragma once
// A text in a persist stream: its 32-bit length, then its bytes. Reading
// grows the text as the bytes arrive, so a damaged length cannot allocate
// beyond the input, and keeps the text up to its first zero byte.
#include <string>

#include "BAS/Core/crStringKey.h"

namespace BAS {
class IPersistStream;
}

namespace TOK {

void SerializeString(BAS::IPersistStream& stream, std::string& strText);
// A key as its text, interned again on reading.
void SerializeStringKey(BAS::IPersistStream& stream, BAS::StringKey& key);

} // namespace TOK
