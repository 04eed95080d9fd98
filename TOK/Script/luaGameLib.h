#pragma once
// The large list of the table "game": entities and classes, diplomacy,
// sounds, the view's sky, fog, picking and camera functions, the speeds and
// factors, and the particle functions the renderer hands in.
#include <vector>

#include "lauxlib.h"

struct lua_State;

// Into the global "game", made when missing, in the list's order.
void RegisterGameLib(lua_State* L);

// The list in registration order, closed by a null entry.
std::vector<luaL_Reg> GetGameLibTable();
