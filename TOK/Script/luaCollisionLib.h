#pragma once
// The movement collision globals "Collide", "CollideRealPosContainer",
// "CloneRealPosContainer" and "GetTeleportPoint", over the obstacles that
// the objects of the current realm's map give near the move.
struct lua_State;

namespace TOK {

void RegisterCollisionScriptFunctions(lua_State* L);

} // namespace TOK
