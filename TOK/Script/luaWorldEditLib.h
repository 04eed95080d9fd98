#pragma once
// game: coarse edits of the current realm (clearing and de-duplicating its
// objects, a new object map, lowering the terrain), the objects' memory
// report, an engine path's host path and the random-thread reload question.
// Without a realm the edits do nothing.
#include "lauxlib.h"

extern const luaL_Reg g_LuaWorldEditFunctions[];
