// Generated scripts drive the debug and package libraries: activation
// records, locals and hooks across coroutines, search-path templates and
// require of names with separators. The working folder holds a few modules
// so that some searches succeed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "LuaFuzzState.h"

namespace {

bool EnterModuleFolder() {
  char szTemplate[] = "/tmp/fuzz_lua_libs.XXXXXX";
  if (mkdtemp(szTemplate) == nullptr || chdir(szTemplate) != 0) return false;
  const struct {
    const char *szFile, *szText;
  } modules[] = {
      {"plain.lua", "return {name = ...}"},
      {"raises.lua", "error('module fails', 2)"},
      {"loops.lua", "return require('loops')"},
      {"broken.lua", "return = 1"},
  };
  for (const auto &m : modules) {
    FILE *f = fopen(m.szFile, "w");
    if (f == nullptr) return false;
    fputs(m.szText, f);
    fclose(f);
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool s_bReady = EnterModuleFolder();
  if (!s_bReady || size > 8192) return 0;
  lua_State *L = LuaFuzz::Open(LuaFuzz::kDebug | LuaFuzz::kPackage);
  if (L == nullptr) return 0;
  if (luaL_loadbuffer(L, reinterpret_cast<const char *>(data), size, "=fuzz") == 0) LuaFuzz::Run(L);
  lua_close(L);
  return 0;
}
