/*
 * Defines the script-visible settings the grass code reads; all start at 0 except the density, at
 * 100, and with both slot counts at 0 the pool starts empty and AcquireSlot cannot grow it.
 */
#include "GFX/Terrain/trGrassVars.h"

namespace GFX {

TOK::LuaInt g_varRenderGrass("gfx.RenderGrass", nullptr, 0);
TOK::LuaInt g_varGrassFadeRangeMin("gfx.GrassFadeRangeMin", nullptr, 0);
TOK::LuaInt g_varGrassFadeRangeMax("gfx.GrassFadeRangeMax", nullptr, 0);
TOK::LuaInt g_varGrassDeviation("gfx.GrassDeviation", nullptr, 0);
TOK::LuaInt g_varGrassDensity("gfx.GrassDensity", nullptr, 100);
TOK::LuaInt g_varSinglePassGrass("gfx.SinglePassGrass", nullptr, 0);
TOK::LuaInt g_varDefaultGrassSlots("gfx.DefaultGrassSlots", nullptr, 0);
TOK::LuaInt g_varMaxGrassSlots("gfx.MaxGrassSlots", nullptr, 0);
TOK::LuaInt g_varGrassVertexBufferSize("gfx.GrassVertexBufferSize", nullptr, 0);
TOK::LuaInt g_varGrassIndexBufferSize("gfx.GrassIndexBufferSize", nullptr, 0);

} // namespace GFX
