/*
 * Defines integer script variables that start at 0 and have no change callback, so a new value
 * takes effect when a reader next looks.
 */
#include "GFX/Device/reEngineVars.h"

namespace GFX {

TOK::LuaInt g_varAntialiasing("gfx.Antialiasing", nullptr, 0);
TOK::LuaInt g_varAnisotropy("gfx.Anisotropy", nullptr, 0);
TOK::LuaInt g_varEvictManagedAtReset("gfx.EvictManagedAtReset", nullptr, 0);
TOK::LuaInt g_varEvictManagedAtCreate("gfx.EvictManagedAtCreate", nullptr, 0);
TOK::LuaInt g_varRenderSingleTriangle("gfx.RenderSingleTriangle", nullptr, 0);
TOK::LuaInt g_varPrintRT("gfx.PrintRT", nullptr, 0);

} // namespace GFX
