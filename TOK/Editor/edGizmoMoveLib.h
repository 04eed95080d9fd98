#pragma once
// The move gizmo's functions of the script table "editor": its axes, moves
// of the selection by an offset or onto the terrain, and local or world
// axes. Each acts only while the move gizmo is the current brush.
struct luaL_Reg;

namespace EDIT {

const luaL_Reg* GetGizmoMoveLibFunctions();

} // namespace EDIT
