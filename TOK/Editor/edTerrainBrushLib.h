#pragma once
// The terrain brushes' functions of the script table "editor": cycling the
// painted terrain types and turning and scaling the current pattern.
struct luaL_Reg;

namespace EDIT {

const luaL_Reg* GetTerrainTypeLibFunctions();
const luaL_Reg* GetBrushPatternLibFunctions();

} // namespace EDIT
