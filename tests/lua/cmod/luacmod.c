/*
** A tiny C module for the require tests, written in C so that it also
** shows the public headers serve C callers. luaopen_luacmod registers the
** table "luacmod" with a function that adds its two arguments; the second
** entry point serves require "luacmod.inner" through the searcher that
** looks for a submodule inside its parent's library.
*/
#include <stdint.h>

#include "lauxlib.h"
#include "lua.h"

static int add(lua_State *L) {
  uint32_t sum = (uint32_t)luaL_checkinteger(L, 1) + (uint32_t)luaL_checkinteger(L, 2);
  lua_pushinteger(L, (lua_Integer)sum);
  return 1;
}

static int name(lua_State *L) {
  lua_pushstring(L, lua_tostring(L, lua_upvalueindex(1)));
  return 1;
}

static const luaL_Reg functions[] = {{"add", add}, {NULL, NULL}};

int luaopen_luacmod(lua_State *L) {
  luaL_register(L, "luacmod", functions);
  return 1;
}

int luaopen_luacmod_inner(lua_State *L) {
  lua_pushstring(L, "inner");
  lua_pushcclosure(L, name, 1);
  return 1;
}
