/*
 * Defines the frame's variables with their starting values: both passes on, sky after the opaque
 * scene, depth display off.
 */
#include "GFX/Scene/gfxFrameVars.h"

namespace GFX {

TOK::LuaInt g_varRenderWater("gfx.RenderWater", nullptr, 1);
TOK::LuaInt g_varRenderTerrain("gfx.RenderTerrain", nullptr, 1);
// 50 halves each side: a 1920 x 1080 back buffer gives 960 x 540.
TOK::LuaInt g_varReflectionRenderTargetSize("gfx.ReflectionRenderTargetSize", nullptr, 50);
TOK::LuaInt g_varRefractionRenderTargetSize("gfx.RefractionRenderTargetSize", nullptr, 50);
TOK::LuaFloat g_varWaterClipPlaneOffset("gfx.WaterClipPlaneOffset", nullptr, 0.0f);
TOK::LuaInt g_varSkyboxZRange("gfx.SkyboxZRange", nullptr, 1);
TOK::LuaInt g_varDisableSkySprites("gfx.DisableSkySprites", nullptr, 0);
TOK::LuaInt g_varShowDepthBuffer("gfx.ShowDepthBuffer", nullptr, 0);

} // namespace GFX
