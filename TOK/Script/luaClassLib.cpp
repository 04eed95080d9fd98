#include "TOK/Script/luaClassLib.h"

#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "lauxlib.h"

namespace {

// Takes no arguments and ignores any.
int ReloadStaticClasses(lua_State*)
{
    TOK::ReloadStaticClassesAndSnapshot();
    return 0;
}

const luaL_Reg kClassFunctions[] = {
    {"ReloadStaticClasses", ReloadStaticClasses},
    {nullptr, nullptr},
};

const luaL_Reg* s_pParticleFunctions = nullptr;

void SetFunctions(lua_State* L, const luaL_Reg* pFunctions)
{
    for (const luaL_Reg* p = pFunctions; p->name; ++p) {
        lua_pushstring(L, p->name);
        lua_pushcfunction(L, p->func);
        lua_rawset(L, -3);
    }
}

} // namespace

void SetGameParticleFunctions(const luaL_Reg* pFunctions)
{
    s_pParticleFunctions = pFunctions;
}

void RegisterClassLib(lua_State* L)
{
    LuaStackRestore restore(L);
    lua_pushstring(L, "game");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushstring(L, "game");
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
    SetFunctions(L, kClassFunctions);
    if (s_pParticleFunctions)
        SetFunctions(L, s_pParticleFunctions);
}
