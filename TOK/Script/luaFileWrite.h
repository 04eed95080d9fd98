#pragma once
// Writing numbers and strings to a script's file.
struct lua_State;
struct LuaFileHandle;

// Writes the values at the stack indexes iFirst..iLast, each at the
// position, growing the file first when it ends before the value does. A
// value the file layer refuses is skipped with the position kept. Pushes
// true, or the failure results with the last error. Answers the count.
int WriteLuaFileValues(lua_State* L, LuaFileHandle& handle, int iFirst, int iLast);
