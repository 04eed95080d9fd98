/*
 * Binds object queries to Lua. Each function builds a CLuaQuery from its arguments, sets the flags
 * that choose between a list, a count and a best match, runs it and pushes what the run left in
 * it. The flags must be set between BuildLuaQuery and the run. FilterObjects works on a list from
 * the script, while the others go through RunOverSessionRealm.
 */
#include "TOK/World/geObjectQueryLib.h"

#include <vector>

#include "TOK/App/appGameSession.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaValueReaders.h"
#include "TOK/World/geObjectQuery.h"
#include "lauxlib.h"

namespace TOK {
namespace {

// Without a session the query stays as built, so callers still push a well-formed answer from it.
void RunOverSessionRealm(CLuaQuery& query)
{
    if (g_pGameSession) RunLuaQuery(g_pGameSession->GetRealmMap(false), g_pGameSession->GetRealmMap(true), query);
}

int PushNoBest(lua_State* L)
{
    lua_pushboolean(L, 0);
    lua_pushinteger(L, 0);
    lua_pushinteger(L, 0);
    return 3;
}

// Three values on either path, so a script can unpack them before testing the first, which is
// false when nothing matched.
int PushBest(lua_State* L, const CLuaQuery& query)
{
    if (!query.m_pBest) return PushNoBest(L);
    PushLuaGameObject(L, query.m_pBest);
    lua_pushinteger(L, query.m_bestValue);
    lua_pushinteger(L, query.m_accepted);
    return 3;
}

int GetObjects(lua_State* L)
{
    CLuaQuery query;
    if (BuildLuaQuery(query, L)) {
        query.m_hasEval = false;
        RunOverSessionRealm(query);
    }
    NewLuaObjList(L, query.m_results);
    return 1;
}

int FilterObjects(lua_State* L)
{
    std::vector<GameObject*> objects;
    const std::string strError = ReadLuaObjListArg(L, 2, objects);
    if (!strError.empty()) {
        ReportLuaError(L, strError);
        return 0;
    }
    CLuaQuery query;
    if (!BuildLuaQuery(query, L)) {
        // A query that cannot be built hands back the caller's own list, not a copy; success
        // returns a new one.
        lua_pushvalue(L, 2);
        return 1;
    }
    query.m_hasEval = false;
    FilterLuaQueryList(query, objects);
    NewLuaObjList(L, query.m_results);
    return 1;
}

int CountObjects(lua_State* L)
{
    CLuaQuery query;
    if (!BuildLuaQuery(query, L)) return 0;
    query.m_hasEval = false;
    query.m_countOnly = true;
    RunOverSessionRealm(query);
    lua_pushinteger(L, query.m_count);
    return 1;
}

int FindMinObject(lua_State* L)
{
    CLuaQuery query;
    if (!BuildLuaQuery(query, L)) return PushNoBest(L);
    // m_hasEval is left as BuildLuaQuery set it, unlike in the other functions here.
    query.m_countOnly = true;
    RunOverSessionRealm(query);
    return PushBest(L, query);
}

int FindNearest(lua_State* L)
{
    CLuaQuery query;
    if (!BuildLuaQuery(query, L)) return PushNoBest(L);
    BAS::Point* pPoint = nullptr;
    const std::string strError = ReadLuaPoint(L, 2, pPoint);
    if (!strError.empty()) {
        ReportLuaError(L, strError);
        return PushNoBest(L);
    }
    query.m_rankByDistance = true;
    query.m_nearestTo = *pPoint;
    query.m_hasEval = true;
    query.m_countOnly = true;
    RunOverSessionRealm(query);
    return PushBest(L, query);
}

const luaL_Reg kQueryFunctions[] = {
    {"GetObjects", GetObjects},
    {"FilterObjects", FilterObjects},
    {"CountObjects", CountObjects},
    {"FindMinObject", FindMinObject},
    {"FindNearest", FindNearest},
    {nullptr, nullptr},
};

} // namespace

void RegisterObjectQueryFunctions(lua_State* L)
{
    luaL_register(L, "game", kQueryFunctions);
    lua_pop(L, 1);
}

} // namespace TOK
