/*
 * Gives newborn particles a random velocity on top of the one they have. Parse takes one property
 * element at a time; FinishParse then turns the spray's raw direction and angle into a cone, so it
 * must run before a spray's OnBirth. SetTransform keeps a second, world-oriented cone, and OnBirth
 * picks between the two.
 */
#include "GFX/Particles/parRandomSpeeds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "BAS/Core/crMath.h"
#include "GFX/Particles/parDraws.h"
#include "GFX/Particles/parReaders.h"
#include "GFX/Particles/parVectors.h"

namespace GFX::Particles {

namespace {

constexpr float kMaxSprayAngle = 180.0f;

} // namespace

void RandomSpeed::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ReadRange(pElement, "my:velocity", m_settings.fSpeedMin, m_settings.fSpeedMax);
}

void RandomSpeed::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    BAS::IRandomGenerator& random = GetParticleDrawSource();
    D3DXVECTOR3 d;
    d.x = static_cast<float>(random.Range(-50, 50));
    d.y = static_cast<float>(random.Range(-50, 50));
    d.z = static_cast<float>(random.Range(-50, 50));
    // The draws are whole numbers, so all three can be 0, which would leave no direction to
    // normalise.
    if (d.x == 0 && d.y == 0 && d.z == 0)
        d.x = 1;
    const float fSpeed = DrawBetween(random, m_settings.fSpeedMin, m_settings.fSpeedMax);
    // With d = (3, 0, 4) and speed 10, Dot is 25, the factor is about 2 and about (6, 0, 8) is
    // added.
    particle.m_aState[iPhase].m_vVel += d * (fSpeed * BAS::FastInvSqrt(Dot(d, d)));
}

void RandomSpeedSpray::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    RandomSpeedSpraySettings& s = m_settings;
    ReadRange(pElement, "my:velocity", s.fSpeedMin, s.fSpeedMax);
    ReadFloat(pElement, "my:spray-angle", s.fSprayAngle);
    ReadVector(pElement, "my:direction", s.cone.vDirection);
}

void RandomSpeedSpray::FinishParse()
{
    RandomSpeedSpraySettings& s = m_settings;
    SprayCone& cone = s.cone;
    // Also a direction that is not finite.
    if (!(Dot(cone.vDirection, cone.vDirection) >= 0.01f) || !TryNormalise(cone.vDirection, cone.vDirection))
        cone.vDirection = {0, 0, 1};
    TangentsOf(cone.vDirection, cone.vU, cone.vV);
    // A negative or NaN angle fails the test and becomes 0, which collapses the cone to its axis.
    s.fSprayAngle = s.fSprayAngle > 0 ? std::min(s.fSprayAngle, kMaxSprayAngle) : 0.0f;
    // 90 degrees gives tan(45) = 1, so a = 1, b = 0 leans 45 degrees off the axis, while a = b = 1
    // leans about 55.
    const float fSpread = std::tan(s.fSprayAngle / 2 * std::numbers::pi_v<float> / 180);
    cone.vU = cone.vU * fSpread;
    cone.vV = cone.vV * fSpread;
    // Until SetTransform is called, global particles use the unrotated cone.
    s.rotated = cone;
}

void RandomSpeedSpray::SetTransform(const D3DXMATRIX& world, const D3DXMATRIX&)
{
    const SprayCone& cone = m_settings.cone;
    m_settings.rotated = {RotateByMatrix(cone.vDirection, world), RotateByMatrix(cone.vU, world),
                          RotateByMatrix(cone.vV, world)};
}

// The directions fill the cone along u and v, wider toward its corners.
void RandomSpeedSpray::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    const RandomSpeedSpraySettings& s = m_settings;
    // Local particles get the world matrix when drawn, so rotating their cone here too would turn
    // them twice.
    const SprayCone& cone = particle.m_bGlobal ? s.rotated : s.cone;
    BAS::IRandomGenerator& random = GetParticleDrawSource();
    const float a = DrawSigned(random);
    const float b = DrawSigned(random);
    const D3DXVECTOR3 w = NormaliseOrZero(cone.vDirection + cone.vU * b + cone.vV * a);
    const float fSpeed = DrawBetween(random, s.fSpeedMin, s.fSpeedMax);
    particle.m_aState[iPhase].m_vVel += FastNormaliseOrZero(w) * fSpeed;
}

} // namespace GFX::Particles
