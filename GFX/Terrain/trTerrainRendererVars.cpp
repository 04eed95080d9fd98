/*
 * Defines the script variables that steer the terrain passes; of the integer switches, only the
 * splat layers and the baked pass start at 1.
 */
#include "GFX/Terrain/trTerrainRendererVars.h"

namespace GFX {

TOK::LuaInt g_varTerrainLayerShadowing("gfx.TerrainLayerShadowing", nullptr, 0);
TOK::LuaInt g_varTerrainTexture("gfx.TerrainTexture", nullptr, 0);
TOK::LuaInt g_varRenderTerrainSplats("gfx.RenderTerrainSplats", nullptr, 1);
TOK::LuaInt g_varRenderTerrainBaked("gfx.RenderTerrainBaked", nullptr, 1);
TOK::LuaInt g_varUseBakedTerrain("gfx.UseBakedTerrain", nullptr, 0);
// With gfx.DistanceModifier at 100, the blend starts at 200 metres and ends at 250.
TOK::LuaFloat g_varBakedBlendStart("gfx.BakedBlendStart", nullptr, 200.0f);
TOK::LuaFloat g_varBakedBlendEnd("gfx.BakedBlendEnd", nullptr, 250.0f);
TOK::LuaInt g_varTerrainCloudsShadow("gfx.TerrainCloudsShadow", nullptr, 0);
TOK::LuaInt g_varTerrainDebugDraw("gfx.TerrainDebugDraw", nullptr, 0);
TOK::LuaInt g_varTerrainIsoRender("gfx.TerrainIsoRender", nullptr, 0);
TOK::LuaInt g_varSortPatches("gfx.SortPatches", nullptr, 0);

} // namespace GFX
