// The script library "pluto": persist and unpersist over memory, and the
// parameter names of a script function.
#include "TOK/Script/luaPersist.h"

#include "lauxlib.h"
#include "lobject.h"
#include "lstate.h"

namespace {

// Holds the data string as a global while unpersist runs; once set, it is cleared on success and
// on error.
constexpr const char* kBufferGlobal = "__lua_persist_buffer";

// Releases the write buffer on every way out, errors included.
struct BufferOwner {
    lua_State* L;
    PersistBuffer buffer;
    ~BufferOwner() { ReleasePersistBuffer(L, buffer); }
};

int persist(lua_State* L)
{
    lua_settop(L, 2);
    luaL_checktype(L, 1, LUA_TTABLE);
    BufferOwner owner{L, {}};
    LuaPersist(L, BufferWriter, &owner.buffer);
    // Copies the bytes into a Lua string, so owner may release the buffer on return.
    lua_pushlstring(L, owner.buffer.pData, owner.buffer.length);
    return 1;
}

// stack: permanents, data string (kept alive by the caller)
int unpersistBody(lua_State* L)
{
    PersistBlock block;
    block.pData = lua_tolstring(L, 2, &block.size);
    // Leaves only the permanents table for LuaUnpersist. block.pData still points into the string
    // just dropped, which the global keeps from being collected.
    lua_settop(L, 1);
    LuaUnpersist(L, StringBufferReader, &block);
    return 1;
}

void setBufferGlobal(lua_State* L, int index)
{
    lua_pushvalue(L, index);
    lua_setglobal(L, kBufferGlobal);
}

int unpersist(lua_State* L)
{
    lua_settop(L, 2);
    // Turns a number into a string in its stack slot, so the global set next holds the very string
    // unpersistBody reads.
    luaL_checkstring(L, 2);
    setBufferGlobal(L, 2);
    if (!lua_istable(L, 1)) {
        lua_pushnil(L);
        lua_setglobal(L, kBufferGlobal);
        luaL_checktype(L, 1, LUA_TTABLE);
    }
    lua_pushcfunction(L, unpersistBody);
    lua_insert(L, 1);
    // Protected so that the global is cleared after a failure too; the error message is then on
    // top again for lua_error.
    const int status = lua_pcall(L, 2, 1, 0);
    lua_pushnil(L);
    lua_setglobal(L, kBufferGlobal);
    if (status != 0) lua_error(L);
    return 1;
}

int getparams(lua_State* L)
{
    const int n = lua_gettop(L);
    if (n == 0) return 0;
    const TValue* o = L->base + (n - 1);
    if (!isLfunction(o)) return 0;
    const Proto* p = clvalue(o)->l.p;
    lua_createtable(L, p->sizelocvars, 0);
    // Parameters come first among the locals, so the second result tells how many leading names
    // are parameters: function(a, b) local c end gives {"a", "b", "c"} and 2. Without debug
    // information the table is empty.
    for (int i = 0; i < p->sizelocvars; i++) {
        const TString* name = p->locvars[i].varname;
        lua_pushlstring(L, getstr(name), name->tsv.len);
        lua_rawseti(L, -2, i + 1);
    }
    lua_pushinteger(L, p->numparams);
    return 2;
}

const luaL_Reg kPlutoFunctions[] = {
    {"persist", persist},
    {"unpersist", unpersist},
    {"getparams", getparams},
    {nullptr, nullptr},
};

} // namespace

int luaopen_pluto(lua_State* L)
{
    luaI_openlib(L, "pluto", kPlutoFunctions, 0);
    return 1;
}
