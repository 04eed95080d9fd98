/*
 * Installs the engine's os, io, loader and utf8 functions in a Lua state over the stock ones. The
 * globals step must follow the package library, since it edits the loaders table that library
 * made.
 */
#include "TOK/Script/luaLib.h"

#include "TOK/Script/luaAssert.h"
#include "TOK/Script/luaIoLib.h"
#include "TOK/Script/luaOsLib.h"
#include "TOK/Script/luaScriptLoad.h"
#include "TOK/Script/luaUtf8.h"
#include "lauxlib.h"
#include "lua.h"

namespace {

const luaL_Reg kGlobalFunctions[] = {
    {"assert", LuaAssert},
    {"loadfile", LuaLoadFile},
    {"dofile", LuaDoFile},
    {"pc_dofile", LuaDoFile},
    {nullptr, nullptr},
};

} // namespace

int OpenEngineOsIoLib(lua_State* L)
{
    RegisterLuaOsLib(L);
    RegisterLuaIoLib(L);
    return 1;
}

int OpenEngineGlobalsLib(lua_State* L)
{
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    luaL_register(L, nullptr, kGlobalFunctions);
    // The searcher made next takes "package" as its environment.
    lua_getfield(L, -1, "package");
    lua_pushvalue(L, -1);
    lua_replace(L, LUA_ENVIRONINDEX);
    lua_getfield(L, -1, "loaders");
    lua_pushcfunction(L, LuaScriptSearcher);
    lua_rawseti(L, -2, 2);
    // Drops loaders, package and the globals, leaving the utf8 table registered next as the one
    // result.
    lua_pop(L, 3);
    luaL_register(L, "utf8", kLuaUtf8Functions);
    return 1;
}
