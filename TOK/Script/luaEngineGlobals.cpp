#include "TOK/Script/luaEngineGlobals.h"

#include "TOK/Script/luaState.h"

void RegisterEngineGlobals()
{
    lua_State* L = g_LuaState;
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    for (const luaL_Reg* pList : {g_LuaProcessGlobals, g_LuaRandomGlobals, g_LuaIntMathGlobals, g_LuaIntersectGlobals,
                                  g_LuaSplineGlobals, g_LuaColourGlobals, g_LuaTranslateGlobals,
                                  g_LuaDiagnosticsGlobals})
        luaI_openlib(L, nullptr, pList, 0);
    lua_pop(L, 1);
}
