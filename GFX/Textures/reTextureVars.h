#pragma once
// The texture registry's engine variable: the texture set, whose folder under
// "Textures/" names are resolved in after their own place and whose atlases
// hold the packed textures.
#include "TOK/Script/luaVar.h"

namespace GFX {

extern TOK::LuaStr g_varTextureSet;

} // namespace GFX
