/*
 * Converts between the percentages of the options and the sound system's own volumes, with a
 * type's default volume as 100 percent. The ini and script functions all end in SetTypeVolume and
 * GetTypeVolume, directly or through the effects pair, which loops over the type names. No volume
 * is kept here: the sound system holds the current values, and each getter works its percentage
 * out anew.
 */
#include "TOK/App/appVolumes.h"

#include <algorithm>

#include "BAS/Data/dtIni.h"
#include "BAS/Sound/snd.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"

namespace TOK {
namespace {

const BAS::StringKey g_skMusic("Music");
const BAS::StringKey g_skVoiceover("Voiceover");

constexpr const char* kListener = "Listener";
constexpr const char* kSoundVolume = "SoundVolume";
constexpr const char* kMusicVolume = "MusicVolume";
constexpr const char* kVoiceVolume = "VoiceVolume";

// The base volume of a known type with one above 0.
bool GetTypeBase(BAS::StringKey type, BAS::SoundType& record)
{
    // A base of 0 is refused because GetTypeVolume divides by it. Both functions therefore treat
    // such a type like an unknown one.
    BAS::CSoundSystem* pSystem = BAS::GetSoundSystem();
    return pSystem && pSystem->GetTypeRecord(type, record) && record.iDefaultVolume > 0;
}

// Defined by exclusion, so a newly added sound type follows the effects volume without a change
// here.
bool IsEffectsType(BAS::StringKey type)
{
    return type != g_skMusic && type != g_skVoiceover;
}

// The setter is a template argument, so each script function stays a plain function of the
// lua_State. When the argument cannot be read the setter is not called; either way the script gets
// no result.
template <void (*Set)(int32_t)>
int SetFromScript(lua_State* L)
{
    int iPercent = 0;
    if (ReadLuaArgumentsOrReport(L, iPercent))
        Set(iPercent);
    return 0;
}

void SetMusicVolume(int32_t iPercent) { SetTypeVolume(g_skMusic, iPercent); }
void SetVoiceVolume(int32_t iPercent) { SetTypeVolume(g_skVoiceover, iPercent); }

} // namespace

void SetTypeVolume(BAS::StringKey type, int32_t iPercent)
{
    BAS::SoundType record;
    if (!GetTypeBase(type, record))
        return;
    const int32_t iClamped = std::clamp(iPercent, 0, kMaxVolumePercent);
    // Adding 50 rounds to the nearest: 33 percent of a base of 80 is (2640 + 50) / 100 = 26.
    // GetTypeVolume turns that back into (2600 + 40) / 80 = 33.
    BAS::GetSoundSystem()->SetTypeVolume(type, (iClamped * record.iDefaultVolume + 50) / 100);
}

int32_t GetTypeVolume(BAS::StringKey type)
{
    BAS::SoundType record;
    if (!GetTypeBase(type, record))
        return 0;
    const int32_t iBase = record.iDefaultVolume;
    // A volume above the base reads as 100. With a small base the steps are coarse: for a base of
    // 10, 33 percent is stored as 3 and reads back as 30.
    return (std::clamp(record.iVolume, 0, iBase) * 100 + iBase / 2) / iBase;
}

void SetEffectsVolume(int32_t iPercent)
{
    for (const BAS::StringKey& type : BAS::GetSoundTypeNames()) {
        if (IsEffectsType(type))
            SetTypeVolume(type, iPercent);
    }
}

int32_t GetEffectsVolume()
{
    int32_t iLoudest = 0;
    for (const BAS::StringKey& type : BAS::GetSoundTypeNames()) {
        if (IsEffectsType(type))
            iLoudest = std::max(iLoudest, GetTypeVolume(type));
    }
    return iLoudest;
}

void ApplyListenerVolumes(BAS::IIni& ini)
{
    // Without this test a missing key would replace the current volume with whatever GetInt
    // answers for it.
    if (ini.HasKey(kListener, kSoundVolume))
        SetEffectsVolume(ini.GetInt(kListener, kSoundVolume));
    if (ini.HasKey(kListener, kMusicVolume))
        SetTypeVolume(g_skMusic, ini.GetInt(kListener, kMusicVolume));
    if (ini.HasKey(kListener, kVoiceVolume))
        SetTypeVolume(g_skVoiceover, ini.GetInt(kListener, kVoiceVolume));
}

void StoreListenerVolumes(BAS::IIni& ini)
{
    // Without a sound system the getters answer 0, and storing that would mute everything the next
    // time the volumes are applied.
    if (!BAS::GetSoundSystem())
        return;
    ini.SetInt(kListener, kSoundVolume, GetEffectsVolume());
    ini.SetInt(kListener, kMusicVolume, GetTypeVolume(g_skMusic));
    ini.SetInt(kListener, kVoiceVolume, GetTypeVolume(g_skVoiceover));
}

int LuaSetSoundVolume(lua_State* L) { return SetFromScript<SetEffectsVolume>(L); }
int LuaSetVoiceVolume(lua_State* L) { return SetFromScript<SetVoiceVolume>(L); }
int LuaSetMusicVolume(lua_State* L) { return SetFromScript<SetMusicVolume>(L); }
int LuaGetSoundVolume(lua_State* L) { return PushLuaInt(L, GetEffectsVolume()); }
int LuaGetVoiceVolume(lua_State* L) { return PushLuaInt(L, GetTypeVolume(g_skVoiceover)); }
int LuaGetMusicVolume(lua_State* L) { return PushLuaInt(L, GetTypeVolume(g_skMusic)); }
int LuaGetMaxVolume(lua_State* L) { return PushLuaInt(L, kMaxVolumePercent); }

} // namespace TOK
