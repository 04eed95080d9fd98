// Animation timing of an object's states: the entity's times scaled by the
// state's and the object's speed, and where the object stands in its loop.
// Products are taken in 64 bits so large times at low speeds cannot overflow.
#include <cstdint>

#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"

namespace TOK {

namespace {

// A speed of 0 (a script may set one for a state, a save may hold one for
// the object) answers 0 rather than dividing by it.
int32_t ScaledBySpeeds(int64_t v, int32_t iStateSpeed, int32_t iObjectSpeed)
{
    if (iStateSpeed == 0 || iObjectSpeed == 0) return 0;
    const int64_t w = static_cast<int32_t>(v * 100 / iStateSpeed);
    return static_cast<int32_t>(w * 100 / iObjectSpeed);
}

// Without entity or record the time is 0.
int32_t EffectiveTime(const GameObject& object, int32_t iState, int32_t EntityState::*pTime)
{
    const Entity* pEntity = object.GetEntity();
    const EntityState* pState = pEntity ? pEntity->GetState(iState, false) : nullptr;
    if (!pState) return 0;
    return ScaledBySpeeds(pState->*pTime, pState->m_nAnimSpeedModifier, object.GetAnimSpeedModifier());
}

} // namespace

int32_t GameObject::GetAnimDuration(int32_t iState) const
{
    return EffectiveTime(*this, iState, &EntityState::m_tAnimDuration);
}

int32_t GameObject::GetActionMoment(int32_t iState) const
{
    return EffectiveTime(*this, iState, &EntityState::m_tActionMoment);
}

int32_t GameObject::TimeToActionMoment() const
{
    const int64_t d = GetCurrentAnimDuration();
    if (d == 0) return 0;
    const int64_t a = GetCurrentActionMoment();
    if (a < 0) return 0;
    int64_t r = a - (int64_t(GetTime()) - m_pEx->m_tStateTime) % d;
    if (r < 0) r += d;
    return static_cast<int32_t>(r);
}

int32_t GameObject::TimeToAnimEnd() const
{
    const int64_t d = GetCurrentAnimDuration();
    if (d == 0) return 0;
    return static_cast<int32_t>(d - (int64_t(GetTime()) - m_pEx->m_tStateTime + 1) % d);
}

int32_t GameObject::TimeFromAnimStart() const
{
    return static_cast<int32_t>(int64_t(GetCurrentAnimDuration()) - TimeToAnimEnd());
}

} // namespace TOK
