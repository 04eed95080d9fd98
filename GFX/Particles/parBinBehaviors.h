#pragma once
// Behaviours that work through bins: "emanate" starts a new particle from a
// living particle of other bins, "rename" moves a particle into other bins
// at a point of its life and lets the birth behaviours of its new bins act
// on it again.
#include "GFX/Particles/parBehavior.h"

namespace GFX::Particles {

struct EmanateSettings {
    uint32_t uTargetBins = 0;
    bool bCopyPos = true;
    bool bCopyAngle = true;
    bool bCopySize = false;
    bool bCopyVelocity = false;
    bool bCopySpin = false;
    bool bCopyColour = false;
    bool bCopyAlpha = false;
};

class Emanate : public BehaviorWith<Emanate, EmanateSettings> {
public:
    // Picks at most this many times before the new particle is given up.
    static constexpr int32_t kMaxPicks = 1000;

    int32_t GetCategory() const override { return bcBirth; }
    const char* GetKeyword() const override { return "emanate"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;
};

struct RenameSettings {
    float fLifeFraction = 0;
    uint32_t uRemoveBins = 0;
    uint32_t uAddBins = 0;
    int32_t iResetAge = 0;
};

class Rename : public BehaviorWith<Rename, RenameSettings> {
public:
    int32_t GetCategory() const override { return bcStep; }
    const char* GetKeyword() const override { return "rename"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;
};

} // namespace GFX::Particles
