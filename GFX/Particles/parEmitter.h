#pragma once
// The emitter: the one behaviour that creates particles. Its rate follows
// the detail setting and the camera distance; whole particles per second
// are spread evenly over the ticks of a second and the fraction adds one
// particle in some seconds. It carries the render description too.
#include <cstdint>

#include "BAS/Core/crRandom.h"
#include "GFX/Particles/parBehavior.h"
#include "GFX/Particles/parEmitterRenderDesc.h"

namespace GFX::Particles {

// An instance stops emitting at this many particles.
inline constexpr int32_t kMaxParticlesPerSystem = 65536;

class PlainEmitter : public BehaviorOf<PlainEmitter> {
public:
    PlainEmitter();

    int32_t GetCategory() const override { return bcEmitter; }
    const char* GetKeyword() const override { return "emitter"; }
    void CopyFrom(const Behavior& source) override;
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void Emit(std::vector<Particle>& particles, int32_t iPhase, int32_t iElapsedTicks) override;
    void OnParticleDeath() override { --m_iLiveCount; }
    void SetTransform(const D3DXMATRIX& world, const D3DXMATRIX& view) override;
    int32_t GetMaxLifetimeMs() const override;
    const EmitterRenderDesc* GetRenderDesc() const override { return &m_renderDesc; }
    void SetRenderDesc(const EmitterRenderDesc& desc) override { m_renderDesc = desc; }

    // The particles this tick creates, advancing the fraction accumulator.
    int32_t CountEmission(int32_t iElapsedTicks);
    int32_t GetLiveCount() const { return m_iLiveCount; }
    float GetEffectiveRate() const { return m_fEffectiveRate; }
    float GetLodFactor() const { return m_fLodFactor; }
    int32_t GetWholePerSecond() const { return m_iWholePerSecond; }

private:
    void UpdateRate();
    void SplitRate(float fRate);
    // Inline in the emission loop: it runs for every particle made.
    [[gnu::always_inline]] void InitParticle(BAS::RandomGenMercenneTwister& random, Particle& particle, int32_t iPhase,
                                             int32_t iElapsedTicks);

    bool m_bEnabled = true;
    int32_t m_iLiveCount = 0;
    int32_t m_iMaxLiveCount = 0;
    float m_fPartsPerSecond = 0;
    float m_fEffectiveRate = 0;
    int32_t m_iDetailSeen = -1;
    float m_fLodModifier = 1.0f;
    float m_fLodModifierApplied = 1.0f;
    float m_fLodFactor = -1.0f;
    float m_fLodFactorApplied = -1.0f;
    int32_t m_iWholePerSecond = 0;
    float m_fFractionPerSecond = 0;
    float m_fFractionAccumulator = 0;
    int32_t m_iLifetimeMin = 0;
    int32_t m_iLifetimeMax = 0;
    D3DXVECTOR3 m_vPos;
    float m_fSizeMin = 0;
    float m_fSizeMax = 0;
    int32_t m_iAlphaMin = 0;
    int32_t m_iAlphaMax = 0;
    float m_fAngleMin = 0;
    float m_fAngleMax = 0;
    D3DXMATRIX m_world;
    D3DXVECTOR3 m_vWorldPos;
    EmitterRenderDesc m_renderDesc;
};

} // namespace GFX::Particles
