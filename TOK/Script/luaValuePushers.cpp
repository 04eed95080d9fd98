/*
 * Puts engine results on the Lua stack for functions that scripts call, and keeps integer
 * constants in one global table that scripts can read.
 */
#include "TOK/Script/luaValuePushers.h"

#include "lua.h"

int PushLuaInt(lua_State* L, int iValue)
{
    lua_pushinteger(L, iValue);
    return 1;
}

int PushLuaBool(lua_State* L, bool bValue)
{
    lua_pushboolean(L, bValue);
    return 1;
}

int PushLuaString(lua_State* L, const char* szText)
{
    lua_pushstring(L, szText);
    return 1;
}

int PushLuaIntArray(lua_State* L, const std::vector<int32_t>& values)
{
    lua_createtable(L, static_cast<int>(values.size()), 0);
    for (size_t i = 0; i < values.size(); ++i) {
        lua_pushinteger(L, values[i]);
        // The store pops the value, which leaves the table on top for the next turn; values[0]
        // lands at index 1.
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

void SetLuaConst(lua_State* L, const char* szName, int iValue)
{
    lua_pushliteral(L, "const");
    lua_rawget(L, LUA_GLOBALSINDEX);
    // A script that put anything else there would make the store abort.
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushliteral(L, "const");
        // The global store consumes one reference to the new table, so this second one stays for
        // the write below.
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
    lua_pushstring(L, szName);
    lua_pushinteger(L, iValue);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}
