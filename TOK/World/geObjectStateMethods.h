#pragma once
// The object methods for states, animation timing and the entity, for the
// method table g_CObjectFuncs.
struct lua_State;

namespace TOK::StateMethods {

int SetState(lua_State* L);
int GetState(lua_State* L);
int SetStaticFrame(lua_State* L);
int HasState(lua_State* L);
int GetNumStates(lua_State* L);
int EnumValidStates(lua_State* L);
int GetStateName(lua_State* L);
int AnimDuration(lua_State* L);
int TimeFromAnimStart(lua_State* L);
int TimeToAnimEnd(lua_State* L);
int TimeToActionMoment(lua_State* L);
int TimeOfActionMoment(lua_State* L);
int HasEntity(lua_State* L);
int ChangeEntity(lua_State* L);
int GetBornTime(lua_State* L);
int GetAnimSpeedModifier(lua_State* L);
int SetAnimSpeedModifier(lua_State* L);
int GetBlendTime(lua_State* L);
int SetBlendTime(lua_State* L);

} // namespace TOK::StateMethods
