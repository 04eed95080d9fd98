/*
 * Holds the tick rate, the tick length derived from it and the shutdown time. One setter writes
 * all three, so rate and length stay in step.
 */
#include "GFX/Particles/parTickConstants.h"

#include <algorithm>

namespace GFX::Particles {

namespace {

constexpr int32_t kDefaultTicksPerSecond = 8;
constexpr int32_t kDefaultShutdownMs = 1500;

int32_t s_iTicksPerSecond = kDefaultTicksPerSecond;
float s_fTickLength = 1.0f / kDefaultTicksPerSecond;
int32_t s_iShutdownMs = kDefaultShutdownMs;

} // namespace

bool SetTickConstants(int32_t iTicksPerSecond, int32_t iShutdownMs)
{
    s_iTicksPerSecond = std::clamp(iTicksPerSecond, kMinTicksPerSecond, kMaxTicksPerSecond);
    // Taken from the clamped rate, so this must follow the clamp: a request for 0 ticks gives a
    // length of 1 second and returns false.
    s_fTickLength = 1.0f / static_cast<float>(s_iTicksPerSecond);
    s_iShutdownMs = iShutdownMs;
    return s_iTicksPerSecond == iTicksPerSecond;
}

int32_t GetTicksPerSecond()
{
    return s_iTicksPerSecond;
}

float GetTickLengthSeconds()
{
    return s_fTickLength;
}

int32_t GetShutdownTicks()
{
    // 8 ticks per second and 1500 ms give 12; fractions of a tick are dropped. The product needs
    // 64 bits, but with at most 1000 ticks per second the quotient fits 32 again.
    return static_cast<int32_t>(int64_t{s_iTicksPerSecond} * s_iShutdownMs / 1000);
}

void ResetTickConstants()
{
    SetTickConstants(kDefaultTicksPerSecond, kDefaultShutdownMs);
}

} // namespace GFX::Particles
