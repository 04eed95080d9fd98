// The object methods for states, animation timing and the entity. Each
// reads its arguments, calls one operation of the object and pushes the
// answer; a bad call is reported and answers the method's fixed fallback.
// The state queries answer "none" for an object without an entity: false,
// 0, an empty table, nil.
#include "TOK/World/geObjectStateMethods.h"

#include <vector>

#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectMethodForms.h"

namespace TOK {

// Only a count of exactly two reads a state from the script; otherwise self alone is read and its
// current state stands in. That state is taken after the read has succeeded, since pObject is not
// usable before.
bool ReadSelfAndOptionalState(lua_State* L, GameObject*& pObject, int& iState)
{
    if (lua_gettop(L) == 2) return ReadLuaArgumentsOrReport(L, pObject, iState);
    if (!ReadLuaArgumentsOrReport(L, pObject)) return false;
    iState = pObject->m_nState;
    return true;
}

} // namespace TOK

namespace TOK::StateMethods {

namespace {

// Times on the object clock wrap as the clock does.
int32_t Earlier(int32_t t, int32_t d) { return static_cast<int32_t>(uint32_t(t) - uint32_t(d)); }

// Shared form of the queries that take an optional state. The getter runs only after a good read,
// because pObject is still null after a failed one; the script then gets -1.
template <class Get>
int PushTimeOfState(lua_State* L, Get get)
{
    GameObject* pObject = nullptr;
    int iState = -1;
    return PushLuaInt(L, ReadSelfAndOptionalState(L, pObject, iState) ? get(*pObject, iState) : -1);
}

} // namespace

int SetState(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iState = 0, iOffset = 0;
    // The offset is read only when exactly three arguments, self included, are on the stack;
    // otherwise it stays 0.
    const bool bRead = lua_gettop(L) == 3 ? ReadLuaArgumentsOrReport(L, pObject, iState, iOffset)
                                          : ReadLuaArgumentsOrReport(L, pObject, iState);
    if (!bRead) return 0;
    pObject->SetState(iState);
    // Lets the animation run again after SetStaticFrame has paused it.
    pObject->m_gofFlags &= ~gofPauseAnim;
    // Must follow SetState, which sets the state time to now. At clock 5000 an offset of 200 gives
    // a state time of 4800, as if the state had begun 200 earlier; a negative offset puts the
    // start in the future.
    if (iOffset != 0) pObject->SetStateTime(Earlier(pObject->GetTime(), iOffset));
    return 0;
}

int GetState(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.m_nState; }, -1);
}

// Sets the state and holds its animation paused until SetState is called from the script again or
// the flag is cleared elsewhere.
int SetStaticFrame(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iState = 0, iTime = 0;
    if (!ReadLuaArgumentsOrReport(L, pObject, iState, iTime)) return 0;
    pObject->SetState(iState);
    pObject->m_gofFlags |= gofPauseAnim;
    // Stored as given, not counted back from the clock as SetState's offset is. It has to come
    // after SetState, which would overwrite it with the current time.
    pObject->SetStateTime(iTime);
    return 0;
}

int HasState(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iState = 0;
    if (!ReadLuaArgumentsOrReport(L, pObject, iState)) return PushLuaInt(L, 0);
    const Entity* pEntity = pObject->GetEntity();
    return PushLuaBool(L, pEntity && pEntity->HasState(iState));
}

// Reads the entity's own count of valid states instead of enumerating them.
int GetNumStates(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) {
        const Entity* pEntity = o.GetEntity();
        return pEntity ? pEntity->m_nValidStates : 0;
    }, 0);
}

int EnumValidStates(lua_State* L)
{
    GameObject* pObject = nullptr;
    // A bad call returns no value at all, while an object without an entity still gets a table,
    // made from the untouched list.
    if (!ReadLuaArgumentsOrReport(L, pObject)) return 0;
    std::vector<int32_t> states;
    if (const Entity* pEntity = pObject->GetEntity()) pEntity->EnumValidStates(states);
    return PushLuaIntArray(L, states);
}

// A state without a name answers an explicit nil, so a good call has exactly one result; a bad
// call has none.
int GetStateName(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iState = 0;
    if (!ReadLuaArgumentsOrReport(L, pObject, iState)) return 0;
    const Entity* pEntity = pObject->GetEntity();
    const char* szName = pEntity ? pEntity->GetStateName(iState) : nullptr;
    if (szName)
        lua_pushstring(L, szName);
    else
        lua_pushnil(L);
    return 1;
}

// Without a state argument this answers for the object's current state.
int AnimDuration(lua_State* L)
{
    return PushTimeOfState(L, [](GameObject& o, int iState) { return o.GetAnimDuration(iState); });
}

int TimeOfActionMoment(lua_State* L)
{
    return PushTimeOfState(L, [](GameObject& o, int iState) { return o.GetActionMoment(iState); });
}

// Takes self alone, so it cannot be asked about another state as AnimDuration can.
int TimeFromAnimStart(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.TimeFromAnimStart(); }, -1);
}

int TimeToAnimEnd(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.TimeToAnimEnd(); }, -1);
}

int TimeToActionMoment(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.TimeToActionMoment(); }, -1);
}

int HasEntity(lua_State* L)
{
    return PushBoolOfSelf(L, [](GameObject& o) { return o.GetEntity() != nullptr; });
}

// Nothing is returned either way, so a script has to query the object to see whether the entity
// changed.
int ChangeEntity(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::StringKey cls;
    if (ReadLuaArgumentsOrReport(L, pObject, cls)) pObject->ChangeEntity(cls);
    return 0;
}

int GetBornTime(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.GetBornTime(); }, 0);
}

// A bad call answers 0 too, so a script cannot tell it from a modifier of 0.
int GetAnimSpeedModifier(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return int(o.GetAnimSpeedModifier()); }, 0);
}

// The number is passed on without a range check here; any limit is up to the object's setter.
int SetAnimSpeedModifier(lua_State* L)
{
    return ApplyIntToSelf(L, [](GameObject& o, int i) { o.SetAnimSpeedModifier(i); });
}

int GetBlendTime(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.GetBlendTime(); }, 0);
}

// As with the speed modifier, the value goes to the object unchecked.
int SetBlendTime(lua_State* L)
{
    return ApplyIntToSelf(L, [](GameObject& o, int i) { o.SetBlendTime(i); });
}

} // namespace TOK::StateMethods
