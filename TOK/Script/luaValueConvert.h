#pragma once
// Script values read as engine values, for engine variables and for engine
// code that asks scripts for a setting. Each answers false, leaving the out
// value alone, when the value does not convert.
#include <cstdint>
#include <string>

struct lua_State;

namespace TOK {

// A number; true as 1 and false as 0; a string scanned as "%x" when it
// begins with "0x" or "0X", else as "%d".
bool LuaToInt(lua_State* L, int iIndex, int32_t& iOut);
// A number; a string scanned as "%f".
bool LuaToFloat(lua_State* L, int iIndex, float& fOut);
// A string only: numbers are no text here.
bool LuaToStr(lua_State* L, int iIndex, std::string& strOut);

} // namespace TOK
