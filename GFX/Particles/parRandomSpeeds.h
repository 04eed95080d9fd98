#pragma once
// Random kicks at birth: "random-speed" in a direction drawn from a cube of
// integer points, "random-speed-spray" inside a cone about a direction.
#include "GFX/Particles/parBehavior.h"

namespace GFX::Particles {

struct RandomSpeedSettings {
    float fSpeedMin = 0;
    float fSpeedMax = 0;
};

class RandomSpeed : public BehaviorWith<RandomSpeed, RandomSpeedSettings> {
public:
    int32_t GetCategory() const override { return bcBirth; }
    const char* GetKeyword() const override { return "random-speed"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;
};

struct SprayCone {
    D3DXVECTOR3 vDirection;
    // Across the direction, scaled by the tangent of half the spray angle.
    D3DXVECTOR3 vU;
    D3DXVECTOR3 vV;
};

struct RandomSpeedSpraySettings {
    SprayCone cone;
    SprayCone rotated;
    float fSprayAngle = 0;
    float fSpeedMin = 0;
    float fSpeedMax = 0;
};

class RandomSpeedSpray : public BehaviorWith<RandomSpeedSpray, RandomSpeedSpraySettings> {
public:
    int32_t GetCategory() const override { return bcBirth; }
    const char* GetKeyword() const override { return "random-speed-spray"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void SetTransform(const D3DXMATRIX& world, const D3DXMATRIX& view) override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;
};

} // namespace GFX::Particles
