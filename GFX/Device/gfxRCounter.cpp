#include "GFX/Device/gfxRCounter.h"

#include <atomic>
#include <cstdio>

namespace GFX {

namespace {

// Counters report after every other statistics source.
std::atomic<int32_t> s_iNextOrder{0x50001};

} // namespace

RCounter::RCounter(std::string strName, bool bPerFrame, bool bPerSecond)
    : BAS::StatsSender(s_iNextOrder++), m_strName(std::move(strName)), m_bPerFrame(bPerFrame), m_bPerSecond(bPerSecond)
{
}

std::string& RCounter::GetText(std::string& strText, float fSeconds, uint32_t uFrames)
{
    char sz[256];
    // An empty period counts as one frame or one second, not as a division by zero.
    if (m_bPerFrame)
        std::snprintf(sz, sizeof sz, "%s: %0.2f per frame\n", m_strName.c_str(),
                      double(m_iCount) / (uFrames ? uFrames : 1u));
    else if (m_bPerSecond)
        std::snprintf(sz, sizeof sz, "%s: %0.2f per sec\n", m_strName.c_str(),
                      double(m_iCount) / (fSeconds != 0.0f ? double(fSeconds) : 1.0));
    else
        std::snprintf(sz, sizeof sz, "%s: %d\n", m_strName.c_str(), m_iCount);
    if (m_bPerFrame || m_bPerSecond)
        m_iCount = 0;
    strText += sz;
    return strText;
}

} // namespace GFX
