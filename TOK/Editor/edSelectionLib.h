#pragma once
// The selection functions of the script table "editor": reading, adding to
// and clearing the selection, the undoable change, clear and delete, the
// selection brush's class filter and its lock.
struct luaL_Reg;

namespace EDIT {

const luaL_Reg* GetSelectionLibFunctions();

} // namespace EDIT
