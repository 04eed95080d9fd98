#pragma once
// Script files read through the global file system: the engine's loadfile,
// dofile and pc_dofile, and the searcher of require for script modules.
struct lua_State;

// Loads the file as a chunk named "@" and the lower-cased name, so every
// error position and back-trace shows that name. Leaves the chunk or the
// error message on the stack and answers the load status; a file that
// cannot be read gives "cannot read NAME: ErrorName" and LUA_ERRFILE.
int LoadScriptFile(lua_State* L, const char* szFileName);

int LuaLoadFile(lua_State* L);
// Also registered as pc_dofile.
int LuaDoFile(lua_State* L);
// package.loaders[2]; runs with "package" as its environment.
int LuaScriptSearcher(lua_State* L);
