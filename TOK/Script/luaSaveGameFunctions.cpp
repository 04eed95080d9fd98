/*
 * Turns script calls into save and load requests, so no call here saves or loads by itself.
 * QuickSave and QuickLoad share g_QuickSavePath, and a path given to either one serves both from
 * then on.
 */
#include "TOK/Script/luaSaveGameFunctions.h"

#include "TOK/App/appPendingRequests.h"
#include "TOK/App/appSaveGamePack.h"
#include "TOK/App/appSaveNames.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"

std::string g_QuickSavePath = "AppData/savegame.save";

namespace {

// With exactly one argument it becomes the quick-save path; false when it
// is no string (reported).
bool TakeQuickSavePath(lua_State* L)
{
    // Any other argument count, two or more included, keeps the stored path and is not reported.
    if (lua_gettop(L) != 1) return true;
    const char* szPath = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szPath)) return false;
    g_QuickSavePath = szPath;
    return true;
}

int QuickSave(lua_State* L)
{
    if (TakeQuickSavePath(L)) TOK::RequestSaveGame(g_QuickSavePath);
    return 0;
}

int QuickLoad(lua_State* L)
{
    if (TakeQuickSavePath(L)) TOK::RequestLoadGame(g_QuickSavePath);
    return 0;
}

// The numbered name is made at once and answered, so the script knows the path before the save is
// served. An empty folder stands for AppData/; an argument that cannot be read answers nothing.
int SaveGame(lua_State* L)
{
    const char* szFolder = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szFolder)) return 0;
    const std::string strPath = MakeNumberedSaveName(*szFolder ? szFolder : "AppData/");
    TOK::RequestSaveGame(strPath);
    lua_pushstring(L, strPath.c_str());
    return 1;
}

int LoadGame(lua_State* L)
{
    const char* szPath = nullptr;
    if (ReadLuaArgumentsOrReport(L, szPath)) TOK::RequestLoadGame(szPath);
    return 0;
}

int IsGameLoading(lua_State* L)
{
    return PushLuaBool(L, TOK::g_requests.bLoading);
}

} // namespace

const luaL_Reg g_LuaSaveGameFunctions[] = {
    {"QuickSave", QuickSave},
    {"QuickLoad", QuickLoad},
    {"SaveGame", SaveGame},
    {"LoadGame", LoadGame},
    {"IsGameLoading", IsGameLoading},
    {"OpenAndMountSaveFile", LuaOpenAndMountSaveFile},
    {"UnmountSaveFile", LuaUnmountSaveFile},
    {nullptr, nullptr},
};
