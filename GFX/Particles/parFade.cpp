/*
 * Computes a particle's alpha from its age with integer arithmetic. Parsing collects times and
 * alphas, and FinishParse turns them into the tick counts and 0 to 255 values that the
 * per-particle methods rely on, so it has to run first. Birth writes the current phase, while each
 * step writes the other one.
 */
#include "GFX/Particles/parFade.h"

#include <algorithm>

#include "GFX/Particles/parReaders.h"
#include "GFX/Particles/parTickConstants.h"

namespace GFX::Particles {

namespace {

// Expects 0 to 255: higher bits are shifted out, so 256 would come out as 0. Both callers pass
// values already clamped.
void SetAlpha(uint32_t& uColour, int32_t iAlpha)
{
    uColour = (uColour & 0x00FFFFFFu) | static_cast<uint32_t>(iAlpha) << 24;
}

int32_t AlphaOf(float fAlpha)
{
    return std::clamp(SaturateToInt(fAlpha), 0, 255);
}

} // namespace

void FadeInOut::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    FadeSettings& s = m_settings;
    ReadFloat(pElement, "my:fade-in-time", s.fFadeInTime);
    ReadFloat(pElement, "my:fade-out-time", s.fFadeOutTime);
    ReadFloat(pElement, "my:fade-in-alpha", s.fFadeInAlpha);
    ReadFloat(pElement, "my:fade-out-alpha", s.fFadeOutAlpha);
}

void FadeInOut::FinishParse()
{
    FadeSettings& s = m_settings;
    // Written as a positive test so that a NaN becomes 0 as well as a negative time.
    s.fFadeInTime = s.fFadeInTime > 0 ? s.fFadeInTime : 0.0f;
    s.fFadeOutTime = s.fFadeOutTime > 0 ? s.fFadeOutTime : 0.0f;
    const double F = GetTicksPerSecond();
    s.iFadeInTicks = SaturateToInt(F * s.fFadeInTime);
    s.iFadeOutTicks = SaturateToInt(F * s.fFadeOutTime);
    // Added as doubles because two saturated tick counts would overflow a 32-bit sum.
    s.iTotalTicks = SaturateToInt(static_cast<double>(s.iFadeInTicks) + s.iFadeOutTicks);
    s.iAlphaIn = AlphaOf(s.fFadeInAlpha);
    s.iAlphaOut = AlphaOf(s.fFadeOutAlpha);
    s.iAlphaChange = s.iAlphaOut - s.iAlphaIn;
}

void FadeInOut::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    // With a fade-in the first alpha is 0, which is also what AlphaAt gives at age 0.
    SetAlpha(particle.m_aState[iPhase].m_uColor, m_settings.iFadeInTicks == 0 ? m_settings.iAlphaIn : 0);
}

// Integer arithmetic in 64 bits. Without fade-out ticks the falling branch
// is met only in the last tick of a life as long as the fade-in: alpha 0.
int32_t FadeInOut::AlphaAt(int32_t iAge, int32_t iLifetime) const
{
    const FadeSettings& s = m_settings;
    const int64_t A = iAge;
    const int64_t L = iLifetime;
    int64_t a;
    // With 4 ticks each way, alphas 200 and 100 and a life of 20, age 2 gives 100, age 10 gives
    // 150 and age 18 gives 50. A life no longer than both fades skips the middle branch, which
    // keeps its divisor above zero.
    if (A < s.iFadeInTicks)
        a = s.iAlphaIn * A / s.iFadeInTicks;
    else if (A > L - s.iFadeOutTicks || L <= s.iTotalTicks)
        a = s.iFadeOutTicks == 0 ? 0 : (L - A) * s.iAlphaOut / s.iFadeOutTicks;
    else
        a = s.iAlphaIn + (A - s.iFadeInTicks) * s.iAlphaChange / (L - s.iTotalTicks);
    return static_cast<int32_t>(std::clamp<int64_t>(a, 0, 255));
}

void FadeInOut::Apply(Particle& particle, int32_t iPhase, RenderObj&)
{
    if (particle.m_nLifetime != 0)
        SetAlpha(particle.m_aState[1 - iPhase].m_uColor, AlphaAt(particle.m_nAge, particle.m_nLifetime));
}

} // namespace GFX::Particles
