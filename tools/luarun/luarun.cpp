/*
** luarun FILE [ARGS]: a development front end over the script core. Runs the
** file in a fresh state with the standard libraries; the script sees its
** arguments as "..." and in the global table arg (arg[0] is the file).
** An error writes its message to standard error and ends with status 1.
** The script pool has VL_LUA_POOL_MB megabytes (default 64), so tests can
** exhaust a small one quickly.
*/
#include <cstdio>
#include <cstdlib>

#include "lauxlib.h"
#include "lua.h"
#include "ltlsf.h"
#include "lualib.h"
#include "TOK/luaPersist.h"

namespace {

struct Args {
  int argc;
  char **argv;
};

void reportError(lua_State *L) {
  const char *msg = lua_tostring(L, -1);
  fflush(stdout);
  if (msg)
    fprintf(stderr, "%s\n", msg);
  else
    fprintf(stderr, "(error object is a %s value)\n", luaL_typename(L, -1));
}

/* runs protected, so that errors while opening or loading are reported too */
int runScript(lua_State *L) {
  const Args *args = static_cast<const Args *>(lua_touserdata(L, 1));
  luaL_openlibs(L);
  /* "pluto", until the engine's start-up registers it */
  lua_pushcfunction(L, luaopen_pluto);
  lua_call(L, 0, 0);
  lua_createtable(L, args->argc, 1);
  for (int i = 1; i < args->argc; i++) {
    lua_pushstring(L, args->argv[i]);
    lua_rawseti(L, -2, i - 1);
  }
  lua_setglobal(L, "arg");
  if (luaL_loadfile(L, args->argv[1]) != 0)
    lua_error(L);
  int nargs = args->argc - 2;
  luaL_checkstack(L, nargs, "too many arguments to script");
  for (int i = 2; i < args->argc; i++)
    lua_pushstring(L, args->argv[i]);
  lua_call(L, nargs, 0);
  return 0;
}

size_t poolBytes() {
  const char *text = getenv("VL_LUA_POOL_MB");
  long mb = text ? strtol(text, NULL, 10) : 0;
  return static_cast<size_t>(mb > 0 && mb < 1024 ? mb : 64) << 20;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s FILE [ARGS]\n", argv[0]);
    return 2;
  }
  lua_State *L = CreateLuaPool(poolBytes()) ? lua_newstate() : NULL;
  if (L == NULL) {
    fprintf(stderr, "%s: cannot create the script state\n", argv[0]);
    return 1;
  }
  Args args = {argc, argv};
  int status = lua_cpcall(L, runScript, &args);
  if (status != 0)
    reportError(L);
  lua_close(L);
  ReleaseLuaPool();
  fflush(stdout);
  return status == 0 ? 0 : 1;
}
