#pragma once
// The frame's own switches beside the scene variables: water and terrain
// passes, the water targets' sizes, the sky's place in the scene and the
// debug displays of the frame.
#include "TOK/Script/luaVar.h"

namespace GFX {

extern TOK::LuaInt g_varRenderWater;
extern TOK::LuaInt g_varRenderTerrain;
// Percentages of the back buffer's width and height.
extern TOK::LuaInt g_varReflectionRenderTargetSize;
extern TOK::LuaInt g_varRefractionRenderTargetSize;
// Metres the reflection's clip plane is lowered below the mirror.
extern TOK::LuaFloat g_varWaterClipPlaneOffset;
// 1: the sky is drawn after the opaque scene, 0: before it.
extern TOK::LuaInt g_varSkyboxZRange;
extern TOK::LuaInt g_varDisableSkySprites;
extern TOK::LuaInt g_varShowDepthBuffer;

// A switch variable is on when it is not 0.
inline bool IsOn(const TOK::LuaInt& var) { return var.Get() != 0; }

} // namespace GFX
