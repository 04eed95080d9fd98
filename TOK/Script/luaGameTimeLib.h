#pragma once
// The script functions of the table "game" that stop and start the session
// clocks, change its speeds and time stretches of script code with the
// performance counter.
#include "lauxlib.h"

struct lua_State;

// The pauses, clocks and performance slots.
void RegisterGameTimeLib(lua_State* L);

// The speed steps and the time and animation factors, with the fixed time
// step; the large "game" list registers them.
extern const luaL_Reg g_LuaGameSpeedFunctions[];
