#pragma once
// The tick constants, taken from the engine variables when particle loading
// begins and kept until the next load, so a running game never sees the
// tick length change under its particles.
#include <cstdint>

namespace GFX::Particles {

inline constexpr int32_t kMinTicksPerSecond = 1;
inline constexpr int32_t kMaxTicksPerSecond = 1000;

// F is clamped to 1..1000 (a rate below 1 would divide by zero); false when
// it had to be.
bool SetTickConstants(int32_t iTicksPerSecond, int32_t iShutdownMs);
int32_t GetTicksPerSecond();
// 1 / F.
float GetTickLengthSeconds();
// Ticks of life left to particles by a shutdown with fading: F x ms / 1000.
int32_t GetShutdownTicks();
// Back to 8 ticks per second and 1500 ms.
void ResetTickConstants();

} // namespace GFX::Particles
