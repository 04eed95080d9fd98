#pragma once
// The particle system: an ordered list of behaviours and the particles they
// make. A description read from a file is one that is never ticked; every
// effect in the world is an instance cloned from a description. A tick sorts
// the active behaviours by category, lets the emitters emit, then ages,
// kills (swap with the last) and steps every particle, and flips the phase.
#include <cstdint>
#include <memory>
#include <vector>

#include "GFX/Particles/parBehavior.h"
#include "GFX/Particles/parIRenderObj.h"

namespace GFX::Particles {

// A system holds at most this many behaviours: render groups are marked
// per behaviour and particles keep their emitter's index in 8 bits.
inline constexpr int32_t kMaxBehaviors = 80;

// Whether the renderer can draw two emitters together; installed by the
// renderer, null without one (then every emitter is a group of its own).
using RenderGroupTest = bool (*)(const Behavior& a, const Behavior& b);
void SetRenderGroupTest(RenderGroupTest pfnTest);

class RenderObj : public IRenderObj {
public:
    RenderObj();
    ~RenderObj() override;

    void Release() override;
    // Refuses (false) an 81st behaviour; an emitter without a render
    // description is left out silently.
    bool TryAddBehavior(std::unique_ptr<Behavior> pBehavior);
    void AddBehavior(std::unique_ptr<Behavior> pBehavior) override { TryAddBehavior(std::move(pBehavior)); }
    RenderObj* Clone() override;
    void CopyFrom(IRenderObj& other) override;
    void Resync() override;
    void Simulate(int32_t iTick, int32_t iTimeMs) override;
    void ApplyBirthBehaviors(Particle& particle, int32_t iPhase) override;
    // Whether this tick has birth behaviours to apply at all.
    bool HasBirthBehaviors() const { return !m_birthList.empty(); }
    void SetStartTick(int32_t iTick) override { m_iStartTick = iTick; }
    void SetStartTime(int32_t iTimeMs) override { m_iStartTime = iTimeMs; }
    void Shutdown(bool bFade) override;
    std::vector<Particle>& GetParticles() override { return m_particles; }
    int32_t GetTime() const override { return m_iTime; }
    int32_t GetPrevTime() const override { return m_iPrevTime; }
    int32_t GetPhase() const override { return m_iPhase; }
    int32_t GetActivity() const override;
    int32_t GetBehaviorCount() const override { return static_cast<int32_t>(m_behaviors.size()); }
    Behavior* GetBehavior(int32_t iIndex) const override { return m_behaviors[iIndex].get(); }
    void AttachBehaviors() override;
    int32_t GetState() const override { return m_iState; }
    void AcknowledgeState() override { m_iState = ssSettled; }
    int32_t GetParticleCount() const override { return static_cast<int32_t>(m_particles.size()); }
    void SetTransform(const D3DXMATRIX& world, const D3DXMATRIX& view) override;
    const D3DXMATRIX& GetTransform() const override { return m_transform; }
    void AssignRenderGroups() override;
    int32_t GetRenderGroupCount() const override { return m_iGroupCount; }
    int32_t GetBehaviorRenderGroup(int32_t iIndex) const override { return m_behaviors[iIndex]->GetRenderGroup(); }
    int32_t GetRenderGroupOf(const Behavior* pBehavior) const override { return pBehavior->GetRenderGroup(); }
    void KeepFraction(int32_t iKept, int32_t iTotal) override;
    void SetPosition(float x, float y, float z) override { m_vPlaced = {x, y, z}; }

    RenderObj* GetPrototype() const { return m_pPrototype; }
    const D3DXVECTOR3& GetPlacedPosition() const { return m_vPlaced; }
    int32_t GetAge() const { return m_iAge; }
    bool IsEmitting() const { return m_bEmitting; }
    int32_t GetWarmUpMs() const { return m_iWarmUpMs; }
    // Creation order, the order of the live set.
    uint64_t GetSerial() const { return m_uSerial; }
    void SetSerial(uint64_t uSerial) { m_uSerial = uSerial; }

private:
    void RunTick(int32_t iTick, int32_t iTimeMs);
    void SortActiveBehaviors();
    void StepParticles();
    void NotifyDeath(const Particle& particle);
    bool HasSameStructure(const RenderObj& other) const;

    std::vector<std::unique_ptr<Behavior>> m_behaviors;
    std::vector<Behavior*> m_emitters;
    std::vector<Behavior*> m_birthList;
    std::vector<Behavior*> m_stepList;
    RenderObj* m_pPrototype = nullptr;
    std::vector<Particle> m_particles;
    int32_t m_iPhase = 0;
    int32_t m_iStartTick = 0;
    int32_t m_iStartTime = 0;
    int32_t m_iTime = 0;
    int32_t m_iPrevTime = 0;
    int32_t m_iAge = 0;
    bool m_bEmitting = true;
    int32_t m_iState = ssSettled;
    int32_t m_iGroupCount = 0;
    D3DXMATRIX m_transform;
    int32_t m_iWarmUpMs = 0;
    D3DXVECTOR3 m_vPlaced;
    uint64_t m_uSerial = 0;
};

} // namespace GFX::Particles
