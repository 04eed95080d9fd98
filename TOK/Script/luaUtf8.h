#pragma once
// The two script tables that count UTF-8 text in characters: "utf8" (len,
// sub, byte) and "Utf8" (len, Advance, GetCharPos). A text ends at its
// first zero byte. Moves never leave the text: they stop at its start and
// at its end.
#include "lauxlib.h"

extern const luaL_Reg kLuaUtf8Functions[];
extern const luaL_Reg kLuaUtf8PositionFunctions[];
