/*
 * Reads a behaviour's time window and bins from XML, tests an age against that window and copies
 * the base fields.
 */
#include "GFX/Particles/parBehavior.h"

#include "GFX/Particles/parReaders.h"

namespace GFX::Particles {

void Behavior::Parse(BAS::IXmlElement* pElement)
{
    ReadTicks(pElement, "my:time-start", m_iTimeStart);
    ReadTicks(pElement, "my:time-stop", m_iTimeStop);
    ReadTicks(pElement, "my:time-period", m_iTimePeriod);
    ReadBins(pElement, "my:bins", m_uBins);
}

bool Behavior::IsActiveAt(int32_t iAge) const
{
    // In 64 bits: the lowest age modulo a period of -1 would overflow.
    const int64_t iTick = m_iTimePeriod != 0 ? int64_t{iAge} % m_iTimePeriod : iAge;
    return iTick >= m_iTimeStart && (m_iTimeStop == kNever || iTick < m_iTimeStop);
}

void Behavior::CopyBaseFrom(const Behavior& source)
{
    m_iTimeStart = source.m_iTimeStart;
    m_iTimeStop = source.m_iTimeStop;
    m_iTimePeriod = source.m_iTimePeriod;
    m_uBins = source.m_uBins;
    m_iIndex = source.m_iIndex;
    m_iRenderGroup = source.m_iRenderGroup;
}

} // namespace GFX::Particles
