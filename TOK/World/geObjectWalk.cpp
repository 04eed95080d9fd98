/*
 * Looks up the entity state an object walks with and works out how long one step in it lasts.
 */
#include "TOK/World/geObjectWalk.h"

#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/Script/luaClassInstance.h"

namespace TOK {

const EntityState* GetWalkState(const GameObject& object)
{
    static const BAS::StringKey s_walkState("walk_state");
    IClassInstance* pInstance = object.GetClassInstance();
    const int32_t iWalk = pInstance ? pInstance->GetIntMember(s_walkState) : kMissingIntMember;
    const Entity* pEntity = object.GetEntity();
    return pEntity ? pEntity->GetState(iWalk, false) : nullptr;
}

int32_t GetStepTime(const EntityState& state)
{
    if (state.m_nAnimSpeedModifier == 0) return 0;
    // Widened so that the product with 100 cannot overflow: a duration of 1000 gives 2000 at
    // modifier 50 and 500 at 200.
    return static_cast<int32_t>(int64_t{state.m_tAnimDuration} * 100 / state.m_nAnimSpeedModifier);
}

} // namespace TOK
