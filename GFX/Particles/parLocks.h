#pragma once
// The two locks of the particle subsystem. The registry lock guards the
// manager's live set and deletion list; the particle lock guards particles
// and behaviour state. The registry lock is never held while the particle
// lock is taken (the other way round is allowed: creation under the
// particle lock takes the registry lock for the insertion).
#include "BAS/Core/crCriticalSection.h"

namespace GFX::Particles {

extern BAS::CriticalSection g_ParticleLock;
extern BAS::CriticalSection g_ParticleRegistryLock;

} // namespace GFX::Particles
