#pragma once
// The six "game" functions through which scripts feed and query the
// resource log (g_pResourceLog).
struct lua_State;

void OpenResourceLogFunctions(lua_State* L);
