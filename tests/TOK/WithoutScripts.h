// Runs a call with no main script state, so that a mission the session
// starts or ends runs no script.
#pragma once

#include "TOK/Script/luaState.h"

template <class F>
void WithoutScripts(F f)
{
    lua_State* pSaved = g_LuaState;
    g_LuaState = nullptr;
    f();
    g_LuaState = pSaved;
}
