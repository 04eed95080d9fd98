#pragma once
// game: the entity definitions behind game objects for scripts: their names,
// states, boxes and the largest surface extent, the global state names, and
// the animation timing of a class's entity states.
#include "lauxlib.h"

extern const luaL_Reg g_LuaEntityFunctions[];
