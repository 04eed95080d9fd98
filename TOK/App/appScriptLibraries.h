#pragma once
// The registration of every engine script library into the main script
// state, as one ordered table. A row whose library is not built yet has no
// function: it is logged and skipped, and nothing is registered under its
// name. The last row runs "Data/TOK/Global/autorun.lua", which then sees
// every table registered before it.
#include <span>

struct lua_State;
struct luaL_Reg;

struct ScriptLibraryRow {
    int iStep;
    // The subsystem the library belongs to.
    const char* szOwner;
    // What the row registers, as the log names it.
    const char* szWhat;
    void (*pfnRegister)(lua_State* L);
};

std::span<const ScriptLibraryRow> GetScriptLibraryRows();
// Runs the rows in order on the state.
void RunScriptLibraryRows(lua_State* L, std::span<const ScriptLibraryRow> rows);
// A row whose registration lives above TOK (the cameras, "DTM", "gfx"),
// handed in before start-up registers; without it the row is logged and
// skipped. Null takes it back.
void SetHandedInRegistration(int iStep, void (*pfnRegister)(lua_State* L));
// The same for a row that is one script table of functions.
void SetHandedInScriptTable(int iStep, const char* szTable, const luaL_Reg* pFunctions);
// The engine's rows on g_LuaState.
void RegisterScriptLibraries();
