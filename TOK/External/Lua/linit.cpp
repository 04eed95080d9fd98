/*
** Opens the standard libraries in the engine's order: each opening function
** is called as a C function without arguments, outside any protected call.
*/
#include "lualib.h"

namespace {

const lua_CFunction kLibraries[] = {luaopen_base, luaopen_table, luaopen_package, luaopen_string, luaopen_debug};

} // namespace

LUALIB_API void luaL_openlibs(lua_State *L) {
  for (lua_CFunction open : kLibraries) {
    lua_pushcfunction(L, open);
    lua_call(L, 0, 0);
  }
}
