// Reads go to the block at the handle's position. A line is cut at the
// first terminator of the strongest kind in a chunk of 32767 bytes, so a
// later "\r\n" in text mode beats an earlier lone "\n".
#include "TOK/Script/luaFileRead.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "BAS/Core/crException.h"
#include "TOK/Script/luaFileHandle.h"
#include "lauxlib.h"
#include "lua.h"

namespace {

constexpr uint32_t kLineChunk = 32767;
constexpr uint32_t kCharsChunk = LUAL_BUFFERSIZE;
constexpr uint32_t kNumberWindow = 128;
constexpr uint32_t kNoLimit = 0xFFFFFFFFu;

struct LineEnd {
    uint32_t uOffset;
    uint32_t uLength; // 0 when none was found
    bool bStrongest;  // no later terminator could win over it
};

LineEnd FindLineEnd(const char* p, uint32_t uCount, bool bText)
{
    if (uCount == 0)
        return {0, 0, false};
    if (bText) {
        if (const void* pAt = memmem(p, uCount, "\r\n", 2))
            return {uint32_t(static_cast<const char*>(pAt) - p), 2, true};
    }
    if (const void* pAt = std::memchr(p, '\n', uCount))
        return {uint32_t(static_cast<const char*>(pAt) - p), 1, !bText};
    if (const void* pAt = std::memchr(p, '\r', uCount))
        return {uint32_t(static_cast<const char*>(pAt) - p), 1, false};
    return {0, 0, false};
}

// The bytes from the position to the window's end; none when the window
// does not hold the position.
uint32_t WindowBytes(const LuaFileHandle& handle, const char*& p)
{
    const uint32_t uOffset = handle.uPosition - handle.uWindowStart;
    if (!handle.pWindow || handle.uPosition < handle.uWindowStart || uOffset >= handle.uWindowLength)
        return 0;
    p = handle.pWindow + uOffset;
    return handle.uWindowLength - uOffset;
}

void FillWindow(LuaFileHandle& handle, uint32_t uSize)
{
    if (!handle.pWindow)
        handle.pWindow = new char[kLuaFileWindowSize];
    handle.uWindowLength = 0;
    const uint32_t uCount = std::min(kLuaFileWindowSize, uSize - handle.uPosition);
    handle.pBlock->Read(handle.uPosition, handle.pWindow, uCount);
    handle.uWindowStart = handle.uPosition;
    handle.uWindowLength = uCount;
}

// Appends the line's bytes to the buffer. What the window holds decides the
// line when it holds a terminator nothing later in the chunk could beat, or
// the whole chunk; else the window is read again from the position. An
// exception of the file layer ends the line with what was collected.
void CollectLine(LuaFileHandle& handle, uint32_t uSize, luaL_Buffer& buffer, bool& bFailed)
{
    try {
        for (;;) {
            const uint32_t uChunk = std::min(kLineChunk, uSize - handle.uPosition);
            const char* p = nullptr;
            uint32_t uHave = std::min(WindowBytes(handle, p), uChunk);
            LineEnd end = FindLineEnd(p, uHave, handle.bText);
            if (!end.bStrongest && uHave < uChunk) {
                FillWindow(handle, uSize);
                uHave = std::min(WindowBytes(handle, p), uChunk);
                end = FindLineEnd(p, uHave, handle.bText);
            }
            if (end.uLength) {
                luaL_addlstring(&buffer, p, end.uOffset);
                handle.uPosition += end.uOffset + end.uLength;
                return;
            }
            luaL_addlstring(&buffer, p, uHave);
            handle.uPosition += uHave;
            if (uHave < kLineChunk)
                return;
        }
    } catch (const BAS::Exception&) {
        bFailed = true;
    }
}

// Up to uWanted bytes (kNoLimit: the rest of the file); the result is
// empty at the end.
void PushChars(lua_State* L, LuaFileHandle& handle, uint32_t uWanted)
{
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    try {
        const uint32_t uSize = handle.pBlock->GetSize();
        while (uWanted > 0 && handle.uPosition < uSize) {
            const uint32_t uStep = std::min({kCharsChunk, uWanted, uSize - handle.uPosition});
            char* p = luaL_prepbuffer(&buffer);
            handle.pBlock->Read(handle.uPosition, p, uStep);
            luaL_addsize(&buffer, uStep);
            handle.uPosition += uStep;
            uWanted -= uStep;
        }
    } catch (const BAS::Exception&) {
    }
    luaL_pushresult(&buffer);
}

bool ReadChars(lua_State* L, LuaFileHandle& handle, uint32_t uCount)
{
    PushChars(L, handle, uCount);
    if (lua_objlen(L, -1) > 0)
        return true;
    lua_pop(L, 1);
    lua_pushnil(L);
    return false;
}

// A zero count answers "" while a byte can still be read.
bool TestEnd(lua_State* L, LuaFileHandle& handle)
{
    bool bMore = false;
    try {
        bMore = handle.uPosition < handle.pBlock->GetSize();
    } catch (const BAS::Exception&) {
    }
    if (bMore)
        lua_pushliteral(L, "");
    else
        lua_pushnil(L);
    return bMore;
}

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A decimal integer as strtol reads one, saturated to 32 bits; answers the
// bytes consumed, 0 when the bytes hold no number.
uint32_t ParseInteger(const char* p, uint32_t uCount, int32_t& iValue)
{
    uint32_t i = 0;
    while (i < uCount && IsBlank(p[i]))
        ++i;
    bool bNegative = false;
    if (i < uCount && (p[i] == '+' || p[i] == '-'))
        bNegative = p[i++] == '-';
    const uint32_t uDigits = i;
    int64_t iMagnitude = 0;
    for (; i < uCount && p[i] >= '0' && p[i] <= '9'; ++i)
        iMagnitude = std::min<int64_t>(iMagnitude * 10 + (p[i] - '0'), int64_t(1) << 31);
    if (i == uDigits)
        return 0;
    const int64_t iSigned = bNegative ? -iMagnitude : iMagnitude;
    iValue = int32_t(std::clamp<int64_t>(iSigned, INT32_MIN, INT32_MAX));
    return i;
}

bool ReadNumber(lua_State* L, LuaFileHandle& handle)
{
    char bytes[kNumberWindow];
    uint32_t uConsumed = 0;
    int32_t iValue = 0;
    try {
        const uint32_t uSize = handle.pBlock->GetSize();
        if (handle.uPosition < uSize) {
            const uint32_t uCount = std::min(kNumberWindow, uSize - handle.uPosition);
            handle.pBlock->Read(handle.uPosition, bytes, uCount);
            uConsumed = ParseInteger(bytes, uCount, iValue);
        }
    } catch (const BAS::Exception&) {
    }
    if (uConsumed == 0) {
        lua_pushnil(L);
        return false;
    }
    handle.uPosition += uConsumed;
    lua_pushinteger(L, iValue);
    return true;
}

bool ReadFormat(lua_State* L, LuaFileHandle& handle, int iFormat)
{
    if (lua_type(L, iFormat) == LUA_TNUMBER) {
        const auto uCount = static_cast<uint32_t>(lua_tointeger(L, iFormat));
        return uCount == 0 ? TestEnd(L, handle) : ReadChars(L, handle, uCount);
    }
    const char* szFormat = luaL_checkstring(L, iFormat);
    if (szFormat[0] != '*')
        luaL_argerror(L, iFormat, "invalid option");
    switch (szFormat[1]) {
    case 'n':
        return ReadNumber(L, handle);
    case 'l':
        return ReadLuaFileLine(L, handle);
    case 'a':
        PushChars(L, handle, kNoLimit);
        return true;
    case 'w':
        return luaL_error(L, "obsolete option `*w' to `read'");
    default:
        return luaL_argerror(L, iFormat, "invalid format");
    }
}

} // namespace

bool ReadLuaFileLine(lua_State* L, LuaFileHandle& handle)
{
    uint32_t uSize = 0;
    try {
        uSize = handle.pBlock->GetSize();
    } catch (const BAS::Exception&) {
    }
    if (handle.uPosition >= uSize) {
        lua_pushnil(L);
        return false;
    }
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    bool bFailed = false;
    CollectLine(handle, uSize, buffer, bFailed);
    luaL_pushresult(&buffer);
    if (!bFailed || lua_objlen(L, -1) > 0)
        return true;
    lua_pop(L, 1);
    lua_pushnil(L);
    return false;
}

int ReadLuaFileFormats(lua_State* L, LuaFileHandle& handle, int iFirst, int iLast)
{
    if (iFirst > iLast) {
        ReadLuaFileLine(L, handle);
        return 1;
    }
    luaL_checkstack(L, iLast - iFirst + 1 + 20, "too many arguments");
    int iCount = 0;
    for (int i = iFirst; i <= iLast; ++i) {
        ++iCount;
        if (!ReadFormat(L, handle, i))
            break;
    }
    return iCount;
}
