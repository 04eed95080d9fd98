#pragma once
// "tornado": particles swirl about an axis through a centre, the turn per
// tick running from one speed at birth through a middle speed to a final
// speed at death. The velocity is set so that the next base step lands the
// particle on its turned place, keeping its motion along the axis.
#include "GFX/Particles/parBehavior.h"

namespace GFX::Particles {

struct TornadoSettings {
    static constexpr int32_t kSteps = 21;

    D3DXVECTOR3 vPos;
    D3DXVECTOR3 vWorldPos;
    D3DXVECTOR3 vAxis;
    float fRpm = 0;
    float fMidRpm = 0;
    float fFinalRpm = 0;
    float fMidPos = 0;
    // The turn of one tick at lives 0, 0.05, ..., 1.
    D3DXMATRIX aRotation[kSteps];
};

class Tornado : public BehaviorWith<Tornado, TornadoSettings> {
public:
    int32_t GetCategory() const override { return bcStep; }
    const char* GetKeyword() const override { return "tornado"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void SetTransform(const D3DXMATRIX& world, const D3DXMATRIX& view) override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;
};

} // namespace GFX::Particles
