/*
 * Sets the axis of particles and flags them to be drawn along it, or fixes one facing direction
 * for whole emitters. Directions from a description are read in Parse and brought to unit length
 * in FinishParse, which must run before a birth, step or attach uses them. Birth hooks write the
 * state at iPhase, while steps write the other state, the one the tick is producing.
 */
#include "GFX/Particles/parOrientation.h"

#include "GFX/Particles/parEmitterRenderDesc.h"
#include "GFX/Particles/parReaders.h"
#include "GFX/Particles/parRenderObj.h"
#include "GFX/Particles/parTerrain.h"
#include "GFX/Particles/parVectors.h"

namespace GFX::Particles {

namespace {

// The axis turns to the direction when it has one; the quad faces the axis.
void FaceAlong(Particle& particle, ParticleState& state, const D3DXVECTOR3& vDirection)
{
    // The flag below is set even when the vector has no length, so the particle is still marked as
    // oriented along the axis it already had.
    TryNormalise(vDirection, state.m_vDir);
    particle.m_uOrientFlags |= kOrientAlongAxis;
}

// A unit direction from the settings is copied, not normalised again.
void FaceFixed(Particle& particle, ParticleState& state, const DirectionSettings& settings)
{
    if (settings.bHasDirection)
        state.m_vDir = settings.vDirection;
    particle.m_uOrientFlags |= kOrientAlongAxis;
}

void ParseDirection(BAS::IXmlElement* pElement, DirectionSettings& settings)
{
    ReadVector(pElement, "my:direction", settings.vDirection);
}

void NormaliseDirection(DirectionSettings& settings)
{
    // Source and target are the same vector: (0, 0, 4) becomes (0, 0, 1) and sets the flag, while
    // (0, 0, 0) clears it and later code ignores the direction.
    settings.bHasDirection = TryNormalise(settings.vDirection, settings.vDirection);
}

} // namespace

void FaceMovement::Apply(Particle& particle, int32_t iPhase, RenderObj&)
{
    // The velocity comes from the next state, so the axis follows what has already been written
    // there in this tick; a change made after this call is not seen by it.
    ParticleState& next = particle.m_aState[1 - iPhase];
    FaceAlong(particle, next, next.m_vVel);
}

void FacePoint::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ReadVector(pElement, "my:center", m_settings.vCentre);
}

void FacePoint::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    ParticleState& now = particle.m_aState[iPhase];
    // With the centre at (0, 0, 10) and the particle at (0, 0, 4) the offset is (0, 0, 6), so the
    // axis becomes (0, 0, 1).
    FaceAlong(particle, now, m_settings.vCentre - now.m_vPos);
}

// Measured from the current position, written to the next state.
void FacePoint::Apply(Particle& particle, int32_t iPhase, RenderObj&)
{
    FaceAlong(particle, particle.m_aState[1 - iPhase], m_settings.vCentre - particle.m_aState[iPhase].m_vPos);
}

void FaceTerrain::Apply(Particle& particle, int32_t iPhase, RenderObj&)
{
    ParticleState& next = particle.m_aState[1 - iPhase];
    // The ground is looked up in world space, so a particle that is not global is first carried
    // there by the matrix from SetTransform.
    const D3DXVECTOR3 vAt = particle.m_bGlobal ? next.m_vPos : TransformPoint(next.m_vPos, m_settings.world);
    FaceAlong(particle, next, ParticleSurfaceNormal(MetresToWorldUnits(vAt)));
}

void FaceDirection::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ParseDirection(pElement, m_settings);
}

void FaceDirection::FinishParse()
{
    NormaliseDirection(m_settings);
}

void FaceDirection::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    FaceFixed(particle, particle.m_aState[iPhase], m_settings);
}

void FaceDirection::Apply(Particle& particle, int32_t iPhase, RenderObj&)
{
    FaceFixed(particle, particle.m_aState[1 - iPhase], m_settings);
}

void FaceAlongConstDir::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ParseDirection(pElement, m_settings);
}

void FaceAlongConstDir::FinishParse()
{
    NormaliseDirection(m_settings);
}

// A direction without length leaves the emitters as they were.
void FaceAlongConstDir::Attach(RenderObj& system)
{
    if (!m_settings.bHasDirection)
        return;
    for (int32_t i = 0; i < system.GetBehaviorCount(); ++i) {
        Behavior& other = *system.GetBehavior(i);
        const EmitterRenderDesc* pDesc = other.GetRenderDesc();
        if (!pDesc || !MeetsBins(other.GetBins()))
            continue;
        // GetRenderDesc gives read-only access, so a copy is changed and handed back, which keeps
        // the emitter's other drawing settings.
        EmitterRenderDesc desc = *pDesc;
        desc.m_vFixedDirection = m_settings.vDirection;
        desc.m_bFixedDirectionSet = true;
        other.SetRenderDesc(desc);
    }
}

} // namespace GFX::Particles
