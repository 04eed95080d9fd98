// Registration of the realm functions of "game" and those that read and
// change the realm itself. None raises a script error: failures are reported
// and answered as their table gives; without a current realm the message is
// "pRealm != 0".
#include "TOK/Script/luaRealmFuncs.h"

#include "TOK/App/appGameSession.h"
#include "TOK/App/appGameState.h"
#include "TOK/Path/pfDestlockFree.h"
#include "TOK/Path/pfNearbyTile.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaRealmPaths.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaTerrainFuncs.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geRealmsBrowser.h"
#include "lauxlib.h"

namespace TOK {

namespace {

constexpr const char* kInvalidFolder = "--invalid_folder";

const RealmInfo* CurrentRealmInfo() { return g_pGameState ? g_pGameState->GetRealmInfo() : nullptr; }

int GetWorld(lua_State* L) { return PushLuaString(L, g_pGameState ? g_pGameState->GetWorld().c_str() : ""); }

int GetRealm(lua_State* L)
{
    const RealmInfo* pInfo = CurrentRealmInfo();
    return PushLuaString(L, pInfo ? pInfo->m_name.c_str() : "");
}

int GetRealmDescription(lua_State* L)
{
    const RealmInfo* pInfo = CurrentRealmInfo();
    return PushLuaString(L, pInfo ? pInfo->m_strDescription.c_str() : "");
}

int GetDefaultRealm(lua_State* L)
{
    const char* szPath = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szPath)) return 0;
    RealmInfo info;
    if (!LoadDefaultRealmInfo(szPath, info)) return 0;
    PushLuaString(L, info.m_name.c_str());
    PushLuaString(L, info.m_strFolder.c_str());
    PushLuaString(L, info.m_strDescription.c_str());
    return 3;
}

int GetRealmFolder(lua_State* L)
{
    Realm* pRealm = RealmOrReport(L);
    return PushLuaString(L, pRealm ? pRealm->m_strFolder.c_str() : kInvalidFolder);
}

int SetRealmFolder(lua_State* L)
{
    const char* szFolder = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szFolder)) return 0;
    Realm* pRealm = RealmOrReport(L);
    if (!pRealm) return PushLuaString(L, kInvalidFolder);
    pRealm->m_strFolder = szFolder;
    return 0;
}

int SuspendPassEdits(lua_State* L)
{
    if (Realm* pRealm = RealmOrReport(L)) pRealm->m_bPassEditsSuspended = true;
    return 0;
}

int ResumePassEdits(lua_State* L)
{
    BAS::Box* pBox = nullptr;
    if (lua_gettop(L) == 1 && !ReadLuaArgumentsOrReport(L, pBox)) return 0;
    Realm* pRealm = RealmOrReport(L);
    if (!pRealm) return 0;
    ReapplySurfacesInArea(pRealm, pBox ? *pBox : pRealm->GetBox());
    return 0;
}

int IsPassEditSuspended(lua_State* L)
{
    Realm* pRealm = RealmOrReport(L);
    return pRealm ? PushLuaBool(L, pRealm->m_bPassEditsSuspended) : 0;
}

bool IsPointForm(lua_State* L) { return lua_type(L, 2) == LUA_TNUMBER; }

int CanDestlock(lua_State* L)
{
    BAS::Point* pPoint = nullptr;
    if (IsPointForm(L)) {
        int iRadius = 0;
        if (!ReadLuaArgumentsOrReport(L, pPoint, iRadius)) return PushLuaBool(L, false);
        Realm* pRealm = RealmOrReport(L);
        return PushLuaBool(L, pRealm && IsDestlockFree(pRealm->m_pMap.get(), *pPoint, iRadius));
    }
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject, pPoint)) return PushLuaBool(L, false);
    return PushLuaBool(L, CanObjectDestlockAt(pObject, *pPoint));
}

int GetPassablePointNearby(lua_State* L)
{
    BAS::Point* pPoint = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pPoint)) return 0;
    Realm* pRealm = RealmOrReport(L);
    if (!pRealm || !pRealm->m_pTerrain || !pRealm->GetPathfindSettings()) return 0;
    return PushLuaPoint(L, TileToWorld(FindPassableTileNearby(WorldToTile(*pPoint), *pRealm->m_pTerrain,
                                                              *pRealm->GetPathfindSettings(), 0)));
}

int GetDestlockablePointNearby(lua_State* L)
{
    BAS::Point* pPoint = nullptr;
    bool bPassable = false;
    if (IsPointForm(L)) {
        int iRadius = 0;
        if (!ReadLuaArgumentsOrReport(L, pPoint, iRadius, bPassable)) return 0;
        Realm* pRealm = RealmOrReport(L);
        if (!pRealm) return 0;
        return PushLuaPoint(L, TileToWorld(FindDestlockableTileNearby(WorldToTile(*pPoint), *pRealm, iRadius,
                                                                      bPassable, 0)));
    }
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject, pPoint, bPassable)) return 0;
    if (!RealmOrReport(L)) return 0;
    const StaticClassInfo* pInfo = pObject->GetStaticClassInfo();
    return PushLuaPoint(L, TileToWorld(FindObjectDestlockableTileNearby(WorldToTile(*pPoint), pObject, bPassable,
                                                                        pInfo ? pInfo->pfclass : -1)));
}

int GetRealmBox(lua_State* L)
{
    Realm* pRealm = RealmOrReport(L);
    return pRealm ? PushLuaBox(L, pRealm->GetBox()) : 0;
}

constexpr luaL_Reg kRealmFunctions[] = {
    {"GetWorld", GetWorld},
    {"GetRealm", GetRealm},
    {"GetDefaultRealm", GetDefaultRealm},
    {"GetRealmFolder", GetRealmFolder},
    {"SetRealmFolder", SetRealmFolder},
    {"SuspendPassEdits", SuspendPassEdits},
    {"ResumePassEdits", ResumePassEdits},
    {"IsPassEditSuspended", IsPassEditSuspended},
    {"AddPathTrace", RealmScript::AddPathTrace},
    {"GetPathDistance", RealmScript::GetPathDistance},
    {"GetMultiPathDistances", RealmScript::GetMultiPathDistances},
    {"CanDestlock", CanDestlock},
    {"GetPassablePointNearby", GetPassablePointNearby},
    {"GetDestlockablePointNearby", GetDestlockablePointNearby},
    {"GetRealmBox", GetRealmBox},
    {"GetRealmDescription", GetRealmDescription},
    {nullptr, nullptr},
};

static_assert(sizeof(kRealmFunctions) / sizeof(kRealmFunctions[0]) == 17, "sixteen realm functions");

} // namespace

void RegisterRealmFunctions(lua_State* L)
{
    luaI_openlib(L, "game", kRealmFunctions, 0);
    lua_pop(L, 1);
}

} // namespace TOK
