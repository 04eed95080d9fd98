#pragma once
// The engine's utility functions for scripts, registered as plain globals:
// one list per concern, each ending with a null entry.
#include "lauxlib.h"

// Console, debugger output, process flags and facts, the clock.
extern const luaL_Reg g_LuaProcessGlobals[];
// The synchronous and asynchronous generators.
extern const luaL_Reg g_LuaRandomGlobals[];
// Integer maths, whole-degree angles, flags and bounds.
extern const luaL_Reg g_LuaIntMathGlobals[];
// Rays, segments, spheres and boxes.
extern const luaL_Reg g_LuaIntersectGlobals[];
// Interpolated points and curves.
extern const luaL_Reg g_LuaSplineGlobals[];
// Packed 0xAARRGGBB colours.
extern const luaL_Reg g_LuaColourGlobals[];
// Translation and language.
extern const luaL_Reg g_LuaTranslateGlobals[];
// File ages and scrambled data files.
extern const luaL_Reg g_LuaDiagnosticsGlobals[];

// Registers every list into the globals of g_LuaState; start-up calls it
// once, before the "game" library.
void RegisterEngineGlobals();
