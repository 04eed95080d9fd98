/*
 * Changes a particle's size and spin over its life. OnBirth draws random start values and stores
 * on the particle what Apply needs later; Apply then writes to the other of the particle's two
 * states, 1 - iPhase. Size is computed afresh from the age, while spin is changed in steps.
 */
#include "GFX/Particles/parSizeAndSpin.h"

#include <algorithm>

#include "GFX/Particles/parDraws.h"
#include "GFX/Particles/parReaders.h"

namespace GFX::Particles {

void Resize::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ResizeSettings& s = m_settings;
    ReadRange(pElement, "my:start-size", s.fStartMin, s.fStartMax);
    ReadFloat(pElement, "my:mid-size", s.fMidSize);
    ReadFloat(pElement, "my:end-size", s.fEndSize);
    ReadFloat(pElement, "my:mid-spos", s.fMidPos);
}

void Resize::FinishParse()
{
    float& f = m_settings.fMidPos;
    // The marker for no midpoint must stay exact, because Apply tests for equality. Other values
    // are held within 0.01 to 0.99, so 0 becomes 0.01 and 1 becomes 0.99; a NaN fails the
    // comparison and becomes 0.01.
    if (f != kNoMidPoint)
        f = f > 0.01f ? std::min(f, 0.99f) : 0.01f;
}

void Resize::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    const float fStart = DrawBetween(GetParticleDrawSource(), m_settings.fStartMin, m_settings.fStartMax);
    // Kept apart from the current size because Apply interpolates from it at each age.
    particle.m_fStartSize = fStart;
    particle.m_aState[iPhase].m_fSize = fStart;
}

void Resize::Apply(Particle& particle, int32_t iPhase, RenderObj&)
{
    const ResizeSettings& s = m_settings;
    const int32_t L = particle.m_nLifetime;
    if (L == 0)
        return;
    const float S = particle.m_fStartSize;
    const float A = static_cast<float>(particle.m_nAge);
    float& fSize = particle.m_aState[1 - iPhase].m_fSize;
    if (s.fMidPos == kNoMidPoint) {
        fSize = S + (s.fEndSize - S) * A / static_cast<float>(L);
        return;
    }
    // m lies in 1 .. L - 1, so neither part of the life is empty (for L of 1
    // the first part is, and is never entered).
    int32_t m = SaturateToInt(static_cast<double>(L) * s.fMidPos);
    if (m == 0)
        m = 1;
    if (m == L)
        m = L - 1;
    // With L = 100, fMidPos = 0.25 and sizes 2, 4 and 1, m is 25: age 10 gives 2 + 2 * 10 / 25 =
    // 2.8, and age 50 gives 4 - 3 * 25 / 75 = 3.
    if (particle.m_nAge < m)
        fSize = S + (s.fMidSize - S) * A / static_cast<float>(m);
    else
        fSize = s.fMidSize + (s.fEndSize - s.fMidSize) * (A - static_cast<float>(m)) / static_cast<float>(L - m);
}

void Rotate::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    RotateSettings& s = m_settings;
    ReadRange(pElement, "my:start-rpm", s.fStartMin, s.fStartMax);
    ReadRange(pElement, "my:end-rpm", s.fEndMin, s.fEndMax);
}

void Rotate::FinishParse()
{
    RotateSettings& s = m_settings;
    // Turns revolutions per minute into degrees per second, 360 / 60 = 6. It works in place, so a
    // second run would multiply again.
    for (float* p : {&s.fStartMin, &s.fStartMax, &s.fEndMin, &s.fEndMax})
        *p *= 6;
}

// The rate arrives at the drawn end rate after the whole life.
void Rotate::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    const RotateSettings& s = m_settings;
    BAS::IRandomGenerator& random = GetParticleDrawSource();
    const float fStart = DrawBetween(random, s.fStartMin, s.fStartMax);
    const float fEnd = DrawBetween(random, s.fEndMin, s.fEndMax);
    particle.m_aState[iPhase].m_fSpin += fStart;
    particle.m_fSpinDelta = fEnd - fStart;
}

void Rotate::Apply(Particle& particle, int32_t iPhase, RenderObj&)
{
    // Adds an equal share per call: from 60 to 0 over a lifetime of 30, each call adds -2. A
    // lifetime of 0 is skipped to avoid dividing by zero.
    if (particle.m_nLifetime != 0)
        particle.m_aState[1 - iPhase].m_fSpin += particle.m_fSpinDelta / static_cast<float>(particle.m_nLifetime);
}

} // namespace GFX::Particles
