#pragma once
// The script functions of the view and the desktop: globals that
// RegisterLuaExports registers and lists of the large "game" list. Each list
// ends with a null entry.
#include "lauxlib.h"

// Cursor layers and hiding, file dialogs, the clipboard, the program's
// folder, the user's name and opening an address.
extern const luaL_Reg g_LuaDesktopGlobals[];
// Between game points and screen pixels through the last frame's camera,
// the camera's length and height, the frame number.
extern const luaL_Reg g_LuaCameraGlobals[];
// Back-traces, statistics resets, the version, xor, the fixed time step,
// Crash.
extern const luaL_Reg g_LuaDebugGlobals[];
// The sky sprites.
extern const luaL_Reg g_LuaSkySpriteGlobals[];
// Screenshots.
extern const luaL_Reg g_LuaScreenshotGlobals[];

// game: sky, fog, sun and post-processing of the current realm.
extern const luaL_Reg g_LuaSceneFunctions[];
// game: what lies under the cursor or a screen position.
extern const luaL_Reg g_LuaPickingFunctions[];
// game: the camera's projection offset.
extern const luaL_Reg g_LuaCameraFunctions[];

// The constants sibmAdd, sibmMul and sibmPremul of the table "const".
void SetSkySpriteBlendConstants(lua_State* L);
