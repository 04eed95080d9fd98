#pragma once
// "wind": a horizontal field that repeats every 20 seconds and varies
// slowly across the map, sampled at the system's place whenever its
// transform is set, and added to the velocity of global particles.
#include "GFX/Particles/parBehavior.h"

namespace GFX::Particles {

// The field at the render clock's time in ms and a world x and y in metres.
D3DXVECTOR3 WindAt(int32_t iTimeMs, float x, float y);

struct WindSettings {
    D3DXVECTOR3 vPerTick;
    float fStrength = 1.0f;
};

class Wind : public BehaviorWith<Wind, WindSettings> {
public:
    int32_t GetCategory() const override { return bcStep; }
    const char* GetKeyword() const override { return "wind"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void SetTransform(const D3DXMATRIX& world, const D3DXMATRIX& view) override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;
};

} // namespace GFX::Particles
