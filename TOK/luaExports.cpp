/*
 * Registers two sets of C functions with Lua and leaves its stack balanced.
 */
#include "TOK/luaExports.h"

#include "TOK/luaFolderState.h"
#include "TOK/luaUtf8.h"
#include "lauxlib.h"
#include "lua.h"

void RegisterLuaExports(lua_State* L)
{
    luaI_openlib(L, "Utf8", kLuaUtf8PositionFunctions, 0);
    lua_pop(L, 1);
    // With a null library name the functions go into the table on top of the stack, here the
    // globals.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    luaI_openlib(L, nullptr, kLuaFolderStateFunctions, 0);
    lua_pop(L, 1);
}
