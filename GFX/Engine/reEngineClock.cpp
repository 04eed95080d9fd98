/*
 * Restart fixes the tick that readings are measured from, and each Step adds the gap since the
 * previous reading to the elapsed time, from which scaled time and milliseconds follow.
 */
#include "GFX/Engine/reEngineClock.h"

namespace GFX {

namespace {

constexpr float kLongestCountedGap = 2.0f;

} // namespace

void EngineClock::Restart(uint32_t uTick)
{
    uStartTick = uTick;
    fTime = fElapsed = fLastReading = fOffset = 0.0f;
    fSpeed = 1.0f;
    iMilliseconds = 0;
}

void EngineClock::Step(uint32_t uTick)
{
    const float fReal = static_cast<float>(uTick - uStartTick) * 0.001f;
    const float fGap = fReal - fLastReading;
    const float fPreviousTime = fTime, fPreviousElapsed = fElapsed;
    if (fGap >= 0.0f && fGap <= kLongestCountedGap)
        fElapsed += fGap;
    fTime = fElapsed * fSpeed + fOffset;
    // Through 64 bits: after some 25 days the milliseconds leave int32.
    iMilliseconds = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(fElapsed * 1000.0f)));
    fTimeStep = fTime - fPreviousTime;
    fElapsedStep = fElapsed - fPreviousElapsed;
    // Stored even when the gap was left out: after 1.0 s, readings of 5.0 and 5.1 add only 0.1.
    fLastReading = fReal;
}

} // namespace GFX
