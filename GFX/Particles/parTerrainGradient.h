#pragma once
// "terrain-gradient-velocity": global particles slide down the ground's
// slope, faster where it is steeper, their old velocity damped.
#include "GFX/Particles/parBehavior.h"

namespace GFX::Particles {

struct TerrainGradientSettings {
    float fPrevSpeedFactor = 1.0f;
    float fGradientFactor = 0;
};

class TerrainGradient : public BehaviorWith<TerrainGradient, TerrainGradientSettings> {
public:
    int32_t GetCategory() const override { return bcStep; }
    const char* GetKeyword() const override { return "terrain-gradient-velocity"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;
};

} // namespace GFX::Particles
