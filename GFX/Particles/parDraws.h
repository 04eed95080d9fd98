#pragma once
// The random draws of the shaping behaviours. They come from the particle
// manager's generator, the one source of particle randomness, used only
// under the particle lock; tests put a scripted generator in its place.
#include <cstdint>

#include "BAS/Core/crRandom.h"

namespace GFX::Particles {

// The manager's generator, or the one installed; without either a
// generator of the subsystem's own, so a stray call never fails.
BAS::IRandomGenerator& GetParticleDrawSource();
// Null goes back to the manager's generator.
void SetParticleDrawSource(BAS::IRandomGenerator* pSource);

inline constexpr int32_t kDrawRange = 1 << 20;

// r = Range(0, 2^20).
inline int32_t DrawFraction(BAS::IRandomGenerator& random)
{
    return random.Range(0, kDrawRange);
}
// r / 2^20, in [0, 1).
inline float DrawUnit(BAS::IRandomGenerator& random)
{
    return static_cast<float>(DrawFraction(random)) / static_cast<float>(kDrawRange);
}
// -1 + 2 r / 2^20, in [-1, 1).
inline float DrawSigned(BAS::IRandomGenerator& random)
{
    return -1.0f + 2.0f * DrawUnit(random);
}
// lo + (hi - lo) x r / 2^20 in 64 bits, truncated toward zero.
inline int32_t DrawBetweenInts(BAS::IRandomGenerator& random, int32_t iLo, int32_t iHi)
{
    return static_cast<int32_t>(iLo + (int64_t{iHi} - iLo) * DrawFraction(random) / kDrawRange);
}
inline float DrawBetween(BAS::IRandomGenerator& random, float fLo, float fHi)
{
    return fLo + (fHi - fLo) * DrawUnit(random);
}

} // namespace GFX::Particles
