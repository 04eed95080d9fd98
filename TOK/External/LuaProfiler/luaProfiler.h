#pragma once
// The script profiler "profiler": start() and stop() time every call.
struct lua_State;

extern "C" int luaopen_profiler(lua_State* L);
