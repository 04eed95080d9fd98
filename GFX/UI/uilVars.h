#pragma once
// The interface layer's engine variables. The texture sizes are read when
// the layer starts and on a device restore, so they hold for its life.
#include "TOK/Script/luaVar.h"

namespace GFX::UIL {

extern TOK::LuaInt g_varUiTextureWidth;
extern TOK::LuaInt g_varUiTextureHeight;
extern TOK::LuaInt g_varUiTextCacheWidth;
// The smallest capacity of the vertex buffer, and whether it may grow once made.
extern TOK::LuaInt g_varUilNumVertices;
extern TOK::LuaInt g_varUilDoGrow;
// Registered for scripts; the layer does not read them.
extern TOK::LuaInt g_varUiTriggerSave;
extern TOK::LuaInt g_varDisableUILayer;

} // namespace GFX::UIL
