// Random format strings to string.format, with numbers at the edges of the
// 32-bit range and strings among the arguments; errors are caught.
#include <cstddef>
#include <cstdint>

#include "lauxlib.h"
#include "ltlsf.h"
#include "lua.h"
#include "lualib.h"

namespace {

constexpr size_t kPoolBytes = size_t(4) << 20;
constexpr size_t kMaxFormat = 4096;
constexpr lua_Integer kNumbers[] = {-2147483647 - 1, 2147483647, 0, -1, 42};

lua_State *OpenState() {
  static bool poolMade = CreateLuaPool(kPoolBytes);
  if (!poolMade)
    return nullptr;
  lua_State *L = lua_newstate();
  lua_pushcfunction(L, luaopen_string);
  lua_call(L, 0, 0);
  return L;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > kMaxFormat)
    return 0;
  lua_State *L = OpenState();
  if (L == nullptr)
    return 0;
  lua_checkstack(L, 32);
  lua_getglobal(L, "string");
  lua_getfield(L, -1, "format");
  lua_pushlstring(L, reinterpret_cast<const char *>(data), size);
  int nargs = 1;
  for (int round = 0; round < 3; round++) { /* enough arguments for many directives */
    for (lua_Integer n : kNumbers)
      lua_pushinteger(L, n);
    lua_pushliteral(L, "text");
    lua_pushlstring(L, "a\0b", 3);
    nargs += 7;
  }
  lua_pcall(L, nargs, 1, 0);
  lua_close(L);
  return 0;
}
