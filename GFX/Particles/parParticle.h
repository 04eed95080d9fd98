#pragma once
// One particle: a flat value kept in its system's contiguous vector. Two
// copies of the moving state let a tick read the current copy while it
// writes the next; the system's phase says which copy is current.
#include <cstdint>

#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX::Particles {

struct ParticleState {
    D3DXVECTOR3 m_vPos;
    D3DXVECTOR3 m_vDir;
    D3DXVECTOR3 m_vVel;
    float m_fSize = 0;
    float m_fAngle = 0;
    float m_fSpin = 0;
    uint32_t m_uColor = 0;
};

// Orientation flags, cleared by the base step every tick.
inline constexpr uint32_t kOrientAlongAxis = 0x1;
inline constexpr uint32_t kOrientAlongMovement = 0x2;

struct Particle {
    ParticleState m_aState[2];
    int32_t m_nBirthTick = 0;
    // 0: lives until its system shuts down.
    int32_t m_nLifetime = 0;
    int32_t m_nAge = 0;
    float m_fStartSize = 0;
    uint32_t m_uBaseColor = 0;
    float m_fSpinDelta = 0;
    uint32_t m_uBins = 0;
    int8_t m_nEmitter = 0;
    int8_t m_nGroup = 0;
    int8_t m_nFrameX = 0;
    int8_t m_nFrameY = 0;
    uint8_t m_bGlobal = 0;
    float m_fHeightOffset = 0;
    uint32_t m_uOrientFlags = 0;
};

} // namespace GFX::Particles
