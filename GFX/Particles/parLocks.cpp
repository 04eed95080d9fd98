/*
 * Provides the single program-wide storage for the subsystem's two locks.
 */
#include "GFX/Particles/parLocks.h"

namespace GFX::Particles {

BAS::CriticalSection g_ParticleLock;
BAS::CriticalSection g_ParticleRegistryLock;

} // namespace GFX::Particles
