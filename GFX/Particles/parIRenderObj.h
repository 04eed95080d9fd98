#pragma once
// A particle system as its owners and the renderer see it: a description
// that is cloned, or an instance that is ticked, shut down and released.
#include <cstdint>
#include <memory>
#include <vector>

#include "GFX/Particles/parParticle.h"

namespace GFX::Particles {

class Behavior;

// What GetState reports after a reload.
enum SystemState : int32_t {
    ssSettled = 3,
    ssChangedInPlace = 4,
    ssRebuilt = 5,
};

// What GetActivity reports.
enum SystemActivity : int32_t {
    saFinished = 0,
    saActive = 1,
    saEndless = 2,
};

class IRenderObj {
public:
    // Queues the instance for deletion by the next tick.
    virtual void Release() = 0;
    virtual ~IRenderObj() = default;
    virtual void AddBehavior(std::unique_ptr<Behavior> pBehavior) = 0;
    virtual IRenderObj* Clone() = 0;
    virtual void CopyFrom(IRenderObj& other) = 0;
    virtual void Resync() = 0;
    virtual void Simulate(int32_t iTick, int32_t iTimeMs) = 0;
    virtual void ApplyBirthBehaviors(Particle& particle, int32_t iPhase) = 0;
    virtual void SetStartTick(int32_t iTick) = 0;
    virtual void SetStartTime(int32_t iTimeMs) = 0;
    virtual void Shutdown(bool bFade) = 0;
    virtual std::vector<Particle>& GetParticles() = 0;
    virtual int32_t GetTime() const = 0;
    virtual int32_t GetPrevTime() const = 0;
    virtual int32_t GetPhase() const = 0;
    virtual int32_t GetActivity() const = 0;
    virtual int32_t GetBehaviorCount() const = 0;
    virtual Behavior* GetBehavior(int32_t iIndex) const = 0;
    virtual void AttachBehaviors() = 0;
    virtual int32_t GetState() const = 0;
    virtual void AcknowledgeState() = 0;
    virtual int32_t GetParticleCount() const = 0;
    virtual void SetTransform(const D3DXMATRIX& world, const D3DXMATRIX& view) = 0;
    virtual const D3DXMATRIX& GetTransform() const = 0;
    virtual void AssignRenderGroups() = 0;
    virtual int32_t GetRenderGroupCount() const = 0;
    virtual int32_t GetBehaviorRenderGroup(int32_t iIndex) const = 0;
    virtual int32_t GetRenderGroupOf(const Behavior* pBehavior) const = 0;
    virtual void KeepFraction(int32_t iKept, int32_t iTotal) = 0;
    virtual void SetPosition(float x, float y, float z) = 0;
};

} // namespace GFX::Particles
