#pragma once
// The render core's engine variables that the device, the buffers and the
// statistics read.
#include "TOK/Script/luaVar.h"

namespace GFX {

// Multisampling of the back buffer at creation: 0 none, 1 quality 0, 2 the best quality.
extern TOK::LuaInt g_varAntialiasing;
// Maximum anisotropy of stages 0 to 3: 1 gives 2, 2 the device's maximum, else 1.
extern TOK::LuaInt g_varAnisotropy;
extern TOK::LuaInt g_varEvictManagedAtReset;
extern TOK::LuaInt g_varEvictManagedAtCreate;
// Every draw draws one primitive, and every clear clears the colour too.
extern TOK::LuaInt g_varRenderSingleTriangle;
// The statistics text lists the render targets too.
extern TOK::LuaInt g_varPrintRT;

} // namespace GFX
