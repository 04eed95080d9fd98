#pragma once
// The enum flags the game itself gives meaning to, as members of "const".
struct lua_State;

void RegisterGameEnumFlags(lua_State* L);
