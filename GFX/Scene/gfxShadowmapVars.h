#pragma once
// The tuning of the sun's shadow map: its fitting reads some every frame,
// its set-up the others each time it checks its targets.
#include "TOK/Script/luaVar.h"

namespace GFX {

// Metres: ground farther from the eye casts no shadow; the light view is
// centred 0.3 of it ahead of the eye.
extern TOK::LuaFloat g_varShadowRange;
// The direction the fitted trapezoid's corner bisector is turned onto.
extern TOK::LuaFloat g_varShadowSnx;
extern TOK::LuaFloat g_varShadowSny;
// Debug markers of the fit.
extern TOK::LuaInt g_varShowShadowmap;

// Texels on a side; 0 makes no map.
extern TOK::LuaInt g_varShadowmapSize;
// Only the projected id buffer is blurred; the set-up clears it for the others.
extern TOK::LuaInt g_varShadowmapBlur;
// Prefer a depth texture or a float map; the set-up clears it when none is had.
extern TOK::LuaInt g_varShadowmapDepth;
extern TOK::LuaInt g_varForceFPSMap;
extern TOK::LuaInt g_varShadowAllowATI;
extern TOK::LuaInt g_varShadowFromTerrain;
extern TOK::LuaInt g_varShadowNoTerrain;
extern TOK::LuaInt g_varShadowFromTransparent;
extern TOK::LuaInt g_varShowFrustum;
// Read by the terrain and water shader variants.
extern TOK::LuaInt g_varShadowOnTerrain;
extern TOK::LuaInt g_varShadowOnWater;

} // namespace GFX
