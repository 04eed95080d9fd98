/*
 * Resolves a dotted path to a script table with raw lookups, then walks it with lua_next, leaving
 * key and value on the main state's stack between calls. The derived constructors already call
 * Next, so a new enumerator stands on its first matching entry or is invalid. Callers loop while
 * IsValid, read the entry and call Next. Reads and steps count from the stack top, so anything
 * pushed in between must be popped first.
 */
#include "TOK/Script/luaTableEnum.h"

#include <cstdarg>

#include "BAS/Core/crString.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaTablePath.h"

namespace TOK {

namespace {

bool IsTable(int iType) { return iType == LUA_TTABLE; }
bool IsNumberOrString(int iType) { return iType == LUA_TNUMBER || iType == LUA_TSTRING; }

// Works on a copy: converting a number in place would change the key.
std::string TextOf(lua_State* L, int iIndex)
{
    const int iType = lua_type(L, iIndex);
    if (!IsNumberOrString(iType)) return std::string();
    lua_pushvalue(L, iIndex);
    size_t uLength = 0;
    const char* szText = lua_tolstring(L, -1, &uLength);
    // The explicit length keeps zero bytes inside a string.
    std::string strText(szText, uLength);
    lua_pop(L, 1);
    return strText;
}

void PushKey(lua_State* L, const LuaTablePathKey& key)
{
    // Number 3 and text "3" are different keys in Lua, so the type must match the table's.
    if (key.bNumber) lua_pushinteger(L, key.iNumber);
    else lua_pushlstring(L, key.strText.data(), key.strText.size());
}

} // namespace

// Each step replaces the table it looked into, so a path of any length
// needs only three stack slots.
CBaseTableEnum::CBaseTableEnum(const std::string& strPath) : m_iSavedTop(lua_gettop(g_LuaState))
{
    lua_State* L = g_LuaState;
    if (!lua_checkstack(L, 3)) BAS_THROW(CLuaTableReaderException);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    for (const LuaTablePathKey& key : ParseLuaTablePath(strPath)) {
        PushKey(L, key);
        lua_rawget(L, -2);
        lua_replace(L, -2);
        if (!lua_istable(L, -1)) {
            // The destructor does not run when the constructor throws, so the stack is cut back
            // here.
            lua_settop(L, m_iSavedTop);
            BAS_THROW(CLuaTableReaderException);
        }
    }
    m_iTable = lua_gettop(L);
    lua_pushnil(L);
}

CBaseTableEnum::~CBaseTableEnum() { lua_settop(g_LuaState, m_iSavedTop); }

void CBaseTableEnum::Advance(bool (*pfnQualifies)(int iType))
{
    lua_State* L = g_LuaState;
    do {
        // Only the value goes; lua_next needs the key to find the next entry. The first call has
        // just the nil key. At the end lua_next takes the key away too, so Next may be called only
        // while IsValid.
        if (m_bValid) lua_pop(L, 1);
        m_bValid = lua_next(L, m_iTable) != 0;
    } while (m_bValid && !pfnQualifies(lua_type(L, -1)));
}

CTableEnum::CTableEnum(const std::string& strPath) : CBaseTableEnum(strPath) { Next(); }
void CTableEnum::Next() { Advance(IsTable); }

CValueEnum::CValueEnum(const std::string& strPath) : CBaseTableEnum(strPath) { Next(); }
void CValueEnum::Next() { Advance(IsNumberOrString); }

BAS::RCPtr<CTableEnum> NewLuaTableEnum(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const std::string strPath = BAS::FormatStringV(szFormat, args);
    va_end(args);
    return new CTableEnum(strPath);
}

BAS::RCPtr<CValueEnum> NewLuaValueEnum(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const std::string strPath = BAS::FormatStringV(szFormat, args);
    va_end(args);
    return new CValueEnum(strPath);
}

std::string GetLuaEnumKey() { return TextOf(g_LuaState, -2); }
std::string GetLuaTopString() { return TextOf(g_LuaState, -1); }

} // namespace TOK
