#pragma once
// The engine variables of the water pass: its quality, whether it runs,
// and the bump animation's length, frame count and file names.
#include "TOK/Script/luaVar.h"

namespace GFX {

// Added to 4 for the reflective pass with refraction.
extern TOK::LuaInt g_varWaterQuality;
// Milliseconds of one bump cycle.
extern TOK::LuaInt g_varWaterAnimDuration;
// Held to 1 .. 70 where it is read.
extern TOK::LuaInt g_varWaterAnimFrames;
// Frame i is this followed by i in two digits and ".dds".
extern TOK::LuaStr g_varWaterFilename;

} // namespace GFX
