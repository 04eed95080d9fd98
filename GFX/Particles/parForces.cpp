/*
 * Changes particle velocities at birth and on every step. Each Apply works on the velocity already
 * in the next phase's state, so the effects of several forces add up and their order matters:
 * friction applied after gravity also damps that tick's pull. Parse may run for several elements
 * of one behaviour, so derived values wait for FinishParse. Gravity and the well keep a local and
 * a world version of their vectors and choose between them per particle.
 */
#include "GFX/Particles/parForces.h"

#include "GFX/Particles/parReaders.h"
#include "GFX/Particles/parTickConstants.h"
#include "GFX/Particles/parVectors.h"

namespace GFX::Particles {

void Gravity::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    GravitySettings& s = m_settings;
    ReadVector(pElement, "my:direction", s.vDirection);
    ReadFloat(pElement, "my:initial-velocity", s.fInitialVelocity);
    ReadFloat(pElement, "my:acceleration", s.fAcceleration);
    ReadFloat(pElement, "my:max-velocity", s.fMaxVelocity);
    ReadInt(pElement, "my:global", s.iGlobal);
}

void Gravity::FinishParse()
{
    GravitySettings& s = m_settings;
    s.vDirection = NormaliseOrZero(s.vDirection);
    // Velocity gained in one tick: with a tick of 0.125 s and an acceleration of 8, it is 1 along
    // the unit direction.
    s.vTickIncrement = s.vDirection * (GetTickLengthSeconds() * s.fAcceleration);
    if (s.fAcceleration < 0)
        s.fMaxVelocity = -s.fMaxVelocity;
    // Until SetTransform is called, the world pair equals the local one, so particles using it
    // still get a valid direction.
    s.vWorldDirection = s.vDirection;
    s.vWorldTickIncrement = s.vTickIncrement;
    s.iUseWorldDirection = s.iGlobal == 0 ? 1 : 0;
}

void Gravity::SetTransform(const D3DXMATRIX& world, const D3DXMATRIX&)
{
    GravitySettings& s = m_settings;
    // Normalised again after the rotation so that a scale in the matrix does not change the
    // strength of the pull.
    s.vWorldDirection = NormaliseOrZero(RotateByMatrix(s.vDirection, world));
    s.vWorldTickIncrement = s.vWorldDirection * (GetTickLengthSeconds() * s.fAcceleration);
}

void Gravity::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    const GravitySettings& s = m_settings;
    // Adds to the velocity the particle already has, so the emitter's or another behaviour's
    // contribution survives.
    if (s.fInitialVelocity != 0)
        particle.m_aState[iPhase].m_vVel += (UsesWorldSet(particle) ? s.vWorldDirection : s.vDirection) *
                                            s.fInitialVelocity;
}

// The limit is on the velocity along the direction, not on the speed.
void Gravity::Apply(Particle& particle, int32_t iPhase, RenderObj&)
{
    const GravitySettings& s = m_settings;
    const bool bWorld = UsesWorldSet(particle);
    ParticleState& next = particle.m_aState[1 - iPhase];
    // The test comes before the addition, so the result can pass the limit by up to one increment:
    // with a limit of 10 and an increment of 3, 9 becomes 12 and then stays.
    if (Dot(next.m_vVel, bWorld ? s.vWorldDirection : s.vDirection) < s.fMaxVelocity)
        next.m_vVel += bWorld ? s.vWorldTickIncrement : s.vTickIncrement;
}

void GravityWell::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    GravityWellSettings& s = m_settings;
    ReadVector(pElement, "my:pos", s.vPos);
    ReadFloat(pElement, "my:initial-velocity", s.fInitialVelocity);
    ReadFloat(pElement, "my:acceleration", s.fAccelerationPerTick);
    ReadFloat(pElement, "my:max-velocity", s.fMaxVelocity);
}

void GravityWell::FinishParse()
{
    // The field holds the value per second as parsed until this line scales it in place, so
    // FinishParse must run exactly once per parsed behaviour.
    m_settings.fAccelerationPerTick *= GetTickLengthSeconds();
    m_settings.vWorldPos = m_settings.vPos;
}

void GravityWell::SetTransform(const D3DXMATRIX& world, const D3DXMATRIX&)
{
    m_settings.vWorldPos = TransformPoint(m_settings.vPos, world);
}

// Global particles are measured against the transformed centre, others against the centre as
// parsed. The particle's position for this phase must already be set, at birth too. A particle
// exactly on the centre gets a zero vector and so no pull.
D3DXVECTOR3 GravityWell::TowardCentre(const Particle& particle, int32_t iPhase) const
{
    const D3DXVECTOR3& centre = particle.m_bGlobal ? m_settings.vWorldPos : m_settings.vPos;
    return NormaliseOrZero(centre - particle.m_aState[iPhase].m_vPos);
}

// Unlike gravity's, the initial velocity replaces what the particle had.
void GravityWell::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    if (m_settings.fInitialVelocity != 0)
        particle.m_aState[iPhase].m_vVel = TowardCentre(particle, iPhase) * m_settings.fInitialVelocity;
}

void GravityWell::Apply(Particle& particle, int32_t iPhase, RenderObj&)
{
    // The direction comes from the current position but the limit is checked on the next velocity.
    // Once a particle has flown through the centre the direction flips, its velocity along it
    // turns negative, and it is pulled back.
    const D3DXVECTOR3 d = TowardCentre(particle, iPhase);
    ParticleState& next = particle.m_aState[1 - iPhase];
    if (Dot(next.m_vVel, d) < m_settings.fMaxVelocity)
        next.m_vVel += d * m_settings.fAccelerationPerTick;
}

void Friction::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ReadFloat(pElement, "my:acceleration", m_settings.fFactor);
}

void Friction::FinishParse()
{
    float& f = m_settings.fFactor;
    // A negative or NaN factor becomes 0, so friction can stop a particle but never reverse it.
    f = f > 0 ? f : 0.0f;
}

void Friction::Apply(Particle& particle, int32_t iPhase, RenderObj&)
{
    ParticleState& next = particle.m_aState[1 - iPhase];
    // The factor applies per tick and is not scaled by the tick length: 0.5 takes a speed of 8 to
    // 4 and then 2, 1 changes nothing, and more than 1 speeds the particle up.
    next.m_vVel = next.m_vVel * m_settings.fFactor;
}

} // namespace GFX::Particles
