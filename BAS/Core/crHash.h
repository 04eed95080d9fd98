#pragma once
// A fast 32-bit hash of byte strings for resource and shader look-ups. The
// values are the same on every build: 16-bit units are read little-endian.
#include <cstddef>
#include <cstdint>

namespace BAS {

// 0 for null data and for an empty input.
uint32_t HashBytes(const void* pData, size_t nLength);

// The hash of the text without its terminator; 0 for a null text.
uint32_t HashString(const char* szText);

} // namespace BAS
