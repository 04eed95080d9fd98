#pragma once
// game: the relations of the four players of the current realm and the
// player masks that go with them. Without a realm, and for players outside
// 0 to 3, setters change nothing and getters answer 0.
#include "lauxlib.h"

extern const luaL_Reg g_LuaDiplomacyFunctions[];
