// Random text to the script compiler; whatever compiles dumps, reloads and
// dumps again to the same bytes, then runs in a small pool under an
// instruction budget with the base, string and table libraries.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LuaFuzzState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  lua_State *L = LuaFuzz::Open(LuaFuzz::kCore);
  if (L == nullptr) return 0;
  if (luaL_loadbuffer(L, reinterpret_cast<const char *>(data), size, "=fuzz") == 0) {
    std::string first = LuaFuzz::DumpTop(L);
    if (luaL_loadbuffer(L, first.data(), first.size(), "=fuzz") != 0) __builtin_trap();
    if (LuaFuzz::DumpTop(L) != first) __builtin_trap();
    LuaFuzz::Run(L);
  }
  lua_close(L);
  return 0;
}
