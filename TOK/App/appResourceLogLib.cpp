/*
 * Offers the resource log to Lua scripts in the table "game". Each function reads its arguments,
 * forwards them to the log or the graph drawing, and pushes the results in a fixed order. When the
 * arguments do not fit or there is no log, it leaves the log alone and returns no values.
 */
#include "TOK/App/appResourceLogLib.h"

#include "TOK/App/appResourceLog.h"
#include "TOK/App/appResourceLogGraph.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/World/geGameObject.h"
#include "lauxlib.h"

namespace {

// Reads the arguments into the outs; false, reported, when they do not fit
// or there is no log.
template <typename... Outs>
bool ReadLogArguments(lua_State* L, Outs&... outs)
{
    // The arguments are read first, so a wrong call is reported even while there is no log.
    return ReadLuaArgumentsOrReport(L, outs...) && g_pResourceLog != nullptr;
}

int ResourceLogAdd(lua_State* L)
{
    TOK::GameObject* pObject = nullptr;
    int iTime = 0, iResource = 0, iAmount = 0;
    if (ReadLogArguments(L, pObject, iTime, iResource, iAmount))
        g_pResourceLog->Add(pObject->GetHandle(), iTime, iResource, iAmount);
    return 0;
}

int ResourceLogTrim(lua_State* L)
{
    int iTime = 0;
    if (ReadLogArguments(L, iTime))
        g_pResourceLog->Trim(iTime);
    return 0;
}

int ResourceLogGet(lua_State* L)
{
    TOK::GameObject* pObject = nullptr;
    int iSince = 0, iResource = 0;
    if (!ReadLogArguments(L, pObject, iSince, iResource))
        return 0;
    int32_t iProduction = 0, iConsumption = 0;
    g_pResourceLog->Get(pObject->GetHandle(), iSince, iResource, iProduction, iConsumption);
    // Production is the first result and consumption, 0 or negative, the second. The returned
    // number tells Lua how many values to take: 1 for this push plus what the last push returns.
    PushLuaInt(L, iProduction);
    return 1 + PushLuaInt(L, iConsumption);
}

int ResourceLogAddGlobal(lua_State* L)
{
    int iTime = 0, iResource = 0, iAmount = 0;
    if (ReadLogArguments(L, iTime, iResource, iAmount))
        g_pResourceLog->AddGlobal(iTime, iResource, iAmount);
    return 0;
}

int ResourceLogGetAbsolute(lua_State* L)
{
    int iTime = 0, iResource = 0;
    if (!ReadLogArguments(L, iTime, iResource))
        return 0;
    int32_t iAmount = 0, iProduction = 0, iConsumption = 0;
    g_pResourceLog->GetAbsolute(iTime, iResource, iAmount, iProduction, iConsumption);
    // The script receives amount, production and consumption in this order; the 2 below counts the
    // first two pushes.
    PushLuaInt(L, iAmount);
    PushLuaInt(L, iProduction);
    return 2 + PushLuaInt(L, iConsumption);
}

int ResourceLogDrawGraph(lua_State* L)
{
    int iResource = 0, iTime = 0, iLeft = 0, iTop = 0, iRight = 0, iBottom = 0;
    if (!ReadLogArguments(L, iResource, iTime, iLeft, iTop, iRight, iBottom))
        return 0;
    // The script gets the value at the graph's top edge, for example to label it.
    return PushLuaInt(L, TOK::DrawResourceLogGraph(*g_pResourceLog, iResource, iTime, iLeft, iTop, iRight, iBottom));
}

// The pair of null pointers ends the list for luaI_openlib.
const luaL_Reg kResourceLogFunctions[] = {
    {"__ResourceLogAdd", ResourceLogAdd},
    {"__ResourceLogTrim", ResourceLogTrim},
    {"__ResourceLogGet", ResourceLogGet},
    {"__ResourceLogAddGlobal", ResourceLogAddGlobal},
    {"__ResourceLogGetAbsolute", ResourceLogGetAbsolute},
    {"__ResourceLogDrawGraph", ResourceLogDrawGraph},
    {nullptr, nullptr},
};

} // namespace

void OpenResourceLogFunctions(lua_State* L)
{
    // This leaves the library table on the Lua stack; the pop restores the stack to what the
    // caller had.
    luaI_openlib(L, "game", kResourceLogFunctions, 0);
    lua_pop(L, 1);
}
