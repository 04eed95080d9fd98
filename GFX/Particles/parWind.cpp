/*
 * Pushes particles with a gusting horizontal wind. Parse reads a strength and FinishParse limits
 * it; SetTransform samples WindAt once at the system's position and keeps the scaled push in
 * m_settings, and Apply adds that push to one particle at a time.
 */
#include "GFX/Particles/parWind.h"

#include <algorithm>
#include <cmath>

#include "GFX/Particles/parReaders.h"
#include "GFX/Particles/parVectors.h"
#include "GFX/Scene/gfxSceneEngine.h"

namespace GFX::Particles {

namespace {

float Frac(float z)
{
    return z - std::floor(z);
}

// Gusts: the positive halves of a few sines.
float Gusts(float f, const float (&afRate)[3], const float (&afWeight)[3], int32_t iCount)
{
    float fSum = 0;
    for (int32_t k = 0; k < iCount; ++k)
        fSum += std::max(0.0f, afWeight[k] * std::sin(afRate[k] * f));
    return fSum;
}

float Rising(float f)
{
    // The weights add up to 11/11, as Falling's do to 13/13, so each sum stays within 0 to 1 and a
    // wind component within 0.1 either way.
    return Gusts(f, {1, 4, 7}, {5.0f / 11, 4.0f / 11, 2.0f / 11}, 3);
}

float Falling(float f)
{
    return Gusts(f, {3, 4, 0}, {5.0f / 13, 8.0f / 13, 0}, 2);
}

int32_t RenderClockMs()
{
    return g_pSceneEngine ? g_pSceneEngine->GetClockMilliseconds() : 0;
}

} // namespace

D3DXVECTOR3 WindAt(int32_t iTimeMs, float x, float y)
{
    // A place without a value has no wind.
    if (!std::isfinite(x) || !std::isfinite(y))
        return {};
    const float t = static_cast<float>(iTimeMs) * 0.001f;
    const float sx = x / 1024;
    const float sy = y / 1024;
    // At x = 0 and time 0, f1 is 0 and f2 is Frac(2.5) = 0.5; Rising(0) is 0 and Falling(0.5)
    // about 0.94, so the x wind is near -0.094.
    const float f1 = Frac((50 * sx + t) * 0.05f);
    const float f2 = Frac((50 * (1 - sx) + t) * 0.05f);
    const float f3 = Frac((50 * sy + t) * 0.05f);
    const float f4 = Frac((50 * (1 - sy) + t) * 0.05f);
    return {0.1f * (Rising(f1) - Falling(f2)), 0.1f * (Rising(f3) - Falling(f4)), 0};
}

void Wind::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ReadFloat(pElement, "my:acceleration", m_settings.fStrength);
}

void Wind::FinishParse()
{
    float& f = m_settings.fStrength;
    // NaN fails the comparison and becomes 0, as a negative strength does; 3 becomes 1.
    f = f > 0 ? std::min(f, 1.0f) : 0.0f;
    // Until SetTransform runs, Apply adds nothing.
    m_settings.vPerTick = {};
}

void Wind::SetTransform(const D3DXMATRIX& world, const D3DXMATRIX&)
{
    m_settings.vPerTick = WindAt(RenderClockMs(), world.m[3][0], world.m[3][1]) * m_settings.fStrength;
}

void Wind::Apply(Particle& particle, int32_t iPhase, RenderObj&)
{
    if (particle.m_bGlobal)
        particle.m_aState[1 - iPhase].m_vVel += m_settings.vPerTick;
}

} // namespace GFX::Particles
