/*
 * Defines the integer variables the header declares, each built from its script name and a number;
 * the vertex buffer code reads two of them at upload time.
 */
#include "GFX/UI/uilVars.h"

namespace GFX::UIL {

TOK::LuaInt g_varUiTextureWidth("gfx.uiTextureWidth", nullptr, 2048);
TOK::LuaInt g_varUiTextureHeight("gfx.uiTextureHeight", nullptr, 1024);
TOK::LuaInt g_varUiTextCacheWidth("gfx.uiTextCacheWidth", nullptr, 1024);
TOK::LuaInt g_varUilNumVertices("gfx.UIL_NumVertices", nullptr, 1024);
TOK::LuaInt g_varUilDoGrow("gfx.UIL_DoGrow", nullptr, 1);
TOK::LuaInt g_varUiTriggerSave("gfx.uiTriggerSave", nullptr, 0);
TOK::LuaInt g_varDisableUILayer("gfx.DisableUILayer", nullptr, 0);

} // namespace GFX::UIL
