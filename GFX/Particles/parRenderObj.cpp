/*
 * Simulates one particle system. Simulate catches up on missed time once, then RunTick rebuilds
 * the lists of active behaviours, emits, steps the particles and flips the phase. m_iPhase selects
 * a particle's current state, and the step writes the other one. The lists hold plain pointers
 * into m_behaviors and must be emptied with it. Particles refer to their emitter by index, so the
 * order of m_behaviors must not change while particles live.
 */
#include "GFX/Particles/parRenderObj.h"

#include <algorithm>

#include "BAS/Core/crCriticalSection.h"
#include "GFX/Particles/parClock.h"
#include "GFX/Particles/parEmitterRenderDesc.h"
#include "GFX/Particles/parLocks.h"
#include "GFX/Particles/parManager.h"
#include "GFX/Particles/parTickConstants.h"

namespace GFX::Particles {

namespace {

constexpr size_t kReservedParticles = 128;

RenderGroupTest s_pfnRenderGroupTest = nullptr;

// Elapsed ms between two readings of the wrapping 32-bit clock.
int32_t ElapsedMs(int32_t iFrom, int32_t iTo)
{
    // Unsigned subtraction is defined across the wrap: from 2147483647 to -2147483647 gives 2,
    // where signed subtraction would overflow.
    return static_cast<int32_t>(static_cast<uint32_t>(iTo) - static_cast<uint32_t>(iFrom));
}

} // namespace

void SetRenderGroupTest(RenderGroupTest pfnTest)
{
    s_pfnRenderGroupTest = pfnTest;
}

RenderObj::RenderObj()
{
    m_particles.reserve(kReservedParticles);
    D3DXMatrixIdentity(&m_transform);
}

RenderObj::~RenderObj() = default;

void RenderObj::Release()
{
    QueueForDeletion(this);
}

bool RenderObj::TryAddBehavior(std::unique_ptr<Behavior> pBehavior)
{
    const bool bEmitter = pBehavior->GetCategory() == bcEmitter;
    if (bEmitter && !pBehavior->GetRenderDesc())
        return true;
    // The cap also bounds the fixed array in AssignRenderGroups.
    if (GetBehaviorCount() >= kMaxBehaviors)
        return false;
    // The count before the push is the slot the behaviour will take, and particles find their
    // emitter by that index.
    pBehavior->SetOwner(this, GetBehaviorCount());
    if (bEmitter)
        m_iWarmUpMs = std::max(m_iWarmUpMs, pBehavior->GetMaxLifetimeMs());
    m_behaviors.push_back(std::move(pBehavior));
    return true;
}

// The copy starts without particles and with default start times, and the caller owns it.
// Behaviours are not attached here, unlike in CopyFrom. m_pPrototype is a plain pointer, so the
// source must outlive a clone that calls Resync.
RenderObj* RenderObj::Clone()
{
    auto pClone = std::make_unique<RenderObj>();
    for (const auto& pBehavior : m_behaviors)
        pClone->TryAddBehavior(pBehavior->Clone());
    pClone->m_pPrototype = this;
    pClone->m_iGroupCount = m_iGroupCount;
    return pClone.release();
}

// Behaviours are compared slot by slot, so the same set in another order counts as different.
// Settings such as speeds are left out, because CopyFrom can carry them over in place.
bool RenderObj::HasSameStructure(const RenderObj& other) const
{
    if (other.m_behaviors.size() != m_behaviors.size())
        return false;
    for (size_t i = 0; i < m_behaviors.size(); ++i) {
        const Behavior& mine = *m_behaviors[i];
        const Behavior& theirs = *other.m_behaviors[i];
        if (std::string_view(mine.GetKeyword()) != theirs.GetKeyword() || mine.GetBins() != theirs.GetBins() ||
            mine.GetRenderGroup() != theirs.GetRenderGroup())
            return false;
        const EmitterRenderDesc* pMine = mine.GetRenderDesc();
        const EmitterRenderDesc* pTheirs = theirs.GetRenderDesc();
        if ((pMine == nullptr) != (pTheirs == nullptr) || (pMine && !(*pMine == *pTheirs)))
            return false;
    }
    return true;
}

// In place only when nothing the renderer built from the old behaviours
// (groups, textures, states) changes; else everything is rebuilt.
void RenderObj::CopyFrom(IRenderObj& other)
{
    RenderObj* pOther = dynamic_cast<RenderObj*>(&other);
    if (!pOther || pOther == this)
        return;
    if (HasSameStructure(*pOther)) {
        for (size_t i = 0; i < m_behaviors.size(); ++i)
            m_behaviors[i]->CopyFrom(*pOther->m_behaviors[i]);
        m_iState = ssChangedInPlace;
    } else {
        // The lists point into the old behaviours and must go with them. The warm-up restarts at 0
        // because TryAddBehavior can only raise it.
        m_behaviors.clear();
        m_emitters.clear();
        m_birthList.clear();
        m_stepList.clear();
        m_iWarmUpMs = 0;
        for (const auto& pBehavior : pOther->m_behaviors)
            TryAddBehavior(pBehavior->Clone());
        AttachBehaviors();
        m_iState = ssRebuilt;
        m_particles.clear();
    }
    m_iGroupCount = pOther->m_iGroupCount;
}

void RenderObj::Resync()
{
    if (m_pPrototype)
        CopyFrom(*m_pPrototype);
}

void RenderObj::Simulate(int32_t iTick, int32_t iTimeMs)
{
    // Catch-up for a system that started in the past, done once because the warm-up is zeroed.
    // With 2000 ms of warm-up, 5000 ms elapsed and 20 ticks per second, n is 2000 and k is 40:
    // forty ticks run at ages 0 to 39 and times iTimeMs - 2000 to iTimeMs - 50. A gap of one tick
    // or less, or a start in the future, runs none.
    if (m_iWarmUpMs != 0) {
        const int64_t iElapsed = ElapsedMs(m_iStartTime, GetParticleAnimTime());
        const int64_t n = std::min<int64_t>(iElapsed, m_iWarmUpMs);
        m_iWarmUpMs = 0;
        const int64_t F = GetTicksPerSecond();
        if (n > 1000 / F) {
            const int64_t k = n * F / 1000;
            const int32_t iStartTick = m_iStartTick;
            // Moving the start back makes RunTick count ages from 0; it is restored afterwards so
            // the real tick is aged from the true start.
            m_iStartTick = static_cast<int32_t>(static_cast<uint32_t>(iStartTick) - static_cast<uint32_t>(k));
            for (int64_t i = 0; i < k; ++i)
                RunTick(static_cast<int32_t>(static_cast<uint32_t>(m_iStartTick) + static_cast<uint32_t>(i)),
                        static_cast<int32_t>(static_cast<uint32_t>(iTimeMs) +
                                             static_cast<uint32_t>((i - k) * 1000 / F)));
            m_iStartTick = iStartTick;
        }
    }
    RunTick(iTick, iTimeMs);
}

void RenderObj::RunTick(int32_t iTick, int32_t iTimeMs)
{
    m_iPrevTime = m_iTime;
    // Age comes before the sort, which tests it; emission comes before the step, so newborn
    // particles move in their first tick.
    m_iAge = ElapsedMs(m_iStartTick, iTick);
    m_iTime = iTimeMs;
    SortActiveBehaviors();
    if (m_bEmitting)
        for (Behavior* pEmitter : m_emitters)
            pEmitter->Emit(m_particles, m_iPhase, m_iAge);
    StepParticles();
    m_iPhase = 1 - m_iPhase;
}

// Rebuilt each tick since activity depends on age. The lists keep the order of m_behaviors.
void RenderObj::SortActiveBehaviors()
{
    m_emitters.clear();
    m_birthList.clear();
    m_stepList.clear();
    for (const auto& pBehavior : m_behaviors) {
        if (!pBehavior->IsActiveAt(m_iAge))
            continue;
        switch (pBehavior->GetCategory()) {
        case bcEmitter: m_emitters.push_back(pBehavior.get()); break;
        case bcStep: m_stepList.push_back(pBehavior.get()); break;
        case bcBirth: m_birthList.push_back(pBehavior.get()); break;
        case bcBirthAndStep:
            m_birthList.push_back(pBehavior.get());
            m_stepList.push_back(pBehavior.get());
            break;
        default: break;
        }
    }
}

void RenderObj::StepParticles()
{
    const float dt = GetTickLengthSeconds();
    const int32_t iCurrent = m_iPhase;
    const int32_t iNext = 1 - m_iPhase;
    // Only behaviours change the list, and they run only when it has some.
    const bool bSteps = !m_stepList.empty();
    size_t i = 0;
    while (i < m_particles.size()) {
        Particle& p = m_particles[i];
        // Lifetime 0 does not expire. The test precedes ageing, so a particle born at age 0 with
        // lifetime 3 is stepped in three ticks and removed in the fourth.
        if (p.m_nLifetime != 0 && p.m_nLifetime <= p.m_nAge) {
            NotifyDeath(p);
            // The last particle fills the gap and i stays put, so the moved one is still handled
            // this tick; particle order is not kept.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        const ParticleState& now = p.m_aState[iCurrent];
        ParticleState& next = p.m_aState[iNext];
        // The full copy carries over fields that are not integrated. Position uses the velocity
        // from before the step behaviours: 10 units per second over 0.05 s moves 0.5.
        next = now;
        next.m_vPos.x = now.m_vPos.x + now.m_vVel.x * dt;
        next.m_vPos.y = now.m_vPos.y + now.m_vVel.y * dt;
        next.m_vPos.z = now.m_vPos.z + now.m_vVel.z * dt;
        next.m_fAngle = now.m_fAngle + now.m_fSpin * dt;
        p.m_nAge += 1;
        p.m_uOrientFlags = 0;
        if (bSteps)
            for (Behavior* pStep : m_stepList)
                if (pStep->MeetsBins(p.m_uBins))
                    pStep->Apply(p, m_iPhase, *this);
        ++i;
    }
}

// A record may carry any index (behaviours write particles freely); one
// that names no behaviour of this system notifies nobody.
void RenderObj::NotifyDeath(const Particle& particle)
{
    if (particle.m_nEmitter >= 0 && particle.m_nEmitter < GetBehaviorCount())
        m_behaviors[particle.m_nEmitter]->OnParticleDeath();
}

void RenderObj::ApplyBirthBehaviors(Particle& particle, int32_t iPhase)
{
    // An index outside the list passes null, so OnBirth must cope without an emitter.
    Behavior* pEmitter = particle.m_nEmitter >= 0 && particle.m_nEmitter < GetBehaviorCount()
                             ? m_behaviors[particle.m_nEmitter].get()
                             : nullptr;
    for (Behavior* pBirth : m_birthList)
        if (pBirth->MeetsBins(particle.m_uBins))
            pBirth->OnBirth(particle, iPhase, m_particles, pEmitter);
}

void RenderObj::Shutdown(bool bFade)
{
    BAS::ScopedLock lock(&g_ParticleLock);
    m_bEmitting = false;
    const int32_t iLeft = GetShutdownTicks();
    for (Particle& p : m_particles) {
        // Lifetime 0 would keep a particle for ever, so it becomes age 1 of 1 and goes at the next
        // step, fade or not.
        if (p.m_nLifetime == 0) {
            p.m_nLifetime = 1;
            p.m_nAge = 1;
        } else if (bFade && p.m_nLifetime > iLeft) {
            // With iLeft 20 and lifetime 100, age 30 jumps to 80, while age 90 stays: max keeps a
            // particle from getting younger.
            p.m_nAge = std::max(p.m_nAge, p.m_nLifetime - iLeft);
        }
    }
}

int32_t RenderObj::GetActivity() const
{
    const int32_t iRemaining = m_particles.empty() ? saFinished : saActive;
    if (!m_bEmitting)
        return iRemaining;
    // The first emitter that passes either test decides. When none does, remaining particles keep
    // the system active.
    for (const auto& pBehavior : m_behaviors) {
        if (pBehavior->GetCategory() != bcEmitter)
            continue;
        if (pBehavior->GetTimePeriod() == 0 && pBehavior->GetTimeStop() == kNever)
            return saEndless;
        if (pBehavior->GetTimeStop() >= m_iAge)
            return saActive;
    }
    return iRemaining;
}

void RenderObj::AttachBehaviors()
{
    for (size_t i = 0; i < m_behaviors.size(); ++i)
        m_behaviors[i]->Attach(*this);
}

void RenderObj::SetTransform(const D3DXMATRIX& world, const D3DXMATRIX& view)
{
    m_transform = world;
    for (const auto& pBehavior : m_behaviors)
        pBehavior->SetTransform(world, view);
}

// Greedy grouping: an unmarked emitter opens a group, and later ones join if they match that first
// one. If A matches C but not B, then A, B, C get 0, 1, 0 in a new system.
void RenderObj::AssignRenderGroups()
{
    bool abMarked[kMaxBehaviors] = {};
    const int32_t iCount = GetBehaviorCount();
    for (int32_t i = 0; i < iCount; ++i) {
        Behavior& first = *m_behaviors[i];
        if (first.GetCategory() != bcEmitter || abMarked[i])
            continue;
        first.SetRenderGroup(m_iGroupCount);
        if (s_pfnRenderGroupTest) {
            for (int32_t j = i + 1; j < iCount; ++j) {
                Behavior& later = *m_behaviors[j];
                if (later.GetCategory() == bcEmitter && !abMarked[j] && s_pfnRenderGroupTest(first, later)) {
                    abMarked[j] = true;
                    later.SetRenderGroup(m_iGroupCount);
                }
            }
        }
        ++m_iGroupCount;
    }
}

void RenderObj::KeepFraction(int32_t iKept, int32_t iTotal)
{
    if (iKept >= iTotal)
        return;
    // Running sums spread the losses evenly: keeping 1 of 3 drops two particles and keeps the
    // third, when a reaches b at 3; b then moves on to 6. With iKept 0 everything goes. Survivors
    // stay in order.
    int64_t a = iKept;
    int64_t b = iTotal;
    size_t uKept = 0;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        if (a < b) {
            NotifyDeath(m_particles[i]);
        } else {
            m_particles[uKept++] = m_particles[i];
            b += iTotal;
        }
        a += iKept;
    }
    m_particles.resize(uKept);
}

} // namespace GFX::Particles
