/*
 * Builds a table of one-tick rotations when parsing ends, then picks an entry by each particle's
 * age and corrects its velocity so that it follows the turn. The table has the tick length baked
 * in, so the tick constants must be set before parsing finishes. Global particles turn about the
 * centre moved by the world matrix, local ones about the centre as given.
 */
#include "GFX/Particles/parTornado.h"

#include <algorithm>
#include <numbers>

#include "GFX/Particles/parReaders.h"
#include "GFX/Particles/parTickConstants.h"
#include "GFX/Particles/parVectors.h"

namespace GFX::Particles {

namespace {

constexpr int32_t kLastStep = TornadoSettings::kSteps - 1;

// Turns per minute at the life fraction x.
float RpmAt(const TornadoSettings& s, float x)
{
    // With 60 rpm at birth, 120 at 0.5 and 0 at death, x = 0.25 gives 90 and x = 0.75 gives 60. A
    // middle at 0 skips this branch, and a middle at 1 takes it for every x up to 1, so neither
    // line divides by zero.
    if (s.fMidPos >= x && s.fMidPos > 0)
        return s.fRpm + (s.fMidRpm - s.fRpm) * x / s.fMidPos;
    return s.fMidRpm + (s.fFinalRpm - s.fMidRpm) * (x - s.fMidPos) / (1 - s.fMidPos);
}

} // namespace

void Tornado::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    TornadoSettings& s = m_settings;
    ReadVector(pElement, "my:pos", s.vPos);
    ReadVector(pElement, "my:direction", s.vAxis);
    ReadFloat(pElement, "my:rpm", s.fRpm);
    ReadFloat(pElement, "my:mid-rpm", s.fMidRpm);
    ReadFloat(pElement, "my:final-rpm", s.fFinalRpm);
    ReadFloat(pElement, "my:mid-pos", s.fMidPos);
}

// An axis without length turns nothing: every entry stays the identity.
void Tornado::FinishParse()
{
    TornadoSettings& s = m_settings;
    s.fMidPos = s.fMidPos > 0 ? std::min(s.fMidPos, 1.0f) : 0.0f;
    s.vAxis = NormaliseOrZero(s.vAxis);
    s.vWorldPos = s.vPos;
    const bool bHasAxis = Dot(s.vAxis, s.vAxis) > 0;
    for (int32_t i = 0; i <= kLastStep; ++i) {
        // 60 rpm at 8 ticks per second is an eighth of a turn, 45 degrees, per tick.
        const float fAngle =
            GetTickLengthSeconds() * RpmAt(s, 0.05f * static_cast<float>(i)) * 2 * std::numbers::pi_v<float> / 60;
        if (bHasAxis)
            D3DXMatrixRotationAxis(&s.aRotation[i], &s.vAxis, fAngle);
        else
            D3DXMatrixIdentity(&s.aRotation[i]);
    }
}

void Tornado::SetTransform(const D3DXMATRIX& world, const D3DXMATRIX&)
{
    m_settings.vWorldPos = TransformPoint(m_settings.vPos, world);
}

void Tornado::Apply(Particle& particle, int32_t iPhase, RenderObj&)
{
    const TornadoSettings& s = m_settings;
    ParticleState& next = particle.m_aState[1 - iPhase];
    const int64_t iLifetime = particle.m_nLifetime;
    // Age 6 of a lifetime of 16 gives 6 * 20 / 16 = 7, the entry for life 0.35. A lifetime of 0
    // stays on the birth entry.
    const int64_t k = iLifetime == 0 ? 0 : std::clamp<int64_t>(int64_t{particle.m_nAge} * kLastStep / iLifetime, 0, kLastStep);
    const D3DXVECTOR3& centre = particle.m_bGlobal ? s.vWorldPos : s.vPos;
    const float fStep = GetTickLengthSeconds();
    const D3DXVECTOR3 target = RotateByMatrix(next.m_vPos - centre, s.aRotation[k]) +
                               s.vAxis * (Dot(next.m_vVel, s.vAxis) * fStep);
    const D3DXVECTOR3 predicted = next.m_vPos + next.m_vVel * fStep - centre;
    // Tick length times tick rate is 1, so the next step covers exactly the gap: 0.25 off at 8
    // ticks per second adds 2 to the velocity. Motion across the axis is replaced, not added to.
    // With a zero axis the target is the present place and the velocity comes out as zero.
    next.m_vVel += (target - predicted) * static_cast<float>(GetTicksPerSecond());
}

} // namespace GFX::Particles
