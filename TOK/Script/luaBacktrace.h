#pragma once
// The script functions LuaLineDebugHook, LuaBacktrace and LuaBacktraceDump.
struct lua_State;

void RegisterBacktraceLib(lua_State* L);
