#pragma once
// The script table "editor": Enter, Leave and Reload, then the further
// tables RegisterEditorTables adds to it. Every function does nothing while
// there is no editor.
struct lua_State;
struct luaL_Reg;

namespace EDIT {

const luaL_Reg* GetEditorLibFunctions();
// Also sets const.TOK_EDITOR to 1, so scripts know the editor is built in.
void RegisterEditorTables(lua_State* L);

} // namespace EDIT
