#pragma once
// AttachSound, IsSoundAttached, IsAttachedSoundPlaying, StopAttachedSound,
// PlayAttachedSound and ShowListener: the listener's attached sounds from
// scripts. Before the game's set-up makes the listener they change nothing
// and the queries answer false.
#include "lauxlib.h"

extern const luaL_Reg g_LuaAttachedSoundFunctions[];
