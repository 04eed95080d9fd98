// Script files as they come: the input is written to a file that
// luaL_loadfile reads, as text or as a binary chunk, with or without a
// first line for a Unix shell. What loads runs on the budget.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "LuaFuzzState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static char s_szPath[] = "/tmp/fuzz_lua_loadfile.XXXXXX";
  static const int s_file = mkstemp(s_szPath);
  if (s_file < 0 || size > 65536) return 0;
  if (ftruncate(s_file, 0) != 0 || pwrite(s_file, data, size, 0) != ssize_t(size)) return 0;
  lua_State *L = LuaFuzz::Open(LuaFuzz::kCore);
  if (L == nullptr) return 0;
  if (luaL_loadfile(L, s_szPath) == 0) LuaFuzz::Run(L);
  lua_close(L);
  return 0;
}
