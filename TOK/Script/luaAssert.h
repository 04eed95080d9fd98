#pragma once
// The engine's assert: a failed assertion is reported with the script stack
// and the script goes on; it never raises an error.
struct lua_State;

int LuaAssert(lua_State* L);
