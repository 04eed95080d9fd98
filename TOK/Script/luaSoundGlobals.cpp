/*
 * Turns script calls into calls on the engine's sound system. Named sounds and type records are
 * asked of the system itself; sample lengths, channel volumes, stops and the master volume go
 * through its library object. The system is fetched anew in each call and never kept, so each
 * function handles its absence on its own. Arguments are read before the system is touched, and a
 * failed read ends the call early.
 */
#include "TOK/Script/luaSoundGlobals.h"

#include "BAS/Sound/snd.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "lua.h"

using BAS::GetSoundSystem;

namespace {

int PlaySound(lua_State* L)
{
    BAS::StringKey name;
    if (!ReadLuaArgumentsOrReport(L, name)) return 0;
    // The starting -1 is what the script gets when there is no system to fill the channel in.
    int32_t iChannel = -1;
    if (BAS::CSoundSystem* pSystem = GetSoundSystem()) pSystem->PlaySound(name, 0, iChannel, -1, -1);
    return PushLuaInt(L, iChannel);
}

// Shared by PlaySample, which hands the channel to the script, and TestSound, which drops it. The
// channel is the last argument here but the third in the system's PlaySound.
int32_t PlaySampleOnce(const char* szFile, BAS::StringKey type)
{
    int32_t iChannel = -1;
    if (BAS::CSoundSystem* pSystem = GetSoundSystem()) pSystem->PlaySample(szFile, type, 0, -1, -1, iChannel);
    return iChannel;
}

int PlaySample(lua_State* L)
{
    const char* szFile = nullptr;
    BAS::StringKey type;
    if (!ReadLuaArgumentsOrReport(L, szFile, type)) return 0;
    return PushLuaInt(L, PlaySampleOnce(szFile, type));
}

// A wrong argument gives the script no value at all, while a missing sound system gives 0.
int GetSampleLenght(lua_State* L)
{
    const char* szFile = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szFile)) return 0;
    BAS::CSoundSystem* pSystem = GetSoundSystem();
    return PushLuaInt(L, pSystem ? pSystem->GetLib()->GetLengthMs(szFile) : 0);
}

int GetVoiceTypeVolume(lua_State* L)
{
    BAS::SoundType record;
    BAS::CSoundSystem* pSystem = GetSoundSystem();
    // The order of the tests matters: record is read only after GetTypeRecord has reported
    // success.
    return PushLuaInt(L, pSystem && pSystem->GetTypeRecord("Voiceover", record) ? record.iVolume : 0);
}

// A wrong argument is reported and touches no channel.
int SetVolume(lua_State* L)
{
    int iChannel = 0, iVolume = 0;
    if (!ReadLuaArgumentsOrReport(L, iChannel, iVolume)) return 0;
    if (BAS::CSoundSystem* pSystem = GetSoundSystem()) pSystem->GetLib()->SetVolume(iChannel, iVolume);
    return 0;
}

int StopChannel(lua_State* L)
{
    int iChannel = 0;
    // Without this return a failed read would go on with iChannel still at 0 and stop that
    // channel.
    if (!ReadLuaArgumentsOrReport(L, iChannel)) return 0;
    if (BAS::CSoundSystem* pSystem = GetSoundSystem()) pSystem->GetLib()->Stop(iChannel);
    return 0;
}

int IsSoundValid(lua_State* L)
{
    BAS::StringKey name;
    // Unlike the play functions, a failed read still answers false, so the script gets a boolean
    // in every case.
    if (!ReadLuaArgumentsOrReport(L, name)) return PushLuaBool(L, false);
    BAS::CSoundSystem* pSystem = GetSoundSystem();
    return PushLuaBool(L, pSystem && pSystem->IsSoundValid(name));
}

// Plays a sample once as music, for trying a file out.
int TestSound(lua_State* L)
{
    const char* szFile = nullptr;
    if (ReadLuaArgumentsOrReport(L, szFile)) PlaySampleOnce(szFile, "Music");
    return 0;
}

int IsSoundLooping(lua_State* L)
{
    BAS::StringKey name;
    if (!ReadLuaArgumentsOrReport(L, name)) return PushLuaBool(L, false);
    BAS::CSoundSystem* pSystem = GetSoundSystem();
    // An empty name answers false without asking the system.
    return PushLuaBool(L, pSystem && !name.IsEmpty() && pSystem->IsSoundLooping(name));
}

// The description is read again; the master volume stays what it was.
int ReloadSounds(lua_State*)
{
    BAS::CSoundSystem* pSystem = GetSoundSystem();
    if (!pSystem) return 0;
    // The volume must be read before the reload and set after it. pSystem is used on both sides,
    // so this relies on the reload keeping the same system object.
    const int32_t iMaster = pSystem->GetLib()->GetMasterVolume();
    BAS::ReloadSounds();
    pSystem->GetLib()->SetMasterVolume(iMaster);
    return 0;
}

} // namespace

const luaL_Reg g_LuaSoundGlobals[] = {
    {"PlaySound", PlaySound},
    {"PlaySample", PlaySample},
    {"GetSampleLenght", GetSampleLenght},
    {"GetVoiceTypeVolume", GetVoiceTypeVolume},
    {"SetVolume", SetVolume},
    {"StopChannel", StopChannel},
    {"IsSoundValid", IsSoundValid},
    {nullptr, nullptr},
};

const luaL_Reg g_LuaSoundGameFunctions[] = {
    {"TestSound", TestSound},
    {"IsSoundLooping", IsSoundLooping},
    {"ReloadSounds", ReloadSounds},
    {nullptr, nullptr},
};
