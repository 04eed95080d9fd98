/*
 * Finds the class system's script tables step by step, each pusher building on the one before:
 * globals, game, g_Classes, then one class.
 */
#include "TOK/Script/luaClassTables.h"

#include "TOK/Script/luaKeySlots.h"
#include "lua.h"

namespace {

bool PushRawTableField(lua_State* L, const char* szField)
{
    lua_pushstring(L, szField);
    lua_rawget(L, -2);
    return lua_istable(L, -1);
}

} // namespace

bool PushLuaGameTable(lua_State* L)
{
    static const int s_iGameSlot = LuaKeySlot(BAS::StringKey("game"));
    // Room also for what the callers here push on top.
    if (!lua_checkstack(L, 6)) return false;
    return PushLuaRawField(L, LUA_GLOBALSINDEX, s_iGameSlot) == LUA_TTABLE;
}

bool PushLuaClassesTable(lua_State* L) { return PushLuaGameTable(L) && PushRawTableField(L, "g_Classes"); }

bool PushLuaClassTable(lua_State* L, const char* szClass)
{
    if (!PushLuaClassesTable(L)) return false;
    lua_getfield(L, -1, szClass);
    return lua_istable(L, -1);
}

void PushLuaGameField(lua_State* L, const char* szName)
{
    const int iTop = lua_gettop(L);
    if (PushLuaGameTable(L)) {
        lua_pushstring(L, szName);
        lua_rawget(L, -2);
        // Moves the value over the first slot pushed, so that exactly one stays above the old top.
        lua_replace(L, iTop + 1);
        lua_settop(L, iTop + 1);
        return;
    }
    lua_settop(L, iTop);
    lua_pushnil(L);
}
