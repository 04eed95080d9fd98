/*
 * Offers message packing and hashing to scripts as functions of one global table. Serialize and
 * Unserialize loop over NetSerializeValue and NetUnserializeValue, with the Lua stack holding the
 * arguments and results. CalculateHash folds its arguments from left to right through
 * Contribution, which hands strings on to NetHashString. OpenNetworkLib registers everything and
 * must run before scripts use the table.
 */
#include "TOK/App/appNetworkLib.h"

#include <string>

#include "TOK/App/appNetMessage.h"
#include "TOK/Script/luaPointBox.h"
#include "lauxlib.h"
#include "lua.h"

namespace {

int Serialize(lua_State* L)
{
    std::string bytes;
    const int iCount = lua_gettop(L);
    // The values are joined without a count or separator; no arguments give an empty string.
    for (int i = 1; i <= iCount; ++i)
        TOK::Net::NetSerializeValue(L, i, bytes);
    lua_pushlstring(L, bytes.data(), bytes.size());
    return 1;
}

int Unserialize(lua_State* L)
{
    const int iType = lua_type(L, 1);
    if (iType != LUA_TSTRING && iType != LUA_TNUMBER)
        return 0;
    size_t uSize = 0;
    const char* pText = lua_tolstring(L, 1, &uSize);
    // The argument stays on the stack below the values, so its bytes live on.
    const auto* pData = reinterpret_cast<const uint8_t*>(pText);
    // The reader moves this position forward, and reading ends at its first failure. The return
    // count relies on each successful read leaving one value on the stack.
    size_t uPosition = 0;
    int iRead = 0;
    // Each value read stays; a resolver needs a few more slots above it.
    while (lua_checkstack(L, 6) && TOK::Net::NetUnserializeValue(L, pData, uSize, uPosition))
        ++iRead;
    return iRead;
}

int HashString(lua_State* L)
{
    const int iType = lua_type(L, 1);
    if (iType != LUA_TSTRING && iType != LUA_TNUMBER) {
        lua_pushinteger(L, 0);
        return 1;
    }
    size_t uSize = 0;
    const char* pText = lua_tolstring(L, 1, &uSize);
    // The hash goes through a signed 32-bit type, so 0xFFFFFFFF reaches the script as -1.
    lua_pushinteger(L, lua_Integer(int32_t(NetHashString(0, {pText, uSize}))));
    return 1;
}

// Expects the running hash already doubled by CalculateHash. A value of a kind not handled here
// adds nothing itself, but its place still counts through that doubling.
uint32_t Contribution(lua_State* L, int i, uint32_t uHash)
{
    switch (lua_type(L, i)) {
    case LUA_TNIL: return uHash ^ 101;
    case LUA_TBOOLEAN: return uHash ^ (lua_toboolean(L, i) ? 10u : 1u);
    case LUA_TNUMBER: return uHash ^ uint32_t(lua_tointeger(L, i));
    case LUA_TSTRING: {
        size_t uSize = 0;
        const char* pText = lua_tolstring(L, i, &uSize);
        // The string's own doubling continues from the argument's.
        return NetHashString(uHash, {pText, uSize});
    }
    case LUA_TTABLE: {
        lua_pushstring(L, "SyncHandle");
        lua_rawget(L, i);
        // A table counts only by its own SyncHandle; its other contents do not change the hash.
        const uint32_t uHandle = lua_isnil(L, -1) ? 0 : uint32_t(lua_tointeger(L, -1));
        lua_pop(L, 1);
        return uHash ^ uHandle;
    }
    case LUA_TUSERDATA: {
        const BAS::Point* p = ToLuaPoint(L, i);
        if (!p)
            return uHash;
        const uint32_t uXY = uint32_t(p->x) ^ uint32_t(p->y);
        return uHash ^ (p->HasZ() ? uXY ^ uint32_t(p->z) : uXY);
    }
    default: return uHash;
    }
}

int CalculateHash(lua_State* L)
{
    uint32_t uHash = 0;
    const int iCount = lua_gettop(L);
    // Doubling before each argument makes order matter: (3, true) gives 3, then 6 XOR 10 = 12,
    // while (true, 3) gives 10, then 20 XOR 3 = 23.
    for (int i = 1; i <= iCount; ++i)
        uHash = Contribution(L, i, uHash * 2);
    lua_pushinteger(L, lua_Integer(int32_t(uHash)));
    return 1;
}

// A developer test of the scripts' handle resolver.
int SerTest(lua_State* L)
{
    lua_getglobal(L, "Network");
    lua_getfield(L, -1, "HandleResolve");
    // Removing the Network table leaves just the function below its two arguments, as lua_call
    // expects.
    lua_remove(L, -2);
    lua_pushinteger(L, 678);
    lua_pushinteger(L, 9);
    lua_call(L, 2, 1);
    lua_pushstring(L, "s1234");
    return 2;
}

const luaL_Reg kMessageFunctions[] = {
    {"Serialize", Serialize},     {"Unserialize", Unserialize}, {"Unserialize2", Unserialize},
    {"Serialize2", Serialize},    {"SerTest", SerTest},         {nullptr, nullptr},
};

const luaL_Reg kHashFunctions[] = {
    {"HashString", HashString},
    {"CalculateHash", CalculateHash},
    {nullptr, nullptr},
};

} // namespace

uint32_t NetHashString(uint32_t uHash, std::string_view text)
{
    // Position size() is the zero byte behind the text.
    for (size_t i = text.size(); i >= 1; --i) {
        // For "abc" from 0 the steps give 0, 99, then 198 XOR 98 = 164. Bytes from 0x80 up are
        // sign-extended and flip the upper bits too, so the cast to int8_t is part of the result.
        // Empty text returns uHash unchanged.
        const int8_t c = i < text.size() ? int8_t(text[i]) : 0;
        uHash = (uHash * 2) ^ uint32_t(int32_t(c));
    }
    return uHash;
}

void OpenNetworkLib(lua_State* L)
{
    luaI_openlib(L, "Network", kMessageFunctions, 0);
    lua_pop(L, 1);
    // The second call finds the table made by the first and adds to it. Each call leaves the table
    // on the stack, hence the pops.
    luaI_openlib(L, "Network", kHashFunctions, 0);
    lua_pop(L, 1);
}
