#pragma once
// The class system's script function in the table "game":
// ReloadStaticClasses() refreshes every class record from g_Classes.
struct lua_State;

// Stores the functions raw in the global "game", made when missing.
void RegisterClassLib(lua_State* L);
