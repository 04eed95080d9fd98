#pragma once
// Forces that change velocities every tick: constant acceleration along a
// direction, acceleration toward a point, and damping. The base step then
// moves particles by their velocities. A direction without length pulls
// nowhere.
#include "GFX/Particles/parBehavior.h"

namespace GFX::Particles {

struct GravitySettings {
    D3DXVECTOR3 vDirection;
    D3DXVECTOR3 vWorldDirection;
    float fAcceleration = 0;
    float fInitialVelocity = 0;
    float fMaxVelocity = 0;
    D3DXVECTOR3 vTickIncrement;
    D3DXVECTOR3 vWorldTickIncrement;
    // "my:global" as read; 0 makes global particles take the turned direction.
    int32_t iGlobal = 0;
    int32_t iUseWorldDirection = 0;
};

class Gravity : public BehaviorWith<Gravity, GravitySettings> {
public:
    int32_t GetCategory() const override { return bcBirthAndStep; }
    const char* GetKeyword() const override { return "gravity"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void SetTransform(const D3DXMATRIX& world, const D3DXMATRIX& view) override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;

private:
    bool UsesWorldSet(const Particle& particle) const { return particle.m_bGlobal && m_settings.iUseWorldDirection == 1; }
};

struct GravityWellSettings {
    D3DXVECTOR3 vPos;
    D3DXVECTOR3 vWorldPos;
    float fAccelerationPerTick = 0;
    float fInitialVelocity = 0;
    float fMaxVelocity = 0;
};

class GravityWell : public BehaviorWith<GravityWell, GravityWellSettings> {
public:
    int32_t GetCategory() const override { return bcBirthAndStep; }
    const char* GetKeyword() const override { return "gravity-well"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void SetTransform(const D3DXMATRIX& world, const D3DXMATRIX& view) override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;

private:
    // Unit vector from the particle's current position to the centre.
    D3DXVECTOR3 TowardCentre(const Particle& particle, int32_t iPhase) const;
};

struct FrictionSettings {
    float fFactor = 0;
};

class Friction : public BehaviorWith<Friction, FrictionSettings> {
public:
    int32_t GetCategory() const override { return bcStep; }
    const char* GetKeyword() const override { return "friction"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;
};

} // namespace GFX::Particles
