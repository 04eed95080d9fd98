#pragma once
// The script side of game objects: the type "TOK.object", the object
// functions of the table "game", the method table g_CObjectFuncs and the
// flag constants of "const".
#include "lauxlib.h"
#include "lua.h"

namespace TOK {

void RegisterObjectScriptFunctions(lua_State* L);

// In table order; each method Part adds its own.
extern const luaL_Reg g_objectMethods[];

} // namespace TOK
