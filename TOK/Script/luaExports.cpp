#include "TOK/Script/luaExports.h"

#include "TOK/Script/luaFolderState.h"
#include "TOK/Script/luaSaveGameFunctions.h"
#include "TOK/Script/luaUtf8.h"
#include "TOK/Script/luaWorldFunctions.h"
#include "lauxlib.h"
#include "lua.h"

void RegisterLuaExports(lua_State* L)
{
    luaI_openlib(L, "Utf8", kLuaUtf8PositionFunctions, 0);
    lua_pop(L, 1);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    luaI_openlib(L, nullptr, kLuaFolderStateFunctions, 0);
    luaI_openlib(L, nullptr, g_LuaWorldFunctions, 0);
    luaI_openlib(L, nullptr, g_LuaSaveGameFunctions, 0);
    lua_pop(L, 1);
}
