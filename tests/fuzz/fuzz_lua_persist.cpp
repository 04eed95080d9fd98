// Reads arbitrary bytes as a persisted value, in a small pool, with small
// permanents and an instruction budget for the scripts a stream may carry.
// Refusing is fine; crashing or leaving the state unusable is not. A value
// that loads is used a little and written again; after every input the
// state collects and runs a short script.
#include <cstdint>
#include <cstdlib>

#include "TOK/Script/luaPersist.h"
#include "lauxlib.h"
#include "ltlsf.h"
#include "lua.h"
#include "lualib.h"

namespace {

void outOfBudget(lua_State* L, lua_Debug*) { luaL_error(L, "instruction budget spent"); }

const char kUse[] =
    "local v, perms = ... "
    "if type(v) == 'function' then pcall(v, 1, 2) "
    "elseif type(v) == 'thread' then coroutine.resume(v, 1) coroutine.resume(v) "
    "elseif type(v) == 'table' then for k, x in pairs(v) do if type(x) == 'function' then pcall(x) end end end "
    "pcall(pluto.persist, perms, v)";

lua_State* openState()
{
    if (!CreateLuaPool(size_t(4) << 20)) std::abort();
    lua_State* L = lua_newstate();
    luaL_openlibs(L);
    lua_pushcfunction(L, luaopen_pluto);
    lua_call(L, 0, 0);
    if (luaL_loadstring(L, kUse) != 0) std::abort();
    lua_setglobal(L, "use");
    luaL_dostring(L, "loadPerms = {yield = coroutine.yield, print = print} "
                     "savePerms = {[coroutine.yield] = 'yield', [print] = 'print'}");
    return L;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static lua_State* L = openState();
    lua_sethook(L, outOfBudget, LUA_MASKCOUNT, 10000);
    lua_getglobal(L, "pluto");
    lua_getfield(L, -1, "unpersist");
    lua_getglobal(L, "loadPerms");
    lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
    if (lua_pcall(L, 2, 1, 0) == 0) {
        lua_getglobal(L, "use");
        lua_insert(L, -2);
        lua_getglobal(L, "savePerms");
        lua_pcall(L, 2, 0, 0);
    }
    lua_sethook(L, nullptr, 0, 0);
    lua_settop(L, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    if (luaL_dostring(L, "local t = {} for i = 1, 50 do t[i] = {i} end return #t") != 0) std::abort();
    if (lua_tointeger(L, -1) != 50) std::abort();
    lua_settop(L, 0);
    return 0;
}
