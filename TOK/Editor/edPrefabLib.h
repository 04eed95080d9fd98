#pragma once
// The prefab functions of the script table "editor": storing the marked
// rectangle to a file, loading a file into the editor's holder, clearing it
// and asking about it. Applying a prefab is another table's.
struct luaL_Reg;

namespace EDIT {

const luaL_Reg* GetPrefabLibFunctions();

} // namespace EDIT
