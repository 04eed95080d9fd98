// The object methods of g_CObjectFuncs that copy objects, read or change
// their flags and stamp or clear their surfaces. Bad arguments are
// reported and answer the number 0 (the readers) or nothing (the writers).
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjectScript.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaReadOrReport.h"

namespace TOK {

namespace {

// Exactly two arguments mask the answer; any other count is the plain form.
template <class Read>
int PushMaskedFlags(lua_State* L, Read read)
{
    GameObject* pObject = nullptr;
    int iMask = -1;
    const bool bRead = lua_gettop(L) == 2 ? ReadLuaArgumentsOrReport(L, pObject, iMask)
                                          : ReadLuaArgumentsOrReport(L, pObject);
    lua_pushinteger(L, bRead ? static_cast<int>(read(*pObject) & static_cast<uint32_t>(iMask)) : 0);
    return 1;
}

// A method of self and a mask that answers nothing.
template <class Apply>
int ApplyMask(lua_State* L, Apply apply)
{
    GameObject* pObject = nullptr;
    int iMask = 0;
    if (ReadLuaArgumentsOrReport(L, pObject, iMask)) apply(*pObject, static_cast<uint32_t>(iMask));
    return 0;
}

int Clone(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::StringKey cls;
    const bool bRead = lua_gettop(L) == 2 ? ReadLuaArgumentsOrReport(L, pObject, cls) : ReadLuaArgumentsOrReport(L, pObject);
    if (!bRead) {
        lua_pushinteger(L, 0);
        return 1;
    }
    return PushLuaGameObject(L, pObject->Clone(cls));
}

int GetFlags(lua_State* L)
{
    return PushMaskedFlags(L, [](GameObject& o) { return o.m_gofFlags; });
}

int GetEnumFlags(lua_State* L) { return PushMaskedFlags(L, [](GameObject& o) { return o.GetEnumFlags(); }); }

int SetFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.m_gofFlags = WithChangeBits(o.m_gofFlags | u, u); });
}

int ClearFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.m_gofFlags = WithChangeBits(o.m_gofFlags & ~u, u); });
}

int SetHierarchyFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.SetHierarchyFlags(u); });
}

int ClearHierarchyFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.ClearHierarchyFlags(u); });
}

int SetEnumFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.SetEnumFlags(u); });
}

int ClearEnumFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.ClearEnumFlags(u); });
}

int SetHierarchyEnumFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.SetHierarchyEnumFlags(u); });
}

int ClearHierarchyEnumFlags(lua_State* L)
{
    return ApplyMask(L, [](GameObject& o, uint32_t u) { o.ClearHierarchyEnumFlags(u); });
}

// Without a mask every kind.
template <class Apply>
int ApplyOptionalMask(lua_State* L, Apply apply)
{
    GameObject* pObject = nullptr;
    int iMask = -1;
    const bool bRead = lua_gettop(L) == 1 ? ReadLuaArgumentsOrReport(L, pObject)
                                          : ReadLuaArgumentsOrReport(L, pObject, iMask);
    if (bRead) apply(*pObject, static_cast<uint32_t>(iMask));
    return 0;
}

int ApplySurfaces(lua_State* L)
{
    return ApplyOptionalMask(L, [](GameObject& o, uint32_t u) { o.ApplySurfaces(u); });
}

int ClearSurfaces(lua_State* L)
{
    return ApplyOptionalMask(L, [](GameObject& o, uint32_t u) { o.ClearSurfaces(u); });
}

int DetachFromMap(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (ReadLuaArgumentsOrReport(L, pObject)) pObject->DetachFromMap();
    return 0;
}

} // namespace

const luaL_Reg g_objectMethods[] = {
    {"Clone", Clone},
    {"GetFlags", GetFlags},
    {"SetFlags", SetFlags},
    {"SetHierarchyFlags", SetHierarchyFlags},
    {"ClearFlags", ClearFlags},
    {"ClearHierarchyFlags", ClearHierarchyFlags},
    {"GetEnumFlags", GetEnumFlags},
    {"SetEnumFlags", SetEnumFlags},
    {"SetHierarchyEnumFlags", SetHierarchyEnumFlags},
    {"ClearEnumFlags", ClearEnumFlags},
    {"ClearHierarchyEnumFlags", ClearHierarchyEnumFlags},
    {"ApplySurfaces", ApplySurfaces},
    {"ClearSurfaces", ClearSurfaces},
    {"DetachFromMap", DetachFromMap},
    {nullptr, nullptr},
};

} // namespace TOK
