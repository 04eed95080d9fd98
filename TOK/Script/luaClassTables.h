#pragma once
// The engine-owned script tables of the class system, read raw: the global
// "game", its g_Classes and g_LuaObjRefs. A value that is no table reads as
// absent. Each pusher leaves the wanted table on top and answers true, or
// answers false; either way it may leave more below, so callers restore the
// stack. A stack that cannot grow answers false.
struct lua_State;

bool PushLuaGameTable(lua_State* L);
bool PushLuaClassesTable(lua_State* L);
// g_Classes[name] read with metamethods, as scripts see the class.
bool PushLuaClassTable(lua_State* L, const char* szClass);
// Exactly one value: game[name] read raw, nil when "game" is no table.
void PushLuaGameField(lua_State* L, const char* szName);
