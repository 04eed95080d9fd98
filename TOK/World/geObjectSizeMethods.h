#pragma once
// The object methods for steps, sizes and scale, for the method table
// g_CObjectFuncs, and the step queries of entities by name for the table
// "game".
struct lua_State;

namespace TOK::SizeMethods {

int GetScale(lua_State* L);
int SetScale(lua_State* L);
int GetWorldScale(lua_State* L);
int GetHeight(lua_State* L);
int GetRadius(lua_State* L);
int GetBSphere(lua_State* L);
int GetBBox(lua_State* L);
int GetMaxRadius(lua_State* L);
int GetStepLength(lua_State* L);
int GetStepVectorWithAngle(lua_State* L);
int GetStepVector(lua_State* L);

// game.HasState, game.StepLength, game.StepVector: the entity's own
// values, neither scaled nor turned.
int HasStateEnt(lua_State* L);
int StepLengthEnt(lua_State* L);
int StepVectorEnt(lua_State* L);

} // namespace TOK::SizeMethods
