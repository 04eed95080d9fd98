#pragma once
// "resize" moves a particle's size from a drawn start size to an end size
// over its life, through a middle size if one is given; "rotate" moves its
// angular velocity from a drawn start rate to a drawn end rate. A particle
// that never dies keeps what it was born with.
#include "GFX/Particles/parBehavior.h"

namespace GFX::Particles {

inline constexpr float kNoMidPoint = -1.0f;

struct ResizeSettings {
    float fStartMin = 0;
    float fStartMax = 0;
    float fMidSize = 0;
    float fMidPos = kNoMidPoint;
    float fEndSize = 0;
};

class Resize : public BehaviorWith<Resize, ResizeSettings> {
public:
    int32_t GetCategory() const override { return bcBirthAndStep; }
    const char* GetKeyword() const override { return "resize"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;
};

// Degrees per second once finished; the description gives turns per minute.
struct RotateSettings {
    float fStartMin = 0;
    float fStartMax = 0;
    float fEndMin = 0;
    float fEndMax = 0;
};

class Rotate : public BehaviorWith<Rotate, RotateSettings> {
public:
    int32_t GetCategory() const override { return bcBirthAndStep; }
    const char* GetKeyword() const override { return "rotate"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;
};

} // namespace GFX::Particles
