#pragma once
// Sounds from scripts through the one sound system: playing named sounds and
// bare samples, channel volumes and stops, and what is defined. Without a
// sound system nothing plays, channels answer -1 and questions 0 or false.
#include "lauxlib.h"

// The globals: PlaySound, PlaySample, GetSampleLenght, GetVoiceTypeVolume,
// SetVolume, StopChannel, IsSoundValid.
extern const luaL_Reg g_LuaSoundGlobals[];
// game: TestSound, IsSoundLooping, ReloadSounds.
extern const luaL_Reg g_LuaSoundGameFunctions[];
