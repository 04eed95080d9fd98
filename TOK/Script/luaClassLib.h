#pragma once
// The class system's script functions in the table "game": GetClassList
// lists classes with their descendants, optionally filtered, and
// ReloadStaticClasses() refreshes every class record from g_Classes.
struct lua_State;
struct luaL_Reg;

// Stores the functions raw in the global "game", made when missing, and
// after them the particle functions when they were handed in.
void RegisterClassLib(lua_State* L);

// The particle functions of "game" live with the renderer, whose layer
// hands them in (a list ended by a null name) before start-up registers the
// table; null leaves them out.
void SetGameParticleFunctions(const luaL_Reg* pFunctions);
// What was handed in, or null.
const luaL_Reg* GetGameParticleFunctions();

// GetClassList and ReloadStaticClasses, for the large "game" list.
extern const luaL_Reg g_LuaClassFunctions[];
