#pragma once
// The object methods for sounds, for the method table g_CObjectFuncs.
struct lua_State;

namespace TOK::SoundMethods {

int PlaySound(lua_State* L);
int StopSound(lua_State* L);
int PlayingSound(lua_State* L);
int SetSoundLoopPoints(lua_State* L);
int GetSoundLoopPoints(lua_State* L);

} // namespace TOK::SoundMethods
