/*
 * Implements two behaviours that act through a particle's bin mask. Emanate runs at birth: it
 * draws random particles from the list until one shares a target bin, then copies the chosen parts
 * of that particle's state into the new one. Rename runs in the steps: when the age reaches a set
 * share of the lifetime it changes the bins and has the system run its birth behaviours on the
 * particle again.
 */
#include "GFX/Particles/parBinBehaviors.h"

#include <algorithm>
#include <limits>

#include "GFX/Particles/parDraws.h"
#include "GFX/Particles/parReaders.h"
#include "GFX/Particles/parRenderObj.h"

namespace GFX::Particles {

namespace {

constexpr uint32_t kAlphaMask = 0xFF000000u;

// Dies at the next base step: age past the lifetime, and a lifetime for a
// particle that had none.
void MarkToDie(Particle& particle)
{
    // With a lifetime raised from 0 to 1, the age below becomes 2.
    if (particle.m_nLifetime == 0)
        particle.m_nLifetime = 1;
    // Adding 1 to the largest int32 would overflow, so there the age stops level with the
    // lifetime.
    particle.m_nAge = particle.m_nLifetime == std::numeric_limits<int32_t>::max() ? particle.m_nLifetime
                                                                                  : particle.m_nLifetime + 1;
}

} // namespace

void Emanate::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    EmanateSettings& s = m_settings;
    ReadBins(pElement, "my:target-bins", s.uTargetBins);
    ReadFlag(pElement, "my:emanate-copy-pos", s.bCopyPos);
    ReadFlag(pElement, "my:emanate-copy-rot", s.bCopyAngle);
    ReadFlag(pElement, "my:emanate-copy-size", s.bCopySize);
    ReadFlag(pElement, "my:emanate-copy-vel", s.bCopyVelocity);
    ReadFlag(pElement, "my:emanate-copy-rotvel", s.bCopySpin);
    ReadFlag(pElement, "my:emanate-copy-color", s.bCopyColour);
    ReadFlag(pElement, "my:emanate-copy-alpha", s.bCopyAlpha);
}

// The last particle of the list is never picked: it is the newest.
void Emanate::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior*)
{
    const EmanateSettings& s = m_settings;
    const int32_t iCount = static_cast<int32_t>(std::min<size_t>(particles.size(), std::numeric_limits<int32_t>::max()));
    BAS::IRandomGenerator& random = GetParticleDrawSource();
    const Particle* pSource = nullptr;
    // With target bins of 0 no candidate can match: all kMaxPicks draws are used up before the
    // particle is given up.
    for (int32_t iPick = 0; iCount > 0 && iPick < kMaxPicks; ++iPick) {
        const Particle& candidate = particles[static_cast<size_t>(random.Range(0, iCount - 1))];
        if ((candidate.m_uBins & s.uTargetBins) != 0) {
            pSource = &candidate;
            break;
        }
    }
    if (!pSource) {
        MarkToDie(particle);
        return;
    }
    const ParticleState& from = pSource->m_aState[iPhase];
    ParticleState& to = particle.m_aState[iPhase];
    if (s.bCopyPos)
        to.m_vPos = from.m_vPos;
    if (s.bCopyAngle)
        to.m_fAngle = from.m_fAngle;
    if (s.bCopySize)
        to.m_fSize = from.m_fSize;
    if (s.bCopyVelocity)
        to.m_vVel = from.m_vVel;
    if (s.bCopySpin)
        to.m_fSpin = from.m_fSpin;
    // Colour and alpha share one word, so each copy masks its own part. From 0xFF102030 onto
    // 0x80FFFFFF the colour copy gives 0x80102030, and the alpha copy after it 0xFF102030.
    if (s.bCopyColour)
        to.m_uColor = (to.m_uColor & kAlphaMask) | (from.m_uColor & ~kAlphaMask);
    if (s.bCopyAlpha)
        to.m_uColor = (from.m_uColor & kAlphaMask) | (to.m_uColor & ~kAlphaMask);
}

void Rename::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    RenameSettings& s = m_settings;
    ReadFloat(pElement, "my:lifetime", s.fLifeFraction);
    ReadBins(pElement, "my:remove-bins", s.uRemoveBins);
    ReadBins(pElement, "my:add-bins", s.uAddBins);
    ReadInt(pElement, "my:reset-new-flag", s.iResetAge);
}

void Rename::FinishParse()
{
    float& f = m_settings.fLifeFraction;
    // NaN fails the comparison too and becomes 0, which switches the rename off.
    f = f > 0 ? std::min(f, 1.0f) : 0.0f;
}

// Acts in the one tick in which the age reaches the life fraction; never
// with a fraction of 0, since the age is at least 1 when steps run.
void Rename::Apply(Particle& particle, int32_t iPhase, RenderObj& system)
{
    const RenameSettings& s = m_settings;
    // x is the age at which the rename is due. Lifetime 50 and fraction 0.25 give 12.5: age 12 is
    // too early, 13 passes both tests, and at 14 x is no longer above 13.
    const float x = static_cast<float>(particle.m_nLifetime) * s.fLifeFraction;
    const float fAge = static_cast<float>(particle.m_nAge);
    if (!(x <= fAge && x > fAge - 1.0f))
        return;
    // Removal comes first, so a bin named in both masks ends up set.
    particle.m_uBins = (particle.m_uBins & ~s.uRemoveBins) | s.uAddBins;
    // The lifetime stays as it is, so a particle put back to age 0 can reach the same point and be
    // renamed again.
    if (s.iResetAge != 0)
        particle.m_nAge = 0;
    // Has to follow the bin change, so that the births see the new bins. Steps write to state 1 -
    // iPhase, so the births are pointed at that state.
    system.ApplyBirthBehaviors(particle, 1 - iPhase);
}

} // namespace GFX::Particles
