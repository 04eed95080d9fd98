#pragma once
// The undo functions of the script table "editor".
struct luaL_Reg;

namespace EDIT {

const luaL_Reg* GetUndoLibFunctions();

} // namespace EDIT
