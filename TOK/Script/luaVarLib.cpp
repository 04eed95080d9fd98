// Scripts and the console reach engine variables by name. Every failure is
// reported with a back-trace and the call returns nothing; a value that does
// not convert leaves the variable as it was.
#include "TOK/Script/luaVarLib.h"

#include <cstring>

#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaVar.h"
#include "lauxlib.h"
#include "lua.h"

namespace {

// The variable named by the one string argument, or null after a report.
TOK::LuaVar* ReadVarArgument(lua_State* L, const char* szInvalidVarId)
{
    const char* szName = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szName)) return nullptr;
    TOK::LuaVar* pVar = TOK::FindVar(szName);
    if (!pVar) ReportLuaError(L, szInvalidVarId);
    return pVar;
}

int SetVar(lua_State* L)
{
    if (lua_gettop(L) != 2) {
        ReportLuaError(L, "SetVar(VarID, Value): Invalid number of arguments (2 expected)");
        return 0;
    }
    TOK::LuaVar* pVar = lua_type(L, 1) == LUA_TSTRING ? TOK::FindVar(lua_tostring(L, 1)) : nullptr;
    if (!pVar) {
        ReportLuaError(L, "SetVar(VarID, Value): Invalid VarID");
        return 0;
    }
    if (!pVar->SetFromLua(L, 2)) {
        ReportLuaError(L, "SetVar(VarID, Value): Invalid Value");
        return 0;
    }
    lua_pushboolean(L, 1);
    return 1;
}

int GetVar(lua_State* L)
{
    TOK::LuaVar* pVar = ReadVarArgument(L, "GetVar(VarID): Invalid VarID");
    if (!pVar) return 0;
    pVar->PushToLua(L);
    lua_pushstring(L, pVar->TypeName());
    return 2;
}

int TouchVar(lua_State* L)
{
    if (TOK::LuaVar* pVar = ReadVarArgument(L, "TouchVar(VarID): Invalid VarID")) pVar->Touch();
    return 0;
}

// Keys are the names without the prefix; an empty prefix lists full names.
int EnumVars(lua_State* L)
{
    const char* szPrefix = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szPrefix)) return 0;
    const size_t uPrefixLength = std::strlen(szPrefix);
    lua_newtable(L);
    for (TOK::LuaVar* pVar : TOK::FindVarsWithPrefix(szPrefix)) {
        lua_pushstring(L, pVar->GetName() + uPrefixLength);
        pVar->PushToLua(L);
        lua_rawset(L, -3);
    }
    return 1;
}

const luaL_Reg kVarFunctions[] = {
    {"SetVar", SetVar},
    {"GetVar", GetVar},
    {"TouchVar", TouchVar},
    {"EnumVars", EnumVars},
    {nullptr, nullptr},
};

} // namespace

void RegisterVarLib(lua_State* L)
{
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    luaL_register(L, nullptr, kVarFunctions);
    lua_pop(L, 1);
}
