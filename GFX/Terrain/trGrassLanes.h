#pragma once
// Four floats or integers side by side, so that the grass bake encodes four
// vertices with each instruction. Every lane does exactly the single
// precision steps of the one-value code, in the same order, so the bytes
// do not depend on how many lanes there are.
#include <bit>
#include <cstdint>

namespace GFX {

using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = int32_t __attribute__((vector_size(16)));
using Uints4 = uint32_t __attribute__((vector_size(16)));

inline Floats4 Lanes(float f) { return Floats4{f, f, f, f}; }

// Toward zero; every lane must lie within 32 bits.
inline Ints4 Truncate(Floats4 f) { return __builtin_convertvector(f, Ints4); }

// BAS::FastInvSqrt in every lane.
inline Floats4 FastInvSqrts(Floats4 x)
{
    const Uints4 uHalf = std::bit_cast<Uints4>(std::bit_cast<Ints4>(x) >> 1);
    const Floats4 y = std::bit_cast<Floats4>(Uints4{} + 0x5F375A86u - uHalf);
    return y * (1.5f - 0.5f * x * y * y);
}

} // namespace GFX
