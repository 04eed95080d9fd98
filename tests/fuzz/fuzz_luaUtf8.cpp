// Random bytes and indexes through both UTF-8 tables: every position must
// lie inside the text, every cut must be bytes of the text, and no call may
// escape with an exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "LuaFuzzState.h"
#include "TOK/Script/luaUtf8.h"

namespace {

void Check(bool bOk)
{
    if (!bOk)
        std::abort();
}

// Copying four bytes with memcpy works at any alignment and keeps every bit pattern, so negative
// indexes occur too: FF FF FF FF becomes -1.
int32_t Index(const uint8_t* p)
{
    uint32_t u;
    std::memcpy(&u, p, 4);
    return int32_t(u);
}

// Calls table.name(text, the indexes) and answers the stack top before it.
int Call(lua_State* L, const char* szTable, const char* szName, const std::string& text, int32_t a, int32_t b,
         int iArgs)
{
    const int iTop = lua_gettop(L);
    lua_getglobal(L, szTable);
    lua_getfield(L, -1, szName);
    lua_remove(L, -2);
    lua_pushlstring(L, text.data(), text.size());
    lua_pushinteger(L, a);
    lua_pushinteger(L, b);
    // Both indexes were pushed above the function and the text; cutting the stack here drops those
    // the function should not get. With iArgs 1, b goes and the call has two arguments: the text
    // and a.
    lua_settop(L, iTop + 2 + iArgs);
    Check(lua_pcall(L, 1 + iArgs, LUA_MULTRET, 0) == 0);
    return iTop;
}

int RunAll(lua_State* L)
{
    const auto& bytes = *static_cast<const std::string*>(lua_touserdata(L, 1));
    luaL_register(L, "utf8", kLuaUtf8Functions);
    luaL_register(L, "Utf8", kLuaUtf8PositionFunctions);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const int32_t a = Index(p);
    const int32_t b = Index(p + 4);
    const std::string text = bytes.substr(8);
    // The text may hold NUL bytes, and positions are measured against the part before the first
    // one: "ab\0cd" gives a length of 2.
    const size_t uLength = std::strlen(text.c_str());

    int iTop = Call(L, "utf8", "sub", text, a, b, 2);
    size_t uCut = 0;
    const char* szCut = lua_tolstring(L, -1, &uCut);
    // The cut is compared before lua_settop, since szCut points into a string that the stack keeps
    // alive. An empty cut is found in any text.
    Check(szCut && uCut <= uLength && std::string(text.c_str()).find(std::string(szCut, uCut)) != std::string::npos);
    lua_settop(L, iTop);
    iTop = Call(L, "utf8", "byte", text, a, b, 1);
    Check(lua_tointeger(L, -1) >= 0 && lua_tointeger(L, -1) <= 0xFFFF);
    lua_settop(L, iTop);
    iTop = Call(L, "Utf8", "Advance", text, a, b, 2);
    Check(lua_tointeger(L, -1) >= 0 && size_t(lua_tointeger(L, -1)) <= uLength);
    lua_settop(L, iTop);
    iTop = Call(L, "Utf8", "GetCharPos", text, a, b, 1);
    // Two results are on the stack, the start below the end; equal values are accepted.
    const auto iStart = lua_tointeger(L, -2);
    const auto iEnd = lua_tointeger(L, -1);
    Check(iStart >= 0 && iStart <= iEnd && size_t(iEnd) <= uLength);
    lua_settop(L, iTop);
    iTop = Call(L, "Utf8", "len", text, a, b, 0);
    Check(lua_tointeger(L, -1) >= 0 && size_t(lua_tointeger(L, -1)) <= uLength);
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    // The two indexes take the first eight bytes, so an input of exactly eight tests the empty
    // text.
    if (uSize < 8)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(pData), uSize);
    lua_State* L = LuaFuzz::Open(LuaFuzz::kCore);
    if (!L)
        return 0;
    lua_pushcfunction(L, RunAll);
    // Only the address is handed over, so bytes must outlive the protected call.
    lua_pushlightuserdata(L, const_cast<std::string*>(&bytes));
    Check(lua_pcall(L, 1, 0, 0) == 0);
    lua_close(L);
    return 0;
}
