#pragma once
// game: the named remaps of terrain types that object surfaces stamp
// through: storing one and choosing the one in force. Both tell the terrain
// renderer that the types may have changed; stamped surfaces stay as they are.
#include "lauxlib.h"

extern const luaL_Reg g_LuaTerrainRemapFunctions[];
