#include "TOK/App/appFramePacer.h"

#include "Platform/Clock/Sleep.h"
#include "Platform/Clock/TickCount.h"

namespace TOK {

void FramePacer::WaitForPresentation()
{
    const uint32_t uNow = Platform::GetTickCount();
    const uint32_t uDue = m_uPacedSince + static_cast<uint32_t>(m_uPacedFrames * 1000 / kFramesPerSecond);
    const int32_t iEarly = static_cast<int32_t>(uDue - uNow);
    // A frame more than an interval late starts the count again instead of
    // running the missed ones back to back.
    if (m_uPacedFrames == 0 || iEarly < -static_cast<int32_t>(1000 / kFramesPerSecond)) {
        m_uPacedSince = uNow;
        m_uPacedFrames = 0;
    } else if (iEarly > 0) {
        Platform::Sleep(static_cast<uint32_t>(iEarly));
    }
    ++m_uPacedFrames;
}

} // namespace TOK
