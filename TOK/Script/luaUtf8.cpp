// On bad arguments these functions report and answer 0, so text code that
// adds positions goes on with a number.
#include "TOK/Script/luaUtf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "BAS/Data/dtUtf8.h"
#include "TOK/Script/luaArgumentReader.h"
#include "lua.h"

namespace {

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte position reached from uPos by iCount characters, held to
// 0 .. uLength.
uint32_t Move(const char* szText, uint32_t uLength, uint32_t uPos, int32_t iCount)
{
    for (; iCount > 0 && uPos < uLength; --iCount) {
        ++uPos;
        while (uPos < uLength && IsContinuation(szText[uPos]))
            ++uPos;
    }
    for (; iCount < 0 && uPos > 0; ++iCount) {
        --uPos;
        while (uPos > 0 && IsContinuation(szText[uPos]))
            --uPos;
    }
    return uPos;
}

int ReportZero(const LuaReadResult& args)
{
    ReportLuaError(args.L, args.error);
    lua_pushinteger(args.L, 0);
    return 1;
}

int Len(lua_State* L)
{
    const char* szText = nullptr;
    LuaReadResult args = LuaArgumentReader(L, szText);
    if (!args.error.empty())
        return ReportZero(args);
    lua_pushinteger(L, BAS::UTF8::Length(szText));
    return 1;
}

// Characters i..j counted from 1, negative ones from the end; an empty or
// inverted range gives "".
int Sub(lua_State* L)
{
    const char* szText = nullptr;
    int iFirst = 0;
    int iLast = -1;
    LuaReadResult args =
        lua_gettop(L) == 2 ? LuaArgumentReader(L, szText, iFirst) : LuaArgumentReader(L, szText, iFirst, iLast);
    if (!args.error.empty())
        return ReportZero(args);
    const int64_t iCount = BAS::UTF8::Length(szText);
    const int64_t iStart = std::clamp<int64_t>(iFirst < 0 ? iFirst + iCount : int64_t(iFirst) - 1, 0, iCount);
    const int64_t iEnd = std::clamp<int64_t>(iLast < 0 ? iLast + iCount + 1 : iLast, 0, iCount);
    if (iEnd <= iStart) {
        lua_pushliteral(L, "");
        return 1;
    }
    const auto uLength = static_cast<uint32_t>(std::strlen(szText));
    const uint32_t uStart = Move(szText, uLength, 0, int32_t(iStart));
    const uint32_t uEnd = Move(szText, uLength, uStart, int32_t(iEnd - iStart));
    lua_pushlstring(L, szText + uStart, uEnd - uStart);
    return 1;
}

// The first UTF-16 unit of character i counted from 0; 0 outside the text.
int PushFirstUnit(lua_State* L, const char* szText, uint32_t uLength, int iIndex)
{
    char16_t units[2] = {0, 0};
    if (iIndex >= 0) {
        const uint32_t uPos = Move(szText, uLength, 0, iIndex);
        if (uPos < uLength)
            BAS::UTF8::ToUTF16(units, szText + uPos, units + 2, 1);
    }
    lua_pushinteger(L, units[0]);
    return 1;
}

// The byte range of character i counted from 0.
int PushCharRange(lua_State* L, const char* szText, uint32_t uLength, int iIndex)
{
    const uint32_t uStart = Move(szText, uLength, 0, iIndex);
    lua_pushinteger(L, lua_Integer(uStart));
    lua_pushinteger(L, lua_Integer(Move(szText, uLength, uStart, 1)));
    return 2;
}

// The frame of the functions of a text and a character index.
template <int (*Push)(lua_State*, const char*, uint32_t, int)>
int CharacterFunction(lua_State* L)
{
    const char* szText = nullptr;
    int iIndex = 0;
    LuaReadResult args = LuaArgumentReader(L, szText, iIndex);
    if (!args.error.empty())
        return ReportZero(args);
    return Push(L, szText, static_cast<uint32_t>(std::strlen(szText)), iIndex);
}

int Advance(lua_State* L)
{
    const char* szText = nullptr;
    int iPos = 0;
    int iCount = 0;
    LuaReadResult args = LuaArgumentReader(L, szText, iPos, iCount);
    if (!args.error.empty())
        return ReportZero(args);
    const auto uLength = static_cast<uint32_t>(std::strlen(szText));
    const auto uPos = static_cast<uint32_t>(iPos);
    lua_pushinteger(L, uPos < uLength ? lua_Integer(Move(szText, uLength, uPos, iCount)) : 0);
    return 1;
}

} // namespace

const luaL_Reg kLuaUtf8Functions[] = {
    {"len", Len},
    {"sub", Sub},
    {"byte", CharacterFunction<PushFirstUnit>},
    {nullptr, nullptr},
};

const luaL_Reg kLuaUtf8PositionFunctions[] = {
    {"len", Len},
    {"Advance", Advance},
    {"GetCharPos", CharacterFunction<PushCharRange>},
    {nullptr, nullptr},
};
