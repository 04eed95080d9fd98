#pragma once
// The common shapes of object methods that read only self: read it, push
// what the getter answers, or the method's fixed fallback after a bad call.
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"

namespace TOK {

class GameObject;

template <class Get>
int PushIntOfSelf(lua_State* L, Get get, int iFallback)
{
    GameObject* pObject = nullptr;
    return PushLuaInt(L, ReadLuaArgumentsOrReport(L, pObject) ? get(*pObject) : iFallback);
}

template <class Get>
int PushBoolOfSelf(lua_State* L, Get get)
{
    GameObject* pObject = nullptr;
    return PushLuaBool(L, ReadLuaArgumentsOrReport(L, pObject) && get(*pObject));
}

template <class Get>
int PushPointOfSelf(lua_State* L, Get get, const BAS::Point& fallback)
{
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject)) return PushLuaPoint(L, fallback);
    return PushLuaPoint(L, get(*pObject));
}

// Self and one number; nothing is answered.
template <class Apply>
int ApplyIntToSelf(lua_State* L, Apply apply)
{
    GameObject* pObject = nullptr;
    int iValue = 0;
    if (ReadLuaArgumentsOrReport(L, pObject, iValue)) apply(*pObject, iValue);
    return 0;
}

// Self and an optional state: exactly two arguments read it, any other
// count the form of self alone (the current state), whose count check
// reports the rest.
bool ReadSelfAndOptionalState(lua_State* L, GameObject*& pObject, int& iState);

} // namespace TOK
