#pragma once
// Three-dimensional questions for scripts: where a segment enters and
// leaves an upright cylinder, what a segment hits first among the terrain
// and the objects' surfaces of the current realm, and the surface triangles
// of the objects of an area.
#include "lauxlib.h"

extern const luaL_Reg g_LuaObstacleQueryGlobals[];
