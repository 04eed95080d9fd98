/*
** luarun [-core] FILE [ARGS]: a development front end for scripts. Runs
** the file in the engine's main script state (OpenLua, with the engine's
** libraries), the disk of the current folder as the global file system;
** console reports reach standard error through the log. With -core the
** state is the plain core with its standard libraries instead, for the
** core's own tests. The script sees its arguments as "..." and in the
** global table arg (arg[0] is the file). An error writes its message to
** standard error and ends with status 1. The script pool has
** VL_LUA_POOL_MB megabytes (default 64), so tests can exhaust a small one
** quickly. The engine state has a texture registry without a device and
** the table "DTM" over it.
*/
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BAS/Core/crException.h"
#include "BAS/Core/crRandom.h"
#include "BAS/Files/fsBlockDecompress.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "GFX/Textures/reTextureManager.h"
#include "GFX/Textures/txDtmLib.h"
#include "Platform/Clock/TickCount.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaEngineGlobals.h"
#include "TOK/Script/luaExports.h"
#include "TOK/Script/luaPersist.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaVarLib.h"
#include "lauxlib.h"
#include "lua.h"
#include "ltlsf.h"
#include "lualib.h"

namespace {

struct Args {
  int argc;
  char **argv; /* argv[0] is the file */
  bool core;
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
  if (args->core)
    luaL_openlibs(L);
  /* "pluto", until the engine's start-up registers it */
  lua_pushcfunction(L, luaopen_pluto);
  lua_call(L, 0, 0);
  lua_createtable(L, args->argc, 1);
  for (int i = 0; i < args->argc; i++) {
    lua_pushstring(L, args->argv[i]);
    lua_rawseti(L, -2, i);
  }
  lua_setglobal(L, "arg");
  if (luaL_loadfile(L, args->argv[0]) != 0)
    lua_error(L);
  int nargs = args->argc - 1;
  luaL_checkstack(L, nargs, "too many arguments to script");
  for (int i = 1; i < args->argc; i++)
    lua_pushstring(L, args->argv[i]);
  lua_call(L, nargs, 0);
  return 0;
}

int poolMegabytes() {
  const char *text = getenv("VL_LUA_POOL_MB");
  long mb = text ? strtol(text, NULL, 10) : 0;
  return mb > 0 && mb < 1024 ? int(mb) : 64;
}

lua_State *openCoreState() {
  return CreateLuaPool(size_t(poolMegabytes()) << 20) ? lua_newstate() : NULL;
}

void closeCoreState(lua_State *L) {
  lua_close(L);
  ReleaseLuaPool();
}

lua_State *openEngineState() {
  BAS::RCPtr<BAS::IDispatchFS> mounts = BAS::CreateDispatchFS();
  mounts->Mount(BAS::CreateWinFS(), "");
  BAS::RCPtr<BAS::IBlockDecompressFS> files = BAS::CreateBlockDecompressFS(mounts);
  BAS::RegisterPageCodecs(*files);
  BAS::SetGlobalFS(files);
  g_Config = BAS::CreateIni();
  g_Config->SetInt("Engine", "LuaMemory", poolMegabytes());
  try {
    g_LuaState = OpenLua();
  } catch (const BAS::ExCritical &e) {
    fprintf(stderr, "%s\n", e.GetMessage().c_str());
    return NULL;
  }
  /* the engine's value types and variables, which start-up registers later */
  OpenPointLib(g_LuaState);
  OpenBoxLib(g_LuaState);
  RegisterLuaExports(g_LuaState);
  RegisterVarLib(g_LuaState);
  /* the utility globals, with the process generator that the game set-up makes */
  BAS::CreateAsyncRandomGenerator(Platform::GetTickCount());
  RegisterEngineGlobals();
  GFX::CreateTextureManager();
  luaL_register(g_LuaState, "DTM", GFX::GetDtmLibFunctions());
  lua_pop(g_LuaState, 1);
  return g_LuaState;
}

void closeEngineState() {
  DoneLua();
  GFX::DestroyTextureManager();
  BAS::DestroyAsyncRandomGenerator();
  g_Config = nullptr;
  BAS::ShutdownGlobalFS();
}

} // namespace

int main(int argc, char **argv) {
  bool core = argc > 1 && strcmp(argv[1], "-core") == 0;
  int first = core ? 2 : 1;
  if (argc <= first) {
    fprintf(stderr, "usage: %s [-core] FILE [ARGS]\n", argv[0]);
    return 2;
  }
  lua_State *L = core ? openCoreState() : openEngineState();
  if (L == NULL) {
    fprintf(stderr, "%s: cannot create the script state\n", argv[0]);
    return 1;
  }
  Args args = {argc - first, argv + first, core};
  int status = lua_cpcall(L, runScript, &args);
  if (status != 0)
    reportError(L);
  if (core)
    closeCoreState(L);
  else
    closeEngineState();
  fflush(stdout);
  return status == 0 ? 0 : 1;
}
