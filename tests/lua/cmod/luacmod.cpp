/*
** A tiny C module for the require tests: luaopen_luacmod registers the
** table "luacmod" with a function that adds its two arguments; the second
** entry point serves require "luacmod.inner" through the searcher that
** looks for a submodule inside its parent's library.
*/
#include <cstdint>

#include "lauxlib.h"
#include "lua.h"

namespace {

int add(lua_State *L) {
  uint32_t sum = static_cast<uint32_t>(luaL_checkinteger(L, 1)) + static_cast<uint32_t>(luaL_checkinteger(L, 2));
  lua_pushinteger(L, static_cast<lua_Integer>(sum));
  return 1;
}

int name(lua_State *L) {
  lua_pushstring(L, lua_tostring(L, lua_upvalueindex(1)));
  return 1;
}

const luaL_Reg functions[] = {{"add", add}, {NULL, NULL}};

} // namespace

extern "C" int luaopen_luacmod(lua_State *L) {
  luaL_register(L, "luacmod", functions);
  return 1;
}

/* a second entry point: require "luacmod.inner" finds it in luacmod.so */
extern "C" int luaopen_luacmod_inner(lua_State *L) {
  lua_pushstring(L, "inner");
  lua_pushcclosure(L, name, 1);
  return 1;
}
