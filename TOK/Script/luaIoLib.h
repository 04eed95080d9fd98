#pragma once
// The engine's "io" table and the methods of its file handles: Lua 5.1's io
// over the global file system, without standard files or processes, plus
// listfiles, exists and createpath.
struct lua_State;

// Creates the metatable "TFileHandle" with the methods and registers "io",
// whose functions keep the current input and output in that metatable.
// Leaves the "io" table on the stack.
void RegisterLuaIoLib(lua_State* L);
