#pragma once
// The script functions SetVar, GetVar, TouchVar and EnumVars over the
// engine variables, registered as globals.
struct lua_State;

void RegisterVarLib(lua_State* L);
