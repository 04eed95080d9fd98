#pragma once
// The reporting half of an engine function's frame: read exactly the
// arguments, and on a bad count or type report it with a back-trace and
// answer false, so the function can push its fallback.
#include "TOK/Script/luaArgumentReader.h"

template <typename... Outs>
bool ReadLuaArgumentsOrReport(lua_State* L, Outs&... outs)
{
    LuaReadResult args = LuaArgumentReader(L, outs...);
    if (args.error.empty()) return true;
    ReportLuaError(args.L, args.error);
    return false;
}

// Self alone is the commonest form of all: a fitting call builds no result.
inline bool ReadLuaArgumentsOrReport(lua_State* L, TOK::GameObject*& pObject)
{
    if (lua_gettop(L) == 1 && (pObject = ToLuaGameObject(L, 1))) return true;
    return ReadLuaArgumentsOrReport<TOK::GameObject*>(L, pObject);
}
