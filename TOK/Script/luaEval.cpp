#include "TOK/Script/luaEval.h"

#include <cstdarg>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crString.h"
#include "TOK/App/appGameLock.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaValueConvert.h"
#include "lauxlib.h"

namespace {

template <class T>
using Converter = bool (*)(lua_State* L, int iIndex, T& out);

void LogEvalError(lua_State* L)
{
    const char* szError = lua_tostring(L, -1);
    BAS_LOG(BAS::g_catDebug, "LuaEval %s", szError ? szError : "");
}

// The text is its own chunk name, so errors show what was run.
template <class T>
bool Evaluate(const std::string& strScript, Converter<T> pfnConvert, T& result)
{
    BAS::ScopedLock lock(&GameLock);
    lua_State* L = g_LuaState;
    if (!L) return false;
    const int iTop = lua_gettop(L);
    bool bConverted = false;
    if (luaL_loadbuffer(L, strScript.data(), strScript.size(), strScript.c_str()) != 0 ||
        lua_pcall(L, 0, 1, 0) != 0)
        LogEvalError(L);
    else
        bConverted = pfnConvert(L, -1, result);
    lua_settop(L, iTop);
    return bConverted;
}

template <class T>
T EvaluateOr(T fallback, Converter<T> pfnConvert, const char* szFormat, va_list args)
{
    const std::string strScript = BAS::FormatStringV(szFormat, args);
    T result = fallback;
    return Evaluate(strScript, pfnConvert, result) ? result : fallback;
}

} // namespace

int32_t LuaEvalInt(int32_t iDefault, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const int32_t iResult = EvaluateOr<int32_t>(iDefault, TOK::LuaToInt, szFormat, args);
    va_end(args);
    return iResult;
}

float LuaEvalFloat(float fDefault, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const float fResult = EvaluateOr<float>(fDefault, TOK::LuaToFloat, szFormat, args);
    va_end(args);
    return fResult;
}

std::string LuaEvalString(const std::string& strDefault, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    std::string strResult = EvaluateOr<std::string>(strDefault, TOK::LuaToStr, szFormat, args);
    va_end(args);
    return strResult;
}

bool LuaEvalHook(const std::string& strScript, std::string& strResult)
{
    return Evaluate<std::string>(strScript, TOK::LuaToStr, strResult);
}
