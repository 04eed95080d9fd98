/*
 * Turns millisecond ticks into render time: Restart sets the origin, and each Step adds the real
 * gap since the last reading if it is in range.
 */
#include "GFX/Render/reEngineClock.h"

namespace GFX {

namespace {

constexpr float kLongestCountedGap = 2.0f;

} // namespace

void EngineClock::Restart(uint32_t uTick)
{
    uStartTick = uTick;
    fTime = fElapsed = fLastReading = fOffset = 0.0f;
    fSpeed = 1.0f;
}

void EngineClock::Step(uint32_t uTick)
{
    const float fReal = static_cast<float>(uTick - uStartTick) * 0.001f;
    const float fGap = fReal - fLastReading;
    const float fPreviousTime = fTime, fPreviousElapsed = fElapsed;
    // A wrapped tick gives a negative gap, which counts nothing either.
    if (fGap >= 0.0f && fGap <= kLongestCountedGap)
        fElapsed += fGap;
    fTime = fElapsed * fSpeed + fOffset;
    fTimeStep = fTime - fPreviousTime;
    fElapsedStep = fElapsed - fPreviousElapsed;
    // Moved on even when the gap was dropped, so a 5-second stall is left out once.
    fLastReading = fReal;
}

} // namespace GFX
