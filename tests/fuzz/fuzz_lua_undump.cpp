// Loads arbitrary bytes as a binary chunk. Refusing is fine; crashing or
// corrupting the state is not. A chunk that loads must dump and reload to
// the same bytes, and runs (on a budget of instructions) without harm: the
// code check is all that stands between such a chunk and the machine.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lauxlib.h"
#include "lua.h"

namespace {

int appendTo(lua_State *, const void *p, size_t n, void *ud) {
  static_cast<std::string *>(ud)->append(static_cast<const char *>(p), n);
  return 0;
}

void outOfBudget(lua_State *L, lua_Debug *) { luaL_error(L, "instruction budget spent"); }

std::string dumpTop(lua_State *L) {
  std::string out;
  if (lua_dump(L, appendTo, &out) != 0) std::abort();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static lua_State *L = lua_newstate();
  std::string chunk;
  if (size == 0 || data[0] != 27) chunk.assign("\x1bLua\x51\x00\x01\x04\x04\x04\x04\x01", 12); /* reach past the header */
  chunk.append(reinterpret_cast<const char *>(data), size);
  if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=fuzz") == 0) {
    std::string first = dumpTop(L);
    if (luaL_loadbuffer(L, first.data(), first.size(), "=again") != 0) std::abort();
    if (dumpTop(L) != first) std::abort();
    lua_sethook(L, outOfBudget, LUA_MASKCOUNT, 1000);
    lua_pcall(L, 0, 0, 0);
    lua_sethook(L, nullptr, 0, 0);
  }
  lua_settop(L, 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}
