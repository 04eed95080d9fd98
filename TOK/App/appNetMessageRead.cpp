/*
 * Decodes one tagged value from a byte buffer and pushes it on the Lua stack. Value reads the tag
 * and picks a helper; Table calls Value again for its keys and values. The helpers advance the
 * caller's position by reference and check the remaining bytes before reading. One that returns
 * false leaves nothing pushed, which lets Table pop an exact count. Handles become objects through
 * lookups in script tables.
 */
#include "TOK/App/appNetMessage.h"

#include "TOK/Script/luaPointBox.h"
#include "lua.h"

namespace TOK::Net {
namespace {

struct Reader {
    lua_State* L;
    const uint8_t* pData;
    size_t uSize;
    size_t& uPosition;

    // Needs uPosition no greater than uSize, as the subtraction is unsigned. Written this way, a
    // large uBytes cannot overflow a sum.
    bool Has(size_t uBytes) const { return uSize - uPosition >= uBytes; }

    // Caller checked Has.
    int32_t Biased(int iBytes)
    {
        // Only the highest byte carries the bias of 128. Bytes 2C 81 give 44 + (129 - 128) * 256 =
        // 300, and FF 7F give 255 - 256 = -1.
        uint32_t uLow = 0;
        for (int i = 0; i < iBytes - 1; ++i)
            uLow |= uint32_t(pData[uPosition + size_t(i)]) << (8 * i);
        const int64_t iHigh = int64_t(pData[uPosition + size_t(iBytes) - 1]) - 128;
        uPosition += size_t(iBytes);
        // Multiplies in 64 bits because the high part may be negative.
        return static_cast<int32_t>(iHigh * (int64_t(1) << (8 * (iBytes - 1))) + uLow);
    }

    bool Number(int iBytes)
    {
        if (!Has(size_t(iBytes)))
            return false;
        lua_pushinteger(L, Biased(iBytes));
        return true;
    }

    bool String(int iLengthBytes)
    {
        if (!Has(size_t(iLengthBytes)))
            return false;
        // The length is plain little-endian without bias: 2C 01 means 300 bytes.
        size_t uLength = pData[uPosition];
        if (iLengthBytes == 2)
            uLength |= size_t(pData[uPosition + 1]) << 8;
        uPosition += size_t(iLengthBytes);
        // The length comes from the data, so the text needs its own check.
        if (!Has(uLength))
            return false;
        lua_pushlstring(L, reinterpret_cast<const char*>(pData + uPosition), uLength);
        uPosition += uLength;
        return true;
    }

    bool Point(bool bZ, int iBytes)
    {
        if (!Has(size_t(iBytes) * (bZ ? 3 : 2)))
            return false;
        // Separate statements fix the order x, y, z; the evaluation order of function arguments is
        // unspecified.
        const int32_t x = Biased(iBytes);
        const int32_t y = Biased(iBytes);
        const int32_t z = bZ ? Biased(iBytes) : BAS::Point::kNoZ;
        PushLuaPoint(L, x, y, z);
        return true;
    }

    bool SyncHandle(int iBytes)
    {
        if (!Has(size_t(iBytes)))
            return false;
        ResolveSyncHandle(L, Biased(iBytes));
        return true;
    }

    bool NetHandle(int iHandleBytes)
    {
        // The authority always takes four bytes. With no handle bytes, the handle is 0.
        if (!Has(4 + size_t(iHandleBytes)))
            return false;
        const int32_t iAuthority = Biased(4);
        const int32_t iHandle = iHandleBytes ? Biased(iHandleBytes) : 0;
        ResolvePlayerHandle(L, iAuthority, iHandle);
        return true;
    }

    bool Table(int iDepth)
    {
        // Room for the table, a key, a value and a resolver's lookups.
        if (iDepth >= kMaxTableNesting || !Has(1) || !lua_checkstack(L, 8))
            return false;
        lua_newtable(L);
        // The byte tested here is covered by Has(1) above on the first pass and by the check at
        // the loop's end afterwards.
        while (pData[uPosition] != kTableEnd) {
            if (!Value(iDepth + 1)) {
                lua_pop(L, 1);
                return false;
            }
            if (!Value(iDepth + 1)) {
                // The key is already on the stack here, so both it and the table go. An end tag in
                // the value's place also lands here.
                lua_pop(L, 2);
                return false;
            }
            lua_settable(L, -3);
            if (!Has(1)) {
                lua_pop(L, 1);
                return false;
            }
        }
        ++uPosition;
        return true;
    }

    bool Value(int iDepth)
    {
        if (!Has(1))
            return false;
        const uint8_t uTag = pData[uPosition++];
        switch (uTag) {
        case kNil: lua_pushnil(L); return true;
        case kTrue: lua_pushboolean(L, 1); return true;
        case kFalse: lua_pushboolean(L, 0); return true;
        case kZero: lua_pushinteger(L, 0); return true;
        case kInt1: return Number(1);
        case kInt2: return Number(2);
        case kInt3: return Number(3);
        case kInt4: return Number(4);
        case kEmptyString: lua_pushlstring(L, "", 0); return true;
        case kString1: return String(1);
        case kString2: return String(2);
        case kTableStart: return Table(iDepth);
        case kPoint2Short: return Point(false, 2);
        case kPoint3Short: return Point(true, 2);
        case kPoint2Long: return Point(false, 4);
        case kPoint3Long: return Point(true, 4);
        case kSyncShort: return SyncHandle(2);
        case kSyncLong: return SyncHandle(4);
        case kNetShort: return NetHandle(2);
        case kNetLong: return NetHandle(4);
        case kNetZero: return NetHandle(0);
        default:
            // Tag 0x64 is "Tick" and 0x67 is "Spawn"; tags past the last name are refused.
            if (uTag >= kFirstMessageName && uTag < kFirstMessageName + kMessageNameCount) {
                lua_pushstring(L, kMessageNames[uTag - kFirstMessageName]);
                return true;
            }
            return false;
        }
    }
};

// Pushes t[key] of the table at the top with normal indexing, popping the
// table; nil when it is no table.
void IndexAndReplace(lua_State* L, int32_t iKey)
{
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    lua_pushinteger(L, iKey);
    lua_gettable(L, -2);
    // Removes the table from under the result, so the stack height stays as it was.
    lua_remove(L, -2);
}

} // namespace

bool NetUnserializeValue(lua_State* L, const uint8_t* pData, size_t uSize, size_t& uPosition)
{
    Reader reader{L, pData, uSize, uPosition};
    const size_t uStart = uPosition;
    if (reader.Value(0))
        return true;
    // Rewinds the caller's position, since a failed value may have consumed bytes.
    uPosition = uStart;
    return false;
}

void ResolveSyncHandle(lua_State* L, int32_t iHandle)
{
    lua_getglobal(L, "game");
    if (lua_istable(L, -1))
        lua_getfield(L, -1, "SyncHandles");
    else
        lua_pushnil(L);
    // Drops the value of "game", leaving just the handle table or nil for IndexAndReplace.
    lua_remove(L, -2);
    IndexAndReplace(L, iHandle);
}

void ResolvePlayerHandle(lua_State* L, int32_t iAuthority, int32_t iHandle)
{
    lua_getglobal(L, "Network");
    if (lua_istable(L, -1))
        lua_getfield(L, -1, "PlayerResolve");
    else
        lua_pushnil(L);
    lua_remove(L, -2);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    lua_pushinteger(L, iAuthority);
    // The call is unprotected, so a script error in PlayerResolve passes on to the caller.
    lua_call(L, 1, 1);
    // Both nil and false count as no record.
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    lua_getfield(L, -1, "Handles");
    lua_remove(L, -2);
    IndexAndReplace(L, iHandle);
}

} // namespace TOK::Net
