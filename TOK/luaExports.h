#pragma once
// The start-up registration of the engine's global script functions: the
// table "Utf8" and the folder-state globals.
struct lua_State;

void RegisterLuaExports(lua_State* L);
