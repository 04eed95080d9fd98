/*
 * Publishes the option functions to Lua as fields of one global table, so scripts call them as
 * options.Init() or options.Save(). The name array is only data, and RegisterOptionsLib hands it
 * to Lua once per state.
 */
#include "TOK/App/appOptionsLib.h"

#include "TOK/App/appDisplayModes.h"
#include "TOK/App/appOptions.h"
#include "TOK/App/appVolumes.h"
#include "lauxlib.h"
#include "lua.h"

namespace TOK {
namespace {

// Lua walks this array until it meets a null name, so the {nullptr, nullptr} pair must stay last.
// The string is what scripts call, so changing it breaks them.
constexpr luaL_Reg kOptionsFunctions[] = {
    {"SetSoundVolume", LuaSetSoundVolume},
    {"SetVoiceVolume", LuaSetVoiceVolume},
    {"SetMusicVolume", LuaSetMusicVolume},
    {"GetSoundVolume", LuaGetSoundVolume},
    {"GetVoiceVolume", LuaGetVoiceVolume},
    {"GetMusicVolume", LuaGetMusicVolume},
    {"GetMaxVolume", LuaGetMaxVolume},
    {"Init", LuaInitOptions},
    {"GetResolutions", LuaGetResolutions},
    {"GetCurResolutionAndRefresh", LuaGetCurResolutionAndRefresh},
    {"GetDetails", LuaGetDetails},
    {"GetCurDetailsIdx", LuaGetCurDetailsIdx},
    {"IsFullScreen", LuaIsFullScreen},
    {"RestoreVideoMode", LuaRestoreVideoMode},
    {"ChangeVideoMode", LuaChangeVideoMode},
    {"VideoModeChangeStatus", LuaVideoModeChangeStatus},
    {"SetDetails", LuaSetDetails},
    {"Save", LuaSaveOptions},
    {"GetConfigKey", LuaGetConfigKey},
    {"CheckResourceFailureStatus", LuaCheckResourceFailureStatus},
    {"ClearResourceFailureStatus", LuaClearResourceFailureStatus},
    {nullptr, nullptr},
};

} // namespace

void RegisterOptionsLib(lua_State* L)
{
    luaI_openlib(L, "options", kOptionsFunctions, 0);
    // luaI_openlib leaves the library table on the stack; popping it keeps the caller's stack
    // level unchanged.
    lua_pop(L, 1);
}

} // namespace TOK
