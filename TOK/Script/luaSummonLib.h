#pragma once
// game.GetSummonPt: a random free spot near a centre, away from a list of
// objects and from blocked terrain cells. Its draws come from the session's
// synchronised generator, so a replay finds the same spots.
#include "lauxlib.h"

extern const luaL_Reg g_LuaSummonFunctions[];
