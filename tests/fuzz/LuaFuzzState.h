// A script state for fuzz targets: a small pool, the libraries a target asks
// for minus what reaches the terminal, runs finalisers or loads native code,
// and an instruction budget no script can switch off. debug.sethook is
// replaced by a wrapper that lets the library record the script's hook and
// then puts the budget back in front of it; the script's hook functions are
// never called, since a hook runs with hooks off, beyond any budget.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>

#include "lauxlib.h"
#include "ltlsf.h"
#include "lua.h"
#include "lualib.h"

namespace LuaFuzz {

inline constexpr size_t kPoolBytes = size_t(4) << 20;
inline constexpr long kInstructionBudget = 50000;
inline constexpr int kHookPeriod = 100;

inline long g_instructions = 0;
inline char g_realSetHookKey;

inline void BudgetHook(lua_State *L, lua_Debug *ar) {
  if (ar->event != LUA_HOOKCOUNT) return;
  g_instructions += kHookPeriod;
  if (g_instructions > kInstructionBudget) {
    // once the budget is spent every instruction raises, so no protected loop outlives it
    lua_sethook(L, BudgetHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "instruction budget spent");
  }
}

inline void Arm(lua_State *L, int mask) {
  lua_sethook(L, BudgetHook, mask | LUA_MASKCOUNT, g_instructions > kInstructionBudget ? 1 : kHookPeriod);
}

inline int SetHookKeepingBudget(lua_State *L) {
  lua_State *target = lua_isthread(L, 1) ? lua_tothread(L, 1) : L;
  int nargs = lua_gettop(L);
  lua_pushlightuserdata(L, &g_realSetHookKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_insert(L, 1);
  lua_call(L, nargs, 0);
  Arm(target, 0);
  return 0;
}

enum Libraries { kCore = 0, kDebug = 1, kPackage = 2 };

inline int OpenLibraries(lua_State *L) {
  int wanted = int(lua_tointeger(L, 1));
  for (lua_CFunction open : {luaopen_base, luaopen_table, luaopen_string}) {
    lua_pushcfunction(L, open);
    lua_call(L, 0, 0);
  }
  if (wanted & kPackage) {
    lua_pushcfunction(L, luaopen_package);
    lua_call(L, 0, 0);
    // script searchers only: no native code, and no search of the disk beyond the working folder
    luaL_dostring(L, "package.loadlib = nil; package.cpath = ''; package.path = './?.lua'\n"
                     "package.loaders[4] = nil; package.loaders[3] = nil");
  }
  if (wanted & kDebug) {
    lua_pushcfunction(L, luaopen_debug);
    lua_call(L, 0, 0);
    lua_getglobal(L, "debug");
    lua_pushlightuserdata(L, &g_realSetHookKey);
    lua_getfield(L, -2, "sethook");
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pushcfunction(L, SetHookKeepingBudget);
    lua_setfield(L, -2, "sethook");
    lua_pushnil(L);
    lua_setfield(L, -2, "getregistry"); // the real sethook waits there
    lua_pushnil(L);
    lua_setfield(L, -2, "debug"); // reads standard input
    lua_pop(L, 1);
  }
  // nothing that reaches files or the terminal, and no finalisers, which run without hooks
  for (const char *name : {"print", "dofile", "loadfile", "newproxy"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  if (!(wanted & kPackage))
    for (const char *name : {"require", "module"}) {
      lua_pushnil(L);
      lua_setglobal(L, name);
    }
  return 0;
}

// A fresh state with the libraries, or null when none can be made.
inline lua_State *Open(int libraries) {
  if (GetLuaPool() == nullptr && !CreateLuaPool(kPoolBytes)) return nullptr;
  lua_State *L = lua_newstate();
  if (L == nullptr) return nullptr;
  lua_pushcfunction(L, OpenLibraries);
  lua_pushinteger(L, libraries);
  if (lua_pcall(L, 1, 0, 0) != 0) {
    lua_close(L);
    return nullptr;
  }
  g_instructions = 0;
  Arm(L, 0);
  return L;
}

// Runs the function on top, protected and on the budget.
inline void Run(lua_State *L) { lua_pcall(L, 0, 0, 0); }

inline int AppendTo(lua_State *, const void *p, size_t n, void *ud) {
  static_cast<std::string *>(ud)->append(static_cast<const char *>(p), n);
  return 0;
}

// The function on top as a binary chunk.
inline std::string DumpTop(lua_State *L) {
  std::string out;
  if (lua_dump(L, AppendTo, &out) != 0) __builtin_trap();
  return out;
}

} // namespace LuaFuzz
