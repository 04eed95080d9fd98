/*
 * Each function has the signature of a lua_CFunction: arguments arrive on the stack of L, and the
 * returned int is the number of results Lua takes from its top.
 */
#pragma once
// The object methods that move, turn and measure objects, for the method
// table g_CObjectFuncs.
struct lua_State;

namespace TOK::PlacementMethods {

int IsNowMovingOrRotating(lua_State* L);
int GetPos(lua_State* L);
// Stored and drawn positions can differ: FindNearestObject measures from m_ptPos,
// IsObjInsideCylinder from GetVisualPosNow().
int GetVisualPos(lua_State* L);
int GetVisualPos2D(lua_State* L);
int SetPos(lua_State* L);
// GameObject::GetAngle counts sixtieths of a degree: IsObjInsideCylinder divides it by 60 before
// converting to radians, so 5400 gives 90 degrees.
int GetAngle(lua_State* L);
int GetVisualAngle(lua_State* L);
int SetAngle(lua_State* L);
int GetAnglePrecise(lua_State* L);
int GetVisualAnglePrecise(lua_State* L);
int SetAnglePrecise(lua_State* L);
int GetAxis(lua_State* L);
int GetVisualAxis(lua_State* L);
int SetAxis(lua_State* L);
int SetOrientation(lua_State* L);
int GetOrientation(lua_State* L);
int Face(lua_State* L);
int Rotate(lua_State* L);
int GetFaceDir(lua_State* L);
int TimeToPosInterpolationEnd(lua_State* L);
int TimeToAngleInterpolationEnd(lua_State* L);
int TimeToAxisInterpolationEnd(lua_State* L);
int GetDestlock(lua_State* L);
int destination(lua_State* L);
int GotoFastForward(lua_State* L);
int AngleToObject(lua_State* L);
int AngleToPoint(lua_State* L);
int VectorTo2D(lua_State* L);
int VectorTo(lua_State* L);
int GetVelocityVector(lua_State* L);
int GetDist2D(lua_State* L);
int GetVisualDist2D(lua_State* L);
int GetDist(lua_State* L);
int GetVisualDist(lua_State* L);
int GetMirrored(lua_State* L);
int SetMirrored(lua_State* L);

} // namespace TOK::PlacementMethods
