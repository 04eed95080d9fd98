#pragma once
// The game's flocking helpers for the table "game": an identity order of
// two script objects, the average position of a flock's other members and
// the steering of a velocity towards a target. The application opens them
// into "game" before the engine's libraries.
struct lua_State;
struct luaL_Reg;

// CompTables, CalculateOtherBoidsAverage, UpdateVelocityTowardsTarget; the
// list ends with a null entry.
extern const luaL_Reg g_BoidLuaFunctions[];

// Opens the list into the global table "game", creating it when missing.
void OpenBoidFunctions(lua_State* L);
