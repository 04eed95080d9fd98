#pragma once
// The three volumes of the options screen as percentages: music, voice-over
// and every other sound type together. A type's current volume is its base
// volume scaled by the percentage. Without a sound system setters do nothing
// and getters answer 0.
#include <cstdint>

#include "BAS/Core/crStringKey.h"

struct lua_State;

namespace BAS {
class IIni;
}

namespace TOK {

inline constexpr int32_t kMaxVolumePercent = 100;

void SetTypeVolume(BAS::StringKey type, int32_t iPercent);
int32_t GetTypeVolume(BAS::StringKey type);
// Every type but music and voice-over.
void SetEffectsVolume(int32_t iPercent);
// The loudest of those types.
int32_t GetEffectsVolume();

// [Listener] SoundVolume, MusicVolume and VoiceVolume, each only when the
// store has it.
void ApplyListenerVolumes(BAS::IIni& ini);
// The three percentages into [Listener]; nothing without a sound system.
void StoreListenerVolumes(BAS::IIni& ini);

// Script functions of the table "options".
int LuaSetSoundVolume(lua_State* L);
int LuaSetVoiceVolume(lua_State* L);
int LuaSetMusicVolume(lua_State* L);
int LuaGetSoundVolume(lua_State* L);
int LuaGetVoiceVolume(lua_State* L);
int LuaGetMusicVolume(lua_State* L);
int LuaGetMaxVolume(lua_State* L);

} // namespace TOK
