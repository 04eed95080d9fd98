/*
 * Looks the generator up afresh on each call, so a source installed or a manager made later takes
 * effect at the next draw.
 */
#include "GFX/Particles/parDraws.h"

#include "GFX/Particles/parManager.h"

namespace GFX::Particles {

namespace {

// Not owned: whoever installs a generator must keep it alive until it is replaced.
BAS::IRandomGenerator* s_pInstalled = nullptr;

} // namespace

BAS::IRandomGenerator& GetParticleDrawSource()
{
    if (s_pInstalled)
        return *s_pInstalled;
    if (g_pParticleManager)
        return g_pParticleManager->GetRandom();
    static BAS::RandomGenMercenneTwister s_fallback;
    return s_fallback;
}

void SetParticleDrawSource(BAS::IRandomGenerator* pSource)
{
    s_pInstalled = pSource;
}

} // namespace GFX::Particles
