#pragma once
// The tuning of the sun's shadow map that its fitting reads every frame.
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

} // namespace GFX
