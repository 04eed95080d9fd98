#pragma once
// The start-up registration of the engine's global script functions: the
// table "Utf8", the folder-state globals, the world and realm requests, the
// view and desktop globals and last the sky sprites' blend constants.
struct lua_State;

void RegisterLuaExports(lua_State* L);
