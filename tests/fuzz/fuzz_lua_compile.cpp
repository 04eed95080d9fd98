// Random text to the script compiler; whatever compiles runs in a small pool
// under an instruction budget, with the base, string and table libraries.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "lauxlib.h"
#include "ltlsf.h"
#include "lua.h"
#include "lualib.h"

namespace {

constexpr size_t kPoolBytes = size_t(4) << 20;
constexpr long kInstructionBudget = 50000;
constexpr int kHookPeriod = 100;

long g_instructions = 0;

// once the budget is spent every instruction raises, so no protected loop outlives it
void BudgetHook(lua_State *L, lua_Debug *) {
  g_instructions += kHookPeriod;
  if (g_instructions > kInstructionBudget) {
    lua_sethook(L, BudgetHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "instruction budget spent");
  }
}

int OpenLibraries(lua_State *L) {
  const lua_CFunction openers[] = {luaopen_base, luaopen_table, luaopen_string};
  for (lua_CFunction open : openers) {
    lua_pushcfunction(L, open);
    lua_call(L, 0, 0);
  }
  // nothing that reaches files or the terminal, and no finalisers, which run without hooks
  for (const char *name : {"print", "dofile", "loadfile", "newproxy", "require", "module"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (GetLuaPool() == nullptr && !CreateLuaPool(kPoolBytes)) return 0;
  lua_State *L = lua_newstate();
  if (L == nullptr) return 0;
  g_instructions = 0;
  if (lua_cpcall(L, OpenLibraries, nullptr) == 0) {
    lua_sethook(L, BudgetHook, LUA_MASKCOUNT, kHookPeriod);
    if (luaL_loadbuffer(L, reinterpret_cast<const char *>(data), size, "=fuzz") == 0)
      lua_pcall(L, 0, 0, 0);
  }
  lua_close(L);
  return 0;
}
