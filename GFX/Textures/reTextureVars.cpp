/*
 * Defines the texture set's variable, empty by default.
 */
#include "GFX/Textures/reTextureVars.h"

namespace GFX {

TOK::LuaStr g_varTextureSet("gfx.TextureSet", nullptr, "");

} // namespace GFX
