#pragma once
// Pushers of results for engine functions: each pushes one value and
// answers 1, so that a function can return the pusher's result as its own
// result count.
#include <cstdint>
#include <vector>

struct lua_State;

int PushLuaInt(lua_State* L, int iValue);
int PushLuaBool(lua_State* L, bool bValue);
// A null text pushes nil.
int PushLuaString(lua_State* L, const char* szText);
// A new array table of the integers at 1..n.
int PushLuaIntArray(lua_State* L, const std::vector<int32_t>& values);

// Stores the integer under the name in the global table "const", creating
// the table when it is missing or no table. Both are read and written raw.
void SetLuaConst(lua_State* L, const char* szName, int iValue);
