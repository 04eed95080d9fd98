// Compiles arbitrary text. Syntax errors are fine; a crash is not, and
// whatever compiles must pass the code check that binary chunks face and
// survive a dump and reload.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lauxlib.h"
#include "ldebug.h"
#include "lobject.h"
#include "lstate.h"
#include "lua.h"

namespace {

bool checksAll(const Proto *p) {
  if (!luaG_checkcode(p)) return false;
  for (int i = 0; i < p->sizep; i++)
    if (!checksAll(p->p[i])) return false;
  return true;
}

int appendTo(lua_State *, const void *p, size_t n, void *ud) {
  static_cast<std::string *>(ud)->append(static_cast<const char *>(p), n);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static lua_State *L = lua_newstate();
  std::string text = " "; /* never a binary chunk */
  text.append(reinterpret_cast<const char *>(data), size);
  if (luaL_loadbuffer(L, text.data(), text.size(), "=fuzz") == 0) {
    if (!checksAll(clvalue(L->top - 1)->l.p)) std::abort();
    std::string bytes;
    if (lua_dump(L, appendTo, &bytes) != 0) std::abort();
    if (luaL_loadbuffer(L, bytes.data(), bytes.size(), "=again") != 0) std::abort();
  }
  lua_settop(L, 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}
