/*
 * Moves newborn particles onto a disc, ring, spherical shell or line segment. Parse reads the
 * settings, FinishParse brings them into a usable form, SetTransform prepares versions for global
 * particles, and OnBirth adds the offset to the particle's position in the given phase. Global
 * particles use the rotated points and the scaled radius, the others the settings as read. Because
 * offsets are added, several displacers on one particle build on each other.
 */
#include "GFX/Particles/parShapeDisplacers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "GFX/Particles/parDraws.h"
#include "GFX/Particles/parReaders.h"
#include "GFX/Particles/parVectors.h"

namespace GFX::Particles {

namespace {

// Inner radius first, neither below 0.
void OrderRadii(float& fInner, float& fOuter)
{
    // Radii given the wrong way round are accepted: 5 and 2 become 2 and 5.
    if (fInner > fOuter)
        std::swap(fInner, fOuter);
    fInner = std::max(fInner, 0.0f);
    fOuter = std::max(fOuter, 0.0f);
}

float DrawRadius(BAS::IRandomGenerator& random, float fInner, float fOuter, const Particle& particle, float fScale)
{
    // Blends linearly between the radii: a draw of 0.5 between 2 and 4 gives 3, and a global
    // particle with scale 0.5 gets 1.5.
    const float fRadius = fInner + (fOuter - fInner) * DrawUnit(random);
    return particle.m_bGlobal ? fRadius * fScale : fRadius;
}

} // namespace

void DisplacerCircle::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ReadVector(pElement, "my:pos", m_settings.vPos);
    ReadVector(pElement, "my:normal", m_settings.vNormal);
    ReadFloat(pElement, "my:radius", m_settings.fRadius);
    ReadFloat(pElement, "my:radius-inner", m_settings.fInnerRadius);
}

void DisplacerCircle::FinishParse()
{
    CircleSettings& s = m_settings;
    // A normal that cannot be normalised falls back to the z axis. This has to come before the
    // tangents, which are derived from the normal and span the disc's plane.
    if (!TryNormalise(s.vNormal, s.vNormal))
        s.vNormal = {0, 0, 1};
    TangentsOf(s.vNormal, s.vU, s.vV);
    OrderRadii(s.fInnerRadius, s.fRadius);
    m_fScale = 1.0f;
}

void DisplacerCircle::SetTransform(const D3DXMATRIX& world, const D3DXMATRIX&)
{
    m_vRotatedPos = RotateByMatrix(m_settings.vPos, world);
    m_fScale = InverseRowScale(world);
}

// The direction comes from a square, not a uniform angle, and the radius is
// uniform in radius, not in area.
void DisplacerCircle::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    const CircleSettings& s = m_settings;
    BAS::IRandomGenerator& random = GetParticleDrawSource();
    float a = DrawSigned(random);
    const float c = DrawSigned(random);
    // Two zero draws have no direction and would put the particle at the centre whatever the
    // radius. With a at 0.2 the normalised direction is simply vU.
    if (a == 0 && c == 0)
        a = 0.2f;
    const D3DXVECTOR3 d = NormaliseOrZero(s.vU * a + s.vV * c);
    const float fRadius = DrawRadius(random, s.fInnerRadius, s.fRadius, particle, m_fScale);
    const D3DXVECTOR3& base = particle.m_bGlobal ? m_vRotatedPos : s.vPos;
    particle.m_aState[iPhase].m_vPos += base + d * fRadius;
}

void DisplacerCircleRegular::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ReadVector(pElement, "my:pos", m_settings.vPos);
    ReadFloat(pElement, "my:radius-inner", m_settings.fRadius);
    ReadInt(pElement, "my:segments", m_settings.iSegments);
}

void DisplacerCircleRegular::SetTransform(const D3DXMATRIX& world, const D3DXMATRIX&)
{
    m_vRotatedPos = RotateByMatrix(m_settings.vPos, world);
    m_fScale = InverseRowScale(world);
}

void DisplacerCircleRegular::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    const RegularCircleSettings& s = m_settings;
    // Without segments there is no ring, and both the division and the remainder below would be by
    // zero.
    if (s.iSegments <= 0)
        return;
    // The angle is taken before the counter advances, so the first birth is at angle 0. With 4
    // segments the births go to 0, 90, 180 and 270 degrees, then start again at 0.
    const float fAngle =
        static_cast<float>(m_iNextSegment) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(s.iSegments);
    m_iNextSegment = (m_iNextSegment + 1) % s.iSegments;
    const float fRadius = particle.m_bGlobal ? s.fRadius * m_fScale : s.fRadius;
    const D3DXVECTOR3& base = particle.m_bGlobal ? m_vRotatedPos : s.vPos;
    particle.m_aState[iPhase].m_vPos += base + D3DXVECTOR3{fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), 0};
}

void DisplacerSphere::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ReadVector(pElement, "my:pos", m_settings.vPos);
    ReadFloat(pElement, "my:radius", m_settings.fRadius);
    ReadFloat(pElement, "my:radius-inner", m_settings.fInnerRadius);
}

void DisplacerSphere::FinishParse()
{
    OrderRadii(m_settings.fInnerRadius, m_settings.fRadius);
    m_fScale = 1.0f;
}

void DisplacerSphere::SetTransform(const D3DXMATRIX& world, const D3DXMATRIX&)
{
    m_vRotatedPos = RotateByMatrix(m_settings.vPos, world);
    m_fScale = InverseRowScale(world);
}

// The direction is a random point in a cube, normalised, so directions towards the cube's corners
// come up more often than in an even spread. The radius is uniform between its limits, which packs
// particles more densely near the inner one.
void DisplacerSphere::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    const SphereSettings& s = m_settings;
    BAS::IRandomGenerator& random = GetParticleDrawSource();
    D3DXVECTOR3 d;
    d.x = DrawSigned(random);
    d.y = DrawSigned(random);
    d.z = DrawSigned(random);
    // Gives a direction to the one draw that cannot be normalised.
    if (d.x == 0 && d.y == 0 && d.z == 0)
        d.x = 1;
    d = NormaliseOrZero(d);
    const float fRadius = DrawRadius(random, s.fInnerRadius, s.fRadius, particle, m_fScale);
    const D3DXVECTOR3& base = particle.m_bGlobal ? m_vRotatedPos : s.vPos;
    particle.m_aState[iPhase].m_vPos += base + d * fRadius;
}

void DisplacerLine::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ReadVector(pElement, "my:pos1", m_settings.vFirst);
    ReadVector(pElement, "my:pos2", m_settings.vSecond);
}

void DisplacerLine::SetTransform(const D3DXMATRIX& world, const D3DXMATRIX&)
{
    m_vRotatedFirst = RotateByMatrix(m_settings.vFirst, world);
    m_vRotatedSecond = RotateByMatrix(m_settings.vSecond, world);
}

void DisplacerLine::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    // One draw places the particle along the segment: 0.25 between (0, 0, 0) and (4, 0, 0) gives
    // (1, 0, 0).
    const float t = DrawUnit(GetParticleDrawSource());
    const D3DXVECTOR3& first = particle.m_bGlobal ? m_vRotatedFirst : m_settings.vFirst;
    const D3DXVECTOR3& second = particle.m_bGlobal ? m_vRotatedSecond : m_settings.vSecond;
    particle.m_aState[iPhase].m_vPos += first + (second - first) * t;
}

} // namespace GFX::Particles
