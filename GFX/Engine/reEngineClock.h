#pragma once
// The renderer's own clock: real time less every gap of more than two
// seconds, so that a stall, a load or a stop in a debugger does not make
// animations jump. It reads a wrapping millisecond tick; a reading that goes
// back (the tick wrapped past the start) counts as such a gap.
#include <cstdint>

namespace GFX {

struct EngineClock {
    uint32_t uStartTick = 0;
    float fTime = 0.0f;
    float fTimeStep = 0.0f;
    float fElapsed = 0.0f;
    float fElapsedStep = 0.0f;
    float fLastReading = 0.0f;
    float fSpeed = 1.0f;
    float fOffset = 0.0f;
    // Elapsed in whole milliseconds, wrapping in 32 bits.
    int32_t iMilliseconds = 0;

    void Restart(uint32_t uTick);
    void Step(uint32_t uTick);
};

} // namespace GFX
