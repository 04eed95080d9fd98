/*
 * Turns Lua values into a compact byte string in which a value opens with a tag byte.
 * NetSerializeValue fixes the stack index and calls WriteValue, which picks a writer by Lua type;
 * WriteValue and WriteTable call each other to walk nested tables. Tables that stand for game
 * objects go out as handles instead of by content. The writers append to the caller's string and
 * keep no state of their own, so successive calls build up one message.
 */
#include "TOK/App/appNetMessage.h"

#include <cstring>

#include "TOK/Script/luaPointBox.h"
#include "lauxlib.h"
#include "lua.h"

namespace TOK::Net {
namespace {

// The range is lopsided, as in two's complement: one byte holds -128 to 127. The 64-bit type lets
// the 4-byte limit of 2^31 be computed without overflow.
bool Fits(int64_t v, int iBytes)
{
    const int64_t iHalf = int64_t(1) << (8 * iBytes - 1);
    return v >= -iHalf && v < iHalf;
}

// Adds half the range so that negative values become unsigned, then writes the low byte first.
// With two bytes, -1 becomes 0x7FFF and goes out as FF 7F. The caller must pick a width that Fits
// accepts, since higher bits are dropped.
void PutBiased(std::string& out, int32_t v, int iBytes)
{
    const uint32_t u = static_cast<uint32_t>(v) + (uint32_t(1) << (8 * iBytes - 1));
    for (int i = 0; i < iBytes; ++i)
        out += char(uint8_t(u >> (8 * i)));
}

void PutTagged(std::string& out, uint8_t uTag, int32_t v, int iBytes)
{
    out += char(uTag);
    PutBiased(out, v, iBytes);
}

// Picks the narrowest form: 127 takes the tag and one byte, 128 the tag and two, and 0 the tag
// alone.
void WriteNumber(std::string& out, int32_t v)
{
    if (v == 0)
        out += char(kZero);
    else if (Fits(v, 1))
        PutTagged(out, kInt1, v, 1);
    else if (Fits(v, 2))
        PutTagged(out, kInt2, v, 2);
    else if (Fits(v, 3))
        PutTagged(out, kInt3, v, 3);
    else
        PutTagged(out, kInt4, v, 4);
}

void WriteString(std::string& out, const char* pText, size_t uLength)
{
    // The cut comes first, so that the name lookup and the length bytes both see the shortened
    // text.
    uLength = std::min(uLength, kMaxStringBytes);
    if (uLength == 0) {
        out += char(kEmptyString);
        return;
    }
    // A known name shrinks to one byte that depends on its place in kMessageNames, so reordering
    // that list changes the message format.
    for (size_t i = 0; i < kMessageNameCount; ++i) {
        if (std::strlen(kMessageNames[i]) == uLength && std::memcmp(kMessageNames[i], pText, uLength) == 0) {
            out += char(kFirstMessageName + i);
            return;
        }
    }
    if (uLength <= 255) {
        out += char(kString1);
        out += char(uLength);
    } else {
        // Low byte first: 300 goes out as 2C 01. Two bytes reach 65535, which kMaxStringBytes must
        // not exceed.
        out += char(kString2);
        out += char(uLength & 0xFF);
        out += char(uLength >> 8);
    }
    out.append(pText, uLength);
}

void WritePoint(std::string& out, const BAS::Point& p)
{
    // One width serves all coordinates, so (40000, 5) is written long because of x alone.
    const bool bShort = Fits(p.x, 2) && Fits(p.y, 2) && (!p.HasZ() || Fits(p.z, 2));
    const int iBytes = bShort ? 2 : 4;
    out += char(p.HasZ() ? (bShort ? kPoint3Short : kPoint3Long) : (bShort ? kPoint2Short : kPoint2Long));
    PutBiased(out, p.x, iBytes);
    PutBiased(out, p.y, iBytes);
    if (p.HasZ())
        PutBiased(out, p.z, iBytes);
}

// A table whose "class" names an entry of game.g_Classes and that has a
// handle field of its own.
bool IsHandleObject(lua_State* L, int iTable)
{
    lua_getfield(L, iTable, "class");
    const int iType = lua_type(L, -1);
    if (iType != LUA_TSTRING && iType != LUA_TNUMBER) {
        lua_pop(L, 1);
        return false;
    }
    lua_getglobal(L, "game");
    bool bKnown = false;
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "g_Classes");
        if (lua_istable(L, -1)) {
            // From the bottom the stack now holds the class value, game and g_Classes, so -3
            // copies the class value as the lookup key.
            lua_pushvalue(L, -3);
            lua_gettable(L, -2);
            bKnown = !lua_isnil(L, -1);
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    if (!bKnown)
        return false;
    // Raw reads keep a handle inherited through a metatable from counting, whereas "class" above
    // may be inherited.
    for (const char* szField : {"SyncHandle", "NetHandle"}) {
        lua_pushstring(L, szField);
        lua_rawget(L, iTable);
        const bool bPresent = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (bPresent)
            return true;
    }
    return false;
}

// Pushes the table's own field.
int RawField(lua_State* L, int iTable, const char* szField)
{
    lua_pushstring(L, szField);
    lua_rawget(L, iTable);
    return lua_type(L, -1);
}

// SyncHandle wins over NetHandle, and a boolean in the chosen field is sent as nil. The table must
// have passed IsHandleObject; without either field it would be written as a zero handle.
void WriteHandleObject(lua_State* L, int iTable, std::string& out)
{
    if (RawField(L, iTable, "SyncHandle") != LUA_TNIL) {
        if (lua_isboolean(L, -1)) {
            out += char(kNil);
        } else {
            const int32_t v = int32_t(lua_tointeger(L, -1));
            Fits(v, 2) ? PutTagged(out, kSyncShort, v, 2) : PutTagged(out, kSyncLong, v, 4);
        }
        lua_pop(L, 1);
        return;
    }
    lua_pop(L, 1);
    RawField(L, iTable, "NetHandle");
    if (lua_isboolean(L, -1)) {
        out += char(kNil);
        lua_pop(L, 1);
        return;
    }
    const int32_t h = int32_t(lua_tointeger(L, -1));
    RawField(L, iTable, "Authority");
    const int32_t a = int32_t(lua_tointeger(L, -1));
    lua_pop(L, 2);
    // Authority comes before the handle, and a zero handle is told by its tag alone.
    if (h == 0) {
        PutTagged(out, kNetZero, a, 4);
    } else if (Fits(h, 2)) {
        PutTagged(out, kNetShort, a, 4);
        PutBiased(out, h, 2);
    } else {
        PutTagged(out, kNetLong, a, 4);
        PutBiased(out, h, 4);
    }
}

void WriteValue(lua_State* L, int iIndex, std::string& out, int iDepth);

// Room for the handle test and for one level's key and value.
constexpr int kStackPerTable = 8;

void WriteTable(lua_State* L, int iTable, std::string& out, int iDepth)
{
    if (!lua_checkstack(L, kStackPerTable))
        luaL_error(L, "Network.Serialize: stack overflow");
    // Handle objects are settled before the depth check, so one sitting at the limit is still
    // written.
    if (IsHandleObject(L, iTable)) {
        WriteHandleObject(L, iTable, out);
        return;
    }
    // A table holding itself would have no end.
    if (iDepth >= kMaxTableNesting)
        luaL_error(L, "Network.Serialize: tables nested deeper than %d", kMaxTableNesting);
    out += char(kTableStart);
    lua_pushnil(L);
    // Absolute indexes are passed because deeper calls push onto the stack. The value is popped
    // after each round, but the key stays, as lua_next needs it to find the next pair.
    while (lua_next(L, iTable)) {
        WriteValue(L, lua_gettop(L) - 1, out, iDepth + 1);
        WriteValue(L, lua_gettop(L), out, iDepth + 1);
        lua_pop(L, 1);
    }
    out += char(kTableEnd);
}

void WriteValue(lua_State* L, int iIndex, std::string& out, int iDepth)
{
    switch (lua_type(L, iIndex)) {
    case LUA_TNONE: return;
    case LUA_TNIL: out += char(kNil); return;
    case LUA_TBOOLEAN: out += char(lua_toboolean(L, iIndex) ? kTrue : kFalse); return;
    // Number keys take this branch and so never reach lua_tolstring, which would turn the key into
    // a string in place and upset the lua_next walk in WriteTable.
    case LUA_TNUMBER: WriteNumber(out, int32_t(lua_tointeger(L, iIndex))); return;
    case LUA_TSTRING: {
        size_t uLength = 0;
        const char* pText = lua_tolstring(L, iIndex, &uLength);
        WriteString(out, pText, uLength);
        return;
    }
    case LUA_TTABLE: WriteTable(L, iIndex, out, iDepth); return;
    case LUA_TUSERDATA: {
        const BAS::Point* pPoint = ToLuaPoint(L, iIndex);
        if (pPoint)
            WritePoint(out, *pPoint);
        else
            out += char(kNil);
        return;
    }
    default: out += char(kUnsendable); return;
    }
}

} // namespace

void NetSerializeValue(lua_State* L, int iIndex, std::string& out)
{
    // With three values on the stack, -1 becomes 3. Pseudo-indexes do not depend on the top and
    // pass unchanged.
    if (iIndex < 0 && iIndex > LUA_REGISTRYINDEX)
        iIndex = lua_gettop(L) + iIndex + 1;
    WriteValue(L, iIndex, out, 0);
}

} // namespace TOK::Net
