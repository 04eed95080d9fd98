#pragma once
// The start-up registration of the engine's global script functions: the
// table "Utf8", the folder-state globals and the world and realm requests.
struct lua_State;

void RegisterLuaExports(lua_State* L);
