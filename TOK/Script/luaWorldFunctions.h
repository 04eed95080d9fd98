#pragma once
// The script globals that list worlds and realms and ask the main loop to
// change the world, switch the realm or quit. None does the work itself:
// each stores a request that the main loop serves after a frame.
#include <string>
#include <vector>

#include "lauxlib.h"

extern const luaL_Reg g_LuaWorldFunctions[];

// Pushes a new array of the texts in order.
void PushLuaStringArray(lua_State* L, const std::vector<std::string>& texts);
// The same for C strings; a null one leaves its key nil.
void PushLuaCStringArray(lua_State* L, const std::vector<const char*>& texts);
