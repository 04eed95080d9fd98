/*
 * Gives the scene renderer's script variables their script names and starting values. The g_
 * variables are shared through the header and read at the moment of use, so a new value acts from
 * the next read on. The s_ ones at the end have internal linkage and cannot be reached by symbol
 * from elsewhere.
 */
#include "GFX/Scene/gfxSceneVars.h"

namespace GFX {

TOK::LuaInt g_varObjectCull("gfx.ObjectCull", nullptr, 0);
TOK::LuaInt g_varObjectBlending("gfx.ObjectBlending", nullptr, 0);
TOK::LuaInt g_varZPass("gfx.ZPass", nullptr, 0);
TOK::LuaInt g_varMapRenderObjects("gfx.MapRenderObjects", nullptr, 0);
TOK::LuaInt g_varShowSmallObjects("gfx.ShowSmallObjects", nullptr, 1);
TOK::LuaInt g_varMapObjects("gfx.MapObjects", nullptr, 1);
// The name starts with const., so a search for the gfx. prefix misses it.
TOK::LuaInt g_varSmallObjFadeMax("const.SmallObjFadeMax", nullptr, 90);
TOK::LuaInt g_varObjectBillboards("gfx.ObjectBillboards", nullptr, 0);

TOK::LuaInt g_varTreeWind("gfx.TreeWind", nullptr, 1);
TOK::LuaInt g_varGrassWind("gfx.GrassWind", nullptr, 1);
// Both rates start at 0, at which the wind's phase does not advance.
TOK::LuaInt g_varTreeWindPeriod("gfx.TreeWindPeriod", nullptr, 0);
TOK::LuaInt g_varGrassWindPeriod("gfx.GrassWindPeriod", nullptr, 0);
TOK::LuaInt g_varWindGameTime("gfx.WindGameTime", nullptr, 0);

// 100 leaves the level-of-detail factor as it is; 50 halves it.
TOK::LuaFloat g_varFadeDistanceModifier("gfx.FadeDistanceModifier", nullptr, 100.0f);
TOK::LuaInt g_varEnablePostprocess("gfx.EnablePostprocess", nullptr, 0);
TOK::LuaStr g_varPostprocess("gfx.Postprocess", nullptr, "");
TOK::LuaInt g_varWireframe("gfx.Wireframe", nullptr, 0);

TOK::LuaInt g_varHeightFog("gfx.HeightFog", nullptr, 0);
TOK::LuaInt g_varHeightFogThreshold("gfx.HeightFogThreshold", nullptr, 0);
TOK::LuaInt g_varUseObjectLOD("gfx.UseObjectLOD", nullptr, 0);
TOK::LuaInt g_varLODToleranceObjects("gfx.LODToleranceObjects", nullptr, 0);
TOK::LuaInt g_varObjectLODCapMin("gfx.ObjectLODCapMin", nullptr, 0);
TOK::LuaInt g_varObjectLODCapMax("gfx.ObjectLODCapMax", nullptr, 0);

TOK::LuaInt g_varNewTerrainShadow("gfx.NewTerrainShadow", nullptr, 0);
// The sense is negative: 0 keeps the shadow fit's inner columns and extra rays, another value
// drops them.
TOK::LuaInt g_varNoAdditionalShadowPrecision("gfx.NoAdditionalShadowPrecision", nullptr, 0);

TOK::LuaInt g_varShowBlockPass("gfx.ShowBlockPass", nullptr, 0);
TOK::LuaInt g_varShowCollisionVolumes("gfx.ShowCollisionVolumes", nullptr, 0);
TOK::LuaInt g_varRenderBSpheres("gfx.RenderBSpheres", nullptr, 0);
TOK::LuaInt g_varRenderOBBs("gfx.RenderOBBs", nullptr, 0);

namespace {

// Scripts and ini files set these; the renderer does not read them.
TOK::LuaInt s_varRenderStatistics("gfx.RenderStatistics", nullptr, 0);
TOK::LuaInt s_varCountPointLights("gfx.CountPointLights", nullptr, 0);
TOK::LuaInt s_varShowSpots("gfx.ShowSpots", nullptr, 0);
TOK::LuaInt s_varShowDebugInfo("gfx.ShowDebugInfo", nullptr, 0);

} // namespace

} // namespace GFX
