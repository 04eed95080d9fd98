#pragma once
// The file-system library "lfs" on the real disk.
struct lua_State;

extern "C" int luaopen_lfs(lua_State* L);
