#pragma once
// The fixed-rate particle clock, driven from the simulation thread after it
// released the game lock. At most one tick runs per call: time lost while
// the thread was busy is not caught up, so ticks slow down, never bunch.
#include <cstdint>

#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX::Particles {

// The session's game or animation time in ms; tests install a fake.
using ParticleTimeSource = int32_t (*)(bool bGameTime);
// Null returns to the game session's clock.
void SetParticleTimeSource(ParticleTimeSource pfnSource);
int32_t GetParticleAnimTime();
// The clock the ticks run on: game time with gfx.ParticlesGameTime, else animation time.
int32_t GetParticleClockNow();

void ParticlesUpdate();
// One tick of every live instance at the time t in ms.
void SimulateParticleSystems(int32_t iTimeMs);

int32_t GetLastParticleTickTime();

// The frame's camera, taken by the next tick under the particle lock; the
// renderer reads the view matrices of the last two ticks.
void SetParticleCameraView(const D3DXMATRIX& view);
const D3DXMATRIX& GetTickViewMatrix();
const D3DXMATRIX& GetPrevTickViewMatrix();

// The clock back to its start: last tick 0, identity views, the session clock.
void ResetParticleClock();

} // namespace GFX::Particles
