/* A C caller of the script core: the public headers must serve plain C. */
#include <string.h>

#include "lua.h"

static int add_upvalue(lua_State *L) {
  lua_pushnumber(L, lua_tonumber(L, 1) + lua_tonumber(L, lua_upvalueindex(1)));
  return 1;
}

static int raise_error(lua_State *L) {
  lua_pushliteral(L, "raised from C");
  return lua_error(L); /* unwinds through this C frame */
}

/* answers 0 when every step gave what C code expects */
int LuaCClientRun(lua_State *L) {
  int failures = 0;
  lua_pushnumber(L, 40);
  lua_pushcclosure(L, add_upvalue, 1);
  lua_pushnumber(L, 2);
  lua_call(L, 1, 1);
  failures += lua_tonumber(L, -1) != 42;
  failures += strcmp(lua_tostring(L, -1), "42") != 0;
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushliteral(L, "value");
  lua_setfield(L, -2, "key");
  lua_getfield(L, -1, "key");
  failures += !lua_isstring(L, -1) || lua_objlen(L, -1) != 5;
  lua_pop(L, 2);
  lua_pushcfunction(L, raise_error);
  failures += lua_pcall(L, 0, 0, 0) != LUA_ERRRUN;
  failures += strcmp(lua_tostring(L, -1), "raised from C") != 0;
  lua_pop(L, 1);
  failures += lua_gettop(L) != 0;
  return failures;
}
