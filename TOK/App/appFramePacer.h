#pragma once
// Waits as a display's presentation interval would, so that an engine
// without vertical sync does not spin. Frames are due at the first paced
// tick plus whole intervals, so the rate holds although an interval is no
// whole number of milliseconds; time goes through the tick and sleep seams,
// which tests replace to run the clock.
#include <cstdint>

namespace TOK {

class FramePacer {
public:
    static constexpr uint32_t kFramesPerSecond = 60;

    void WaitForPresentation();

private:
    uint32_t m_uPacedSince = 0;
    uint64_t m_uPacedFrames = 0;
};

} // namespace TOK
