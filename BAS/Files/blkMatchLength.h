#pragma once
// The length of the common prefix of two byte runs, compared a word at a
// time: the inner loop of both compressors' match searches.
#include <bit>
#include <cstdint>
#include <cstring>

namespace BAS {

// Both runs must have uMax readable bytes.
inline uint32_t MatchLength(const uint8_t* pA, const uint8_t* pB, uint32_t uMax)
{
    uint32_t i = 0;
    for (; i + 8 <= uMax; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, pA + i, 8);
        std::memcpy(&y, pB + i, 8);
        if (uint64_t uDiff = x ^ y) {
            if constexpr (std::endian::native == std::endian::little)
                return i + uint32_t(std::countr_zero(uDiff) >> 3);
            else
                return i + uint32_t(std::countl_zero(uDiff) >> 3);
        }
    }
    while (i < uMax && pA[i] == pB[i])
        ++i;
    return i;
}

} // namespace BAS
