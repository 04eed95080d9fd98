#pragma once
// The permanents tables of saved games: engine functions and engine-owned
// tables cannot be written as bytes, so a save names them and a load looks
// the names up. The save table maps value -> name, the load table name ->
// value; both hold the same names: "_G", "game", "." + key for each global
// engine function, table + "." + key for the engine functions of fixed
// global tables, and, added at each save and load because scripts reload
// their classes, "g_Classes" and "g_Classes." + name for each class.
#include <span>

struct lua_State;

enum class PermanentsDirection { Save, Load };

inline constexpr const char* kPermanentsSaveGlobal = "PlutoPermanentTableSave";
inline constexpr const char* kPermanentsLoadGlobal = "PlutoPermanentTableLoad";

// The global tables whose engine functions are named, in naming order.
std::span<const char* const> GetPermanentTableNames();

// Pushes a new permanents table of the direction, with the metatable that
// also names the ipairs iterator and next.
void PushNewPermanentsTable(lua_State* L, PermanentsDirection direction);
// Adds game.g_Classes and its classes to the permanents table on top.
void AddClassPermanents(lua_State* L, PermanentsDirection direction);
