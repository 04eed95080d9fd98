// A bad call of the writers answers nothing, of the readers (and, as
// scripts expect, of SetSoundLoopPoints) the empty string.
#include "TOK/World/geObjectSoundMethods.h"

#include "TOK/Script/luaReadOrReport.h"
#include "TOK/World/geGameObject.h"
#include "lua.h"

namespace TOK::SoundMethods {

namespace {

int PushEmptyText(lua_State* L)
{
    // Lua makes its own copy of the text, so nothing here has to outlive the call.
    lua_pushstring(L, "");
    return 1;
}

} // namespace

// Three arguments give the start time; any other count goes to the shorter reader and starts the
// sound at the object's present time. Both forms mark the sound explicit, so GetSoundPlayback
// reports its start unchanged instead of moving it to the current loop.
int PlaySound(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::StringKey sound;
    int iStart = 0;
    if (lua_gettop(L) == 3) {
        if (ReadLuaArgumentsOrReport(L, pObject, sound, iStart)) pObject->SetSoundStateAt(sound, iStart, true);
    } else if (ReadLuaArgumentsOrReport(L, pObject, sound)) {
        pObject->SetSoundStateNow(sound, true);
    }
    return 0;
}

int StopSound(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (ReadLuaArgumentsOrReport(L, pObject)) pObject->ClearSoundState();
    return 0;
}

int PlayingSound(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject)) return PushEmptyText(L);
    BAS::StringKey sound;
    int32_t tStart = 0;
    // Reads the sound as it was set and drops the start time. An object with no sound state
    // answers the silence key's text, not the empty string of a bad call.
    pObject->GetSound(sound, tStart);
    lua_pushstring(L, sound.c_str());
    return 1;
}

int SetSoundLoopPoints(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iStart = 0, iEnd = 0;
    if (!ReadLuaArgumentsOrReport(L, pObject, iStart, iEnd)) return PushEmptyText(L);
    pObject->SetSoundLoopPoints(iStart, iEnd);
    return 0;
}

// A good call answers two numbers, a bad one a single empty string, so scripts can tell them apart
// by the type of the first value.
int GetSoundLoopPoints(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject)) return PushEmptyText(L);
    int32_t iStart = -1, iEnd = -1;
    pObject->GetSoundLoopPoints(iStart, iEnd);
    lua_pushinteger(L, iStart);
    lua_pushinteger(L, iEnd);
    return 2;
}

} // namespace TOK::SoundMethods
