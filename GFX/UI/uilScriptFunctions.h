#pragma once
// The script table "UIL": scripts set the drawing state and queue the
// interface's commands through it. Its arguments come from mods.
struct lua_State;

namespace GFX::UIL {

// Opens the table "UIL" and registers the renderer "RenderUIL" in layer -1.
void RegisterUilScriptFunctions(lua_State* L);

} // namespace GFX::UIL
