#pragma once
// "fade-in-out": a particle's opacity rises from 0 to the fade-in alpha,
// moves to the fade-out alpha and falls to 0 at the end of its life; its
// colour bytes stay.
#include "GFX/Particles/parBehavior.h"

namespace GFX::Particles {

struct FadeSettings {
    float fFadeInTime = 0;
    float fFadeOutTime = 0;
    float fFadeInAlpha = 0;
    float fFadeOutAlpha = 0;
    int32_t iFadeInTicks = 0;
    int32_t iFadeOutTicks = 0;
    int32_t iTotalTicks = 0;
    int32_t iAlphaIn = 0;
    int32_t iAlphaOut = 0;
    int32_t iAlphaChange = 0;
};

class FadeInOut : public BehaviorWith<FadeInOut, FadeSettings> {
public:
    int32_t GetCategory() const override { return bcBirthAndStep; }
    const char* GetKeyword() const override { return "fade-in-out"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;
    // The alpha at age A of a life of L ticks (L not 0).
    int32_t AlphaAt(int32_t A, int32_t L) const;
};

} // namespace GFX::Particles
