#pragma once
// Reading a script's file by the formats of read: counts, "*l", "*n", "*a".
struct lua_State;
struct LuaFileHandle;

// Reads by the formats at the stack indexes iFirst..iLast (a line when
// there are none) and pushes one value per format, up to and including
// the first that fails, which gives nil. Answers the count pushed.
int ReadLuaFileFormats(lua_State* L, LuaFileHandle& handle, int iFirst, int iLast);

// Pushes the next line without its terminator and answers true, or pushes
// nil at the end of the file and answers false.
bool ReadLuaFileLine(lua_State* L, LuaFileHandle& handle);
