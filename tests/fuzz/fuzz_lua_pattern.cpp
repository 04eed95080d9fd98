// Random patterns against random subjects through find, match, gmatch and
// gsub. Patterns stay short and subjects small: backtracking is exponential
// in the count of quantifiers, and each input must stay cheap.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "lauxlib.h"
#include "ltlsf.h"
#include "lua.h"
#include "lualib.h"

namespace {

constexpr size_t kPoolBytes = size_t(4) << 20;
constexpr size_t kMaxPattern = 10;
constexpr size_t kMaxSubject = 32;

/* runs every search function on the subject and pattern at 1 and 2 */
int searchAll(lua_State *L) {
  for (const char *name : {"find", "match", "gsub", "gmatch"}) {
    lua_getglobal(L, "string");
    lua_getfield(L, -1, name);
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    if (name[1] == 's') /* gsub: a replacement with every kind of escape */
      lua_pushliteral(L, "%0<%1>%%");
    lua_pcall(L, name[1] == 's' ? 3 : 2, 1, 0);
    if (name[1] == 'm' && lua_isfunction(L, -1)) /* gmatch: run the iterator to its end */
      while (lua_pushvalue(L, -1), lua_pcall(L, 0, 1, 0) == 0 && !lua_isnil(L, -1))
        lua_pop(L, 1);
    lua_settop(L, 2);
  }
  return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  size_t patternLength = data[0] % (kMaxPattern + 1);
  if (size - 1 < patternLength || size - 1 - patternLength > kMaxSubject)
    return 0;
  static bool poolMade = CreateLuaPool(kPoolBytes);
  lua_State *L = poolMade ? lua_newstate() : nullptr;
  if (L == nullptr)
    return 0;
  lua_pushcfunction(L, luaopen_string);
  lua_call(L, 0, 0);
  lua_pushcfunction(L, searchAll);
  lua_pushlstring(L, reinterpret_cast<const char *>(data) + 1 + patternLength, size - 1 - patternLength);
  lua_pushlstring(L, reinterpret_cast<const char *>(data) + 1, patternLength);
  lua_pcall(L, 2, 0, 0);
  lua_close(L);
  return 0;
}
