#pragma once
// The script vocabulary of boxes: methods and metamethods in the box
// metatable and the global box functions.
struct lua_State;

void OpenBoxLib(lua_State* L);
