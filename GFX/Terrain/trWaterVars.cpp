/*
 * Defines the water pass's script variables; the default 65 frames over 1300 ms give each frame 20
 * ms.
 */
#include "GFX/Terrain/trWaterVars.h"

namespace GFX {

TOK::LuaInt g_varWaterQuality("gfx.WaterQuality", nullptr, 1);
TOK::LuaInt g_varWaterAnimDuration("gfx.WaterAnimDuration", nullptr, 1300);
TOK::LuaInt g_varWaterAnimFrames("gfx.WaterAnimFrames", nullptr, 65);
TOK::LuaStr g_varWaterFilename("gfx.WaterFilename", nullptr, "Textures/Water/Waves/water_00");

} // namespace GFX
