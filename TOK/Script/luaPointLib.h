#pragma once
// The script vocabulary of points: methods and metamethods in the point
// metatable, the global point functions and const.InvalidZ.
struct lua_State;

void OpenPointLib(lua_State* L);
