// The value classes of engine variables and their one change rule: convert,
// compare, and only a stored change marks the variable and calls back.
#include <charconv>

#include "TOK/Script/luaValueConvert.h"
#include "TOK/Script/luaVar.h"
#include "lua.h"

namespace TOK {

LuaInt::LuaInt(const char* szName, ChangeCallback pfnChanged, int32_t iDefault)
    : LuaVar(szName, pfnChanged), m_iValue(iDefault)
{
}

void LuaInt::Set(int32_t iValue)
{
    // The exchange stores and fetches the old value in one step, so with several writers each
    // compares against the value it really replaced.
    if (m_iValue.exchange(iValue, std::memory_order_relaxed) != iValue) Touch();
}

bool LuaInt::SetFromLua(lua_State* L, int iIndex)
{
    int32_t iValue = 0;
    if (!LuaToInt(L, iIndex, iValue)) return false;
    // Going through Set gives script writes the same change test and callback as engine writes.
    Set(iValue);
    return true;
}

void LuaInt::PushToLua(lua_State* L) const { lua_pushnumber(L, Get()); }

LuaFloat::LuaFloat(const char* szName, ChangeCallback pfnChanged, float fDefault)
    : LuaVar(szName, pfnChanged), m_fValue(fDefault)
{
}

void LuaFloat::Set(float fValue)
{
    const float fOld = m_fValue.exchange(fValue, std::memory_order_relaxed);
    // Written as a negated equality because NaN equals nothing, itself included. 0.0 and -0.0
    // compare equal, so swapping them stores the new sign without a touch.
    if (!(fOld == fValue)) Touch();
}

bool LuaFloat::SetFromLua(lua_State* L, int iIndex)
{
    float fValue = 0;
    if (!LuaToFloat(L, iIndex, fValue)) return false;
    Set(fValue);
    return true;
}

void LuaFloat::PushToLua(lua_State* L) const
{
    // Fixed notation of the largest float takes 39 digits and the fraction 6.
    char szText[64];
    const std::to_chars_result r = std::to_chars(szText, szText + sizeof szText, Get(), std::chars_format::fixed, 5);
    // std::to_chars writes no terminating zero, so the length comes from its end pointer; 0.5 is
    // pushed as the seven characters "0.50000".
    lua_pushlstring(L, szText, static_cast<size_t>(r.ptr - szText));
}

LuaStr::LuaStr(const char* szName, ChangeCallback pfnChanged, std::string_view strDefault)
    : LuaVar(szName, pfnChanged), m_strValue(strDefault)
{
}

std::string LuaStr::Get() const
{
    std::lock_guard lock(m_lock);
    return m_strValue;
}

void LuaStr::Set(std::string_view strValue)
{
    {
        std::lock_guard lock(m_lock);
        if (m_strValue == strValue) return;
        m_strValue = strValue;
    }
    // Called after the lock is released: the callback may read or set this variable, and
    // std::mutex cannot be locked twice by one thread.
    Touch();
}

bool LuaStr::SetFromLua(lua_State* L, int iIndex)
{
    std::string strValue;
    if (!LuaToStr(L, iIndex, strValue)) return false;
    Set(strValue);
    return true;
}

void LuaStr::PushToLua(lua_State* L) const
{
    // Held until Lua has made its own copy of the characters, since a concurrent Set could
    // otherwise change the buffer during the push.
    std::lock_guard lock(m_lock);
    lua_pushlstring(L, m_strValue.data(), m_strValue.size());
}

} // namespace TOK
