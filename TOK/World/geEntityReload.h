#pragma once
// The developer reload: "ReloadEntity", "ReloadEntityComponent" and
// "ReloadTexture" release what the renderer built from a changed file under
// "appdata/", so the file is read again when next needed. Entity records
// keep their content; only the render data of their states goes.
struct lua_State;

namespace TOK {

// Enters the three functions into the global table.
void RegisterReloadScriptFunctions(lua_State* L);

} // namespace TOK
