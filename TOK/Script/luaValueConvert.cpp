/*
 * Turns the script value at a stack index into an engine integer, float or string, choosing the
 * conversion by the value's exact Lua type. Strings bound for a number go through the text
 * scanners, whose answer becomes the result.
 */
#include "TOK/Script/luaValueConvert.h"

#include "TOK/Script/luaTextScan.h"
#include "lua.h"

namespace TOK {

bool LuaToInt(lua_State* L, int iIndex, int32_t& iOut)
{
    switch (lua_type(L, iIndex)) {
    case LUA_TNUMBER:
        iOut = lua_tonumber(L, iIndex);
        return true;
    case LUA_TBOOLEAN:
        iOut = lua_toboolean(L, iIndex) ? 1 : 0;
        return true;
    case LUA_TSTRING: {
        const char* szText = lua_tostring(L, iIndex);
        // Only the first two characters decide, so "-0x10" takes the decimal scan, which ends at
        // the x and reads 0.
        const bool bHex = szText[0] == '0' && (szText[1] == 'x' || szText[1] == 'X');
        return bHex ? ScanHexInt(szText, iOut) : ScanDecimalInt(szText, iOut);
    }
    default:
        return false;
    }
}

bool LuaToFloat(lua_State* L, int iIndex, float& fOut)
{
    switch (lua_type(L, iIndex)) {
    case LUA_TNUMBER:
        fOut = static_cast<float>(lua_tonumber(L, iIndex));
        return true;
    case LUA_TSTRING:
        return ScanFloat(lua_tostring(L, iIndex), fOut);
    default:
        return false;
    }
}

bool LuaToStr(lua_State* L, int iIndex, std::string& strOut)
{
    if (lua_type(L, iIndex) != LUA_TSTRING) return false;
    size_t uLength = 0;
    // Taking the length from the core keeps zero bytes inside the text.
    const char* szText = lua_tolstring(L, iIndex, &uLength);
    strOut.assign(szText, uLength);
    return true;
}

} // namespace TOK
