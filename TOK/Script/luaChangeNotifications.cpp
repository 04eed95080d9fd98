#include "TOK/Script/luaChangeNotifications.h"

#include "BAS/Core/crString.h"
#include "TOK/App/appConsoleQueue.h"
#include "TOK/App/appRepeatedError.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaVar.h"
#include "lua.h"

namespace TOK {

namespace {

// The watcher's quiet time; it reads this variable on every poll.
LuaInt s_varFSChangeNotifyTimeMs("const.FSChangeNotifyTimeMs", nullptr, 2000);
const bool s_bQuietTimeRead =
    (BAS::SetFSChangeNotifyTimeReader([] { return s_varFSChangeNotifyTimeMs.Get(); }), true);

// The log itself changes while the game runs, so a broken handler fails again and again.
RepeatedErrorReport s_handlerErrors(ReportError);

const char* ChangeName(int32_t iKind)
{
    switch (iKind) {
    case BAS::fckAdded: return "Created";
    case BAS::fckModified: return "Modified";
    case BAS::fckRemoved: return "Deleted";
    default: return "Unknown";
    }
}

} // namespace

void CLuaChangeNotificationsMonitor::OnFilesChanged(const std::vector<BAS::FsChange>& changes)
{
    lua_State* L = g_LuaState;
    if (!L)
        return;
    LuaStackRestore restore(L);
    lua_getglobal(L, "FileSystemChanged");
    lua_createtable(L, static_cast<int>(changes.size()), 0);
    int iIndex = 0;
    for (const BAS::FsChange& change : changes) {
        lua_createtable(L, 0, 2);
        lua_pushstring(L, change.strPath.c_str());
        lua_setfield(L, -2, "filename");
        lua_pushstring(L, ChangeName(change.iKind));
        lua_setfield(L, -2, "change");
        lua_rawseti(L, -2, ++iIndex);
    }
    if (lua_pcall(L, 1, 0, 0) != 0) {
        // An error value that is no text is named by its type.
        const char* szError = lua_isstring(L, -1) ? lua_tostring(L, -1) : lua_typename(L, lua_type(L, -1));
        s_handlerErrors.Failed(BAS::FormatString("Error while calling LUA function: %s\n%s", "FileSystemChanged", szError));
    } else {
        s_handlerErrors.Succeeded();
    }
}

} // namespace TOK
