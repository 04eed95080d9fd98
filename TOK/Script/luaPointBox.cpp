/*
 * Moves points and boxes between C++ and the script stack. Every push goes through NewLuaPoint or
 * NewLuaBox, which take the metatable from a slot, while the readers recognise a value by its tag.
 * OpenLuaValueType stores one and the same table under both keys, so it has to run for a type
 * before values of that type are made or tested. The scale reader at the end sorts out overloaded
 * script arguments.
 */
#include "TOK/Script/luaPointBox.h"

#include "TOK/Script/luaReadOrReport.h"
#include "lauxlib.h"
#include "lua.h"

static_assert(sizeof(BAS::Point) == 12 && sizeof(BAS::Box) == 24, "script payloads are the records themselves");

// Points and boxes are made on many calls: the metatable comes from its
// registry slot in the core call that makes the block.
BAS::Point* NewLuaPoint(lua_State* L)
{
    return static_cast<BAS::Point*>(lua_newuserdataslot(L, sizeof(BAS::Point), kLuaPointMetatableSlot));
}

BAS::Box* NewLuaBox(lua_State* L)
{
    return static_cast<BAS::Box*>(lua_newuserdataslot(L, sizeof(BAS::Box), kLuaBoxMetatableSlot));
}

int PushLuaPoint(lua_State* L, const BAS::Point& p)
{
    *NewLuaPoint(L) = p;
    return 1;
}

void PushLuaPoint(lua_State* L, int32_t x, int32_t y, int32_t z) { PushLuaPoint(L, BAS::Point(x, y, z)); }

int PushLuaBox(lua_State* L, const BAS::Box& b)
{
    *NewLuaBox(L) = b;
    return 1;
}

void PushLuaBox(lua_State* L, int32_t iMinX, int32_t iMinY, int32_t iMinZ, int32_t iMaxX, int32_t iMaxY,
                int32_t iMaxZ)
{
    PushLuaBox(L, BAS::Box({iMinX, iMinY, iMinZ}, {iMaxX, iMaxY, iMaxZ}));
}

int PushLuaPointArray(lua_State* L, std::span<const BAS::Point> points)
{
    lua_createtable(L, static_cast<int>(points.size()), 0);
    for (size_t i = 0; i < points.size(); i++) {
        PushLuaPoint(L, points[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

BAS::Point* ToLuaPoint(lua_State* L, int iIndex)
{
    return static_cast<BAS::Point*>(CheckLuaUserdataTag(L, iIndex, kLuaPointTag));
}

BAS::Box* ToLuaBox(lua_State* L, int iIndex)
{
    return static_cast<BAS::Box*>(CheckLuaUserdataTag(L, iIndex, kLuaBoxTag));
}

BAS::Point& CheckLuaPointArg(lua_State* L, int iArg)
{
    BAS::Point* p = ToLuaPoint(L, iArg);
    // luaL_argerror raises and does not return, so the dereference below never meets null.
    if (!p) luaL_argerror(L, iArg, "'point' expected");
    return *p;
}

BAS::Box& CheckLuaBoxArg(lua_State* L, int iArg)
{
    BAS::Box* b = ToLuaBox(L, iArg);
    if (!b) luaL_argerror(L, iArg, "'box' expected");
    return *b;
}

void OpenLuaValueType(lua_State* L, int32_t iTag, int iMetatableSlot, const luaL_Reg* pMethods,
                      const luaL_Reg* pFunctions)
{
    lua_newtable(L);
    // Each store pops its value, so a copy is pushed first and the metatable itself stays on top
    // for the method registration.
    lua_pushvalue(L, -1);
    lua_rawseti(L, LUA_REGISTRYINDEX, iTag);
    lua_pushvalue(L, -1);
    lua_setslot(L, iMetatableSlot);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    luaL_register(L, nullptr, pMethods);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    luaL_register(L, nullptr, pFunctions);
    lua_pop(L, 2);
}

int PushLuaOptionalZ(lua_State* L, int32_t z)
{
    if (z == BAS::Point::kNoZ) lua_pushnil(L);
    else lua_pushnumber(L, z);
    return 1;
}

template <class Value>
bool ReadLuaScaleArguments(lua_State* L, Value*& pValue, BAS::Point& factors)
{
    // Stands unless a later form overwrites it: (v, 500, 2000) gives 500, 2000, 1000.
    factors.z = 1000;
    switch (lua_gettop(L)) {
    case 4:
        return ReadLuaArgumentsOrReport(L, pValue, factors.x, factors.y, factors.z);
    case 3:
        return ReadLuaArgumentsOrReport(L, pValue, factors.x, factors.y);
    default:
        break;
    }
    int iFactor = 0;
    // Tried without a report, because a failure here may just mean that the second argument is a
    // point; (v, 500) gives 500 for all three. Counts other than 3 and 4 also end up here.
    if (LuaArgumentReader(L, pValue, iFactor).error.empty()) {
        factors = {iFactor, iFactor, iFactor};
        return true;
    }
    BAS::Point* pFactors = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pValue, pFactors)) return false;
    // Replaces the preset z as well, so a point without z passes kNoZ on to the caller.
    factors = *pFactors;
    return true;
}

// The template's body is visible only in this file, so callers elsewhere link against these two
// instantiations; a further value type needs its own line here.
template bool ReadLuaScaleArguments(lua_State* L, BAS::Point*& pValue, BAS::Point& factors);
template bool ReadLuaScaleArguments(lua_State* L, BAS::Box*& pValue, BAS::Point& factors);
