/*
 * Answers scripts' questions about worlds and realms and passes on their wishes to change them.
 * ListWorlds and ListRealms read the file system and the shared realm list and return arrays built
 * by PushLuaStringArray. StartRealm and ChangeWorld check their arguments, report a bad one and
 * otherwise hand on a request, while Quit sets the flag that IsQuitInProcess reads back.
 */
#include "TOK/Script/luaWorldFunctions.h"

#include "BAS/Files/fsGlobal.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGameState.h"
#include "TOK/App/appPendingRequests.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geRealmsBrowser.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaDownloadGlobals.h"
#include "TOK/Script/luaValuePushers.h"
#include "lua.h"

namespace {

int ListWorlds(lua_State* L)
{
    std::vector<std::string> worlds;
    // Without the folder the script gets an empty table, not nil. An entry is listed only if it
    // holds a realms.xml of its own.
    if (BAS::FSExists("Missions")) {
        for (BAS::RCPtr<BAS::FS::IEnum> pEnum = BAS::FSFindFirst("Missions"); pEnum->IsValid(); pEnum->Next()) {
            if ((pEnum->GetAttributes() & 1) && BAS::FSExists((std::string(pEnum->GetPath()) + "/realms.xml").c_str()))
                worlds.push_back(pEnum->GetName());
        }
    }
    PushLuaStringArray(L, worlds);
    return 1;
}

void ReloadRealmList(const std::string& strPath)
{
    // An empty path stops after this reset, leaving no realms and index 0.
    GetRealmList().clear();
    GetDefaultRealmIndex() = 0;
    if (!strPath.empty())
        RealmsBrowser::Load(strPath, GetRealmList(), GetDefaultRealmIndex());
}

int ListRealms(lua_State* L)
{
    // A string names a world whose realms take over the shared list for the moment: "Foo" reads
    // Missions/Foo/realms.xml. Any other argument, or none, lists what is loaded already.
    const bool bWorld = lua_type(L, 1) == LUA_TSTRING;
    if (bWorld)
        ReloadRealmList(std::string("Missions/") + lua_tostring(L, 1) + "/realms.xml");
    // The names are copied out because the reload below empties the list they come from.
    std::vector<std::string> names;
    for (const RealmInfo& info : GetRealmList())
        names.emplace_back(info.m_name.c_str());
    if (bWorld) {
        const std::string strWorld = g_pGameState ? g_pGameState->GetWorld() : std::string();
        // No slash is added here, so GetWorld has to answer a folder that ends in one, the form
        // ChangeWorld requests.
        ReloadRealmList(strWorld.empty() ? std::string() : strWorld + "realms.xml");
    }
    PushLuaStringArray(L, names);
    return 1;
}

int StartRealm(lua_State* L)
{
    BAS::StringKey name;
    LuaReadResult args = LuaArgumentReader(L, name);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    if (!FindRealm(name)) {
        ReportLuaError(L, "StartRealm called with invalid realm name");
        return 0;
    }
    TOK::RequestSwitchRealm(name);
    return 0;
}

int GetRealmFilesName(lua_State* L)
{
    TOK::Realm* pRealm = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr;
    // lua_pushstring copies the text, so a temporary string that lasts to the end of the statement
    // is enough.
    lua_pushstring(L, pRealm ? TOK::FindRealmFilesName(*pRealm).c_str() : "realm");
    return 1;
}

int ChangeWorld(lua_State* L)
{
    const char* szWorld = nullptr;
    const char* szRealm = "";
    // With a single argument the realm stays the empty string and is passed on that way.
    LuaReadResult args =
        lua_gettop(L) == 1 ? LuaArgumentReader(L, szWorld) : LuaArgumentReader(L, szWorld, szRealm);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    const std::string strWorld = szWorld;
    // An empty world skips the file check and is requested with two empty strings.
    if (strWorld.empty()) {
        TOK::RequestChangeWorld("", "");
        return 0;
    }
    // Missions/A and Missions/A/ both become Missions/A/, so the file test and the request see one
    // spelling.
    const std::string strFolder = strWorld.back() == '/' ? strWorld : strWorld + '/';
    if (!BAS::FSExists((strFolder + "realms.xml").c_str())) {
        ReportLuaError(L, "ChangeWorld - can't find world named " + strWorld);
        return 0;
    }
    TOK::RequestChangeWorld(strFolder, szRealm);
    return 0;
}

int IsChangingWorld(lua_State* L)
{
    return PushLuaBool(L, TOK::g_requests.bChangingWorld);
}

int InitRenderEngine(lua_State*)
{
    TOK::InitRenderEngineFromScript();
    return 0;
}

int Quit(lua_State*)
{
    g_bQuit = true;
    return 0;
}

int IsQuitInProcess(lua_State* L)
{
    return PushLuaBool(L, g_bQuit);
}

} // namespace

const luaL_Reg g_LuaWorldFunctions[] = {
    {"ListWorlds", ListWorlds},
    {"ListRealms", ListRealms},
    {"StartRealm", StartRealm},
    {"GetRealmFilesName", GetRealmFilesName},
    {"InitRenderEngine", InitRenderEngine},
    {"ChangeWorld", ChangeWorld},
    {"IsChangingWorld", IsChangingWorld},
    {"quit", Quit},
    {"IsQuitInProcess", IsQuitInProcess},
    {"DownloadBegin", LuaDownloadBegin},
    {"DownloadStatus", LuaDownloadStatus},
    {"DownloadEnd", LuaDownloadEnd},
    {"ReportBugBegin", LuaReportBugBegin},
    {"ReportBugStatus", LuaReportBugStatus},
    {"ReportBugEnd", LuaReportBugEnd},
    {nullptr, nullptr},
};

void PushLuaStringArray(lua_State* L, const std::vector<std::string>& texts)
{
    lua_newtable(L);
    int i = 0;
    for (const std::string& strText : texts) {
        lua_pushstring(L, strText.c_str());
        // Keys start at 1. lua_rawseti pops the text, which leaves the table on top for the next
        // round.
        lua_rawseti(L, -2, ++i);
    }
}

void PushLuaCStringArray(lua_State* L, const std::vector<const char*>& texts)
{
    lua_newtable(L);
    int i = 0;
    for (const char* szText : texts) {
        // A null text still uses up its number: a, null, b fills keys 1 and 3, so scripts cannot
        // rely on the length operator.
        if (szText)
            lua_pushstring(L, szText);
        else
            lua_pushnil(L);
        lua_rawseti(L, -2, ++i);
    }
}
