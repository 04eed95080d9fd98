#pragma once
// The main script state: created once at start-up with its own memory pool
// and libraries, closed at shutdown. Every engine part that talks to scripts
// uses g_LuaState.
#include <span>

#include "lua.h"

// Null until start-up stores OpenLua's result, and again after DoneLua.
extern lua_State* g_LuaState;

// Creates the state in a pool of [Engine] LuaMemory megabytes of g_Config
// and opens its libraries in order. A size outside 1..1024 throws
// BAS::ExCritical.
lua_State* OpenLua();
// Closes g_LuaState and gives its pool back.
void DoneLua();
// The panic handler: logs the error and a back-trace; the core then ends
// the process with status 1.
int LuaPanic(lua_State* L);

struct LuaLibraryOpener {
    const char* szName;
    lua_CFunction pfnOpen;
};
// The libraries OpenLua opens, in opening order.
std::span<const LuaLibraryOpener> GetLuaLibraryOpeners();
