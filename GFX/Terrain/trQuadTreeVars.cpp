/*
 * Defines the script variables that steer the terrain's coarse blocks, culling and debug drawing,
 * each under its gfx name with its starting value.
 */
#include "GFX/Terrain/trQuadTreeVars.h"

namespace GFX {

TOK::LuaInt g_varBuildTerrainLOD("gfx.BuildTerrainLOD", nullptr, 0);
TOK::LuaInt g_varUseTerrainLOD("gfx.UseTerrainLOD", nullptr, 0);
// The one variable here that does not start at zero.
TOK::LuaFloat g_varDistanceModifier("gfx.DistanceModifier", nullptr, 100.0f);
// Entry i belongs to blocks of 2 << i patches a side, so entry 2 is for size 8.
TOK::LuaInt g_varUseLOD[4] = {{"gfx.UseLOD2", nullptr, 0},
                              {"gfx.UseLOD4", nullptr, 0},
                              {"gfx.UseLOD8", nullptr, 0},
                              {"gfx.UseLOD16", nullptr, 0}};
// Kept in the same order as g_varUseLOD, so one index picks a size's switch and its distance.
TOK::LuaFloat g_varLODDistance[4] = {{"gfx.LOD2Distance", nullptr, 0.0f},
                                     {"gfx.LOD4Distance", nullptr, 0.0f},
                                     {"gfx.LOD8Distance", nullptr, 0.0f},
                                     {"gfx.LOD16Distance", nullptr, 0.0f}};
TOK::LuaFloat g_varLODToleranceTerrain("gfx.LODToleranceTerrain", nullptr, 0.0f);
TOK::LuaInt g_varTerrainAABB("gfx.TerrainAABB", nullptr, 0);
TOK::LuaInt g_varCullReflection("gfx.CullReflection", nullptr, 0);
TOK::LuaInt g_varMaxVisHeight("gfx.MaxVisHeight", nullptr, 0);
TOK::LuaInt g_varTerrainUseSmartBlur("gfx.TerrainUseSmartBlur", nullptr, 0);
TOK::LuaInt g_varDrawTerrainGrid("gfx.DrawTerrainGrid", nullptr, 0);

} // namespace GFX
