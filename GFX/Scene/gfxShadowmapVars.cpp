/*
 * Defines the script variables that tune the shadow map and gives them their starting values; with
 * the size at 0, no map is made until it is set.
 */
#include "GFX/Scene/gfxShadowmapVars.h"

namespace GFX {

TOK::LuaFloat g_varShadowRange("gfx.ShadowRange", nullptr, 120.0f);
// Equal parts of 1 and 1 point along the diagonal, 45 degrees from either axis.
TOK::LuaFloat g_varShadowSnx("gfx.snx", nullptr, 1.0f);
TOK::LuaFloat g_varShadowSny("gfx.sny", nullptr, 1.0f);
TOK::LuaInt g_varShowShadowmap("gfx.ShowShadowmap", nullptr, 0);

TOK::LuaInt g_varShadowmapSize("gfx.ShadowmapSize", nullptr, 0);
TOK::LuaInt g_varShadowmapBlur("gfx.ShadowmapBlur", nullptr, 0);
TOK::LuaInt g_varShadowmapDepth("gfx.ShadowmapDepth", nullptr, 0);
// Matters only while gfx.ShadowmapDepth is nonzero.
TOK::LuaInt g_varForceFPSMap("gfx.ForceFPSMap", nullptr, 0);
TOK::LuaInt g_varShadowAllowATI("gfx.Shadow_AllowATI", nullptr, 0);
TOK::LuaInt g_varShadowFromTerrain("gfx.ShadowFromTerrain", nullptr, 0);
TOK::LuaInt g_varShadowNoTerrain("gfx.Shadow_NoTerrain", nullptr, 0);
TOK::LuaInt g_varShadowFromTransparent("gfx.ShadowFromTransparent", nullptr, 0);
TOK::LuaInt g_varShowFrustum("gfx.ShowFrustum", nullptr, 0);
TOK::LuaInt g_varShadowOnTerrain("gfx.ShadowOnTerrain", nullptr, 0);
TOK::LuaInt g_varShadowOnWater("gfx.ShadowOnWater", nullptr, 0);

} // namespace GFX
