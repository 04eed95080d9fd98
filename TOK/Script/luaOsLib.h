#pragma once
// The engine's "os" table: Lua 5.1's names, with files removed and renamed
// through the global file system, times as 32-bit numbers and os.clock in
// whole seconds (as milliseconds) of a steady clock since the start.
#include <cstdint>

struct lua_State;

// Registers "os" and pops it.
void RegisterLuaOsLib(lua_State* L);

// The clock os.clock reads: a millisecond tick and the tick it counts
// from. Tests set their own; the reset restores the steady clock since
// the process started.
using LuaTickSource = uint32_t (*)();
void SetLuaOsClock(LuaTickSource pfnTick, uint32_t uStartTick);
void ResetLuaOsClock();
