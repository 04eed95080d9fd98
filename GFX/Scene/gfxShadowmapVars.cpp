#include "GFX/Scene/gfxShadowmapVars.h"

namespace GFX {

TOK::LuaFloat g_varShadowRange("gfx.ShadowRange", nullptr, 120.0f);
TOK::LuaFloat g_varShadowSnx("gfx.snx", nullptr, 1.0f);
TOK::LuaFloat g_varShadowSny("gfx.sny", nullptr, 1.0f);
TOK::LuaInt g_varShowShadowmap("gfx.ShowShadowmap", nullptr, 0);

} // namespace GFX
