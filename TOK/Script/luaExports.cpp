#include "TOK/Script/luaExports.h"

#include "TOK/Script/luaAttachedSounds.h"
#include "TOK/Script/luaFolderState.h"
#include "TOK/Script/luaSaveGameFunctions.h"
#include "TOK/Script/luaUtf8.h"
#include "TOK/Script/luaViewLib.h"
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
    luaI_openlib(L, nullptr, g_LuaAttachedSoundFunctions, 0);
    // The view and the desktop.
    for (const luaL_Reg* pList : {g_LuaCameraGlobals, g_LuaDebugGlobals, g_LuaDesktopGlobals, g_LuaSkySpriteGlobals})
        luaI_openlib(L, nullptr, pList, 0);
    lua_pop(L, 1);
    SetSkySpriteBlendConstants(L);
}

void RegisterViewGameFunctions(lua_State* L)
{
    for (const luaL_Reg* pList : {g_LuaSceneFunctions, g_LuaPickingFunctions, g_LuaCameraFunctions}) {
        luaI_openlib(L, "game", pList, 0);
        lua_pop(L, 1);
    }
}
