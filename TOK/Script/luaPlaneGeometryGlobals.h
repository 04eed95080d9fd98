#pragma once
// Exact integer geometry in the ground plane for scripts: crossings of lines,
// segments and circles, the closest point on a line, a point's squared
// distance from a segment, a segment clipped at a box, and two rotations
// composed into one. Squares are taken in 64 bits, so world-sized distances
// do not wrap.
#include "lauxlib.h"

extern const luaL_Reg g_LuaPlaneGeometryGlobals[];
