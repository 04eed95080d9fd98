#pragma once
// The texts that locate a script error: the prefix of an engine function's
// report and the dumps of the script stack.
#include <string>
#include <string_view>

struct lua_State;

// "file:line: " of the calling script when it has a line, then
// "function 'name' - " for the running engine function ("?" when the core
// knows no name for it), then the message.
std::string FormatLuaError(lua_State* L, std::string_view message);

// One console line "source(line)" per stack level from iFirstLevel out,
// engine functions shown as "C function caller"; also logged to "Debug".
void DumpLuaStack(lua_State* L, int iFirstLevel);
// The same lines, each ended by "\n", as one text; nothing is printed.
std::string FormatLuaStack(lua_State* L, int iFirstLevel);
// DumpLuaStack framed by console error lines. A call made while one is
// printing returns at once.
void PrintLuaBacktrace(lua_State* L, int iFirstLevel);
