#pragma once
// The base of every particle behaviour: the active window in ticks, the bin
// mask, and the operations the system calls by category. Emitters create
// particles, birth behaviours shape a new particle once, step behaviours
// change every live particle once per tick. A behaviour belongs to exactly
// one system; instances clone the description's behaviours, so per-instance
// running state is never shared.
#include <cstdint>
#include <memory>
#include <vector>

#include "BAS/Core/crException.h"
#include "GFX/Particles/parParticle.h"

namespace BAS {
class IXmlElement;
}

namespace GFX::Particles {

class RenderObj;
struct EmitterRenderDesc;

// A keyword with no registered factory; the loader reports it.
class ExInvalidBehavior : public BAS::Exception {};

enum BehaviorCategory : int32_t {
    bcEmitter = 0,
    bcStep = 1,
    bcBirth = 2,
    bcBirthAndStep = 3,
};

inline constexpr int32_t kNever = -1;

class Behavior {
public:
    virtual ~Behavior() = default;

    virtual int32_t GetCategory() const = 0;
    virtual const char* GetKeyword() const = 0;
    virtual std::unique_ptr<Behavior> Clone() const = 0;
    // Copies the base fields (not the owner), then the class's own settings
    // when the source is of the same class.
    virtual void CopyFrom(const Behavior& source) = 0;
    // Classes call the base first, then read their own keys.
    virtual void Parse(BAS::IXmlElement* pElement);
    virtual void FinishParse() {}
    virtual void Emit(std::vector<Particle>&, int32_t /*iPhase*/, int32_t /*iElapsedTicks*/) {}
    virtual void Apply(Particle&, int32_t /*iPhase*/, RenderObj&) {}
    virtual void OnBirth(Particle&, int32_t /*iPhase*/, std::vector<Particle>&, Behavior* /*pEmitter*/) {}
    virtual void OnParticleDeath() {}
    virtual void SetTransform(const D3DXMATRIX& /*world*/, const D3DXMATRIX& /*view*/) {}
    virtual void Attach(RenderObj&) {}
    virtual int32_t GetMaxLifetimeMs() const { return 0; }
    // Only emitters have one.
    virtual const EmitterRenderDesc* GetRenderDesc() const { return nullptr; }
    virtual void SetRenderDesc(const EmitterRenderDesc&) {}

    // The window test at the system's age in ticks.
    bool IsActiveAt(int32_t iAge) const;
    bool MeetsBins(uint32_t uBins) const { return (m_uBins & uBins) != 0; }

    int32_t GetTimeStart() const { return m_iTimeStart; }
    int32_t GetTimeStop() const { return m_iTimeStop; }
    int32_t GetTimePeriod() const { return m_iTimePeriod; }
    uint32_t GetBins() const { return m_uBins; }
    RenderObj* GetOwner() const { return m_pOwner; }
    int32_t GetIndex() const { return m_iIndex; }
    int32_t GetRenderGroup() const { return m_iRenderGroup; }
    void SetRenderGroup(int32_t iGroup) { m_iRenderGroup = iGroup; }
    void SetOwner(RenderObj* pOwner, int32_t iIndex)
    {
        m_pOwner = pOwner;
        m_iIndex = iIndex;
    }

protected:
    void CopyBaseFrom(const Behavior& source);

    int32_t m_iTimeStart = 0;
    int32_t m_iTimeStop = kNever;
    int32_t m_iTimePeriod = 0;
    // Without "my:bins" the mask stays 0 and the behaviour meets no particle.
    uint32_t m_uBins = 0;
    RenderObj* m_pOwner = nullptr;
    int32_t m_iIndex = 0;
    int32_t m_iRenderGroup = -1;
};

// Clone written once: a default-made Derived copies the source.
template <typename Derived>
class BehaviorOf : public Behavior {
public:
    std::unique_ptr<Behavior> Clone() const override
    {
        auto pCopy = std::make_unique<Derived>();
        pCopy->CopyFrom(*this);
        return pCopy;
    }
};

// A behaviour whose settings are one value: CopyFrom takes the base and,
// from a behaviour of its own class, the settings. What a behaviour keeps
// besides (values that follow SetTransform, running counters) is not copied.
template <typename Derived, typename Settings>
class BehaviorWith : public BehaviorOf<Derived> {
public:
    void CopyFrom(const Behavior& source) override
    {
        this->CopyBaseFrom(source);
        if (const auto* pOther = dynamic_cast<const Derived*>(&source))
            m_settings = static_cast<const BehaviorWith*>(pOther)->m_settings;
    }
    const Settings& GetSettings() const { return m_settings; }

protected:
    Settings m_settings;
};

} // namespace GFX::Particles
