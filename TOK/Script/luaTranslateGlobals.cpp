// Translation for scripts through the base library's translation table,
// which asks the script function TranslateText. Nothing here raises: a bad
// argument is reported with its back-trace and answered harmlessly (the
// empty text, false or nothing) so the calling script goes on.
#include <string>
#include <vector>

#include "BAS/Core/crReg.h"
#include "BAS/Core/loc.h"
#include "TOK/Script/luaEngineGlobals.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"

namespace {

int PushText(lua_State* L, const std::string& strText)
{
    lua_pushlstring(L, strText.data(), strText.size());
    return 1;
}

// The one-text functions: f of the text, or the empty text after a bad one.
template <std::string (*f)(const std::string&)>
int OfText(lua_State* L)
{
    const char* szText = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szText))
        return PushText(L, std::string());
    return PushText(L, f(szText));
}

std::string Translate(const std::string& strText) { return BAS::TranslateText(strText); }

// Checks its own arguments: a format, then strings or numbers.
int Translatef(lua_State* L)
{
    const int iCount = lua_gettop(L);
    const char* szError = nullptr;
    if (iCount == 0)
        szError = "iArgs > 0";
    else if (lua_type(L, 1) != LUA_TSTRING)
        szError = "lua_type(L, 1) == LUA_TSTRING";
    for (int i = 2; !szError && i <= iCount; ++i) {
        if (!lua_isstring(L, i))  // numbers too
            szError = "lua_isstring(L, i) || lua_isnumber(L, i)";
    }
    if (szError) {
        ReportLuaError(L, szError);
        return PushText(L, std::string());
    }
    std::vector<std::string> args;
    args.reserve(iCount - 1);
    for (int i = 2; i <= iCount; ++i) {
        size_t uLength = 0;
        const char* szArg = lua_tolstring(L, i, &uLength);
        args.emplace_back(szArg, uLength);
    }
    size_t uFormatLength = 0;
    const char* szFormat = lua_tolstring(L, 1, &uFormatLength);
    return PushText(L, BAS::FormatTextArgs(std::string(szFormat, uFormatLength), args));
}

int UseAltLanguage(lua_State* L)
{
    bool bOn = false;
    if (!ReadLuaArgumentsOrReport(L, bOn))
        return PushLuaBool(L, false);
    BAS::SetAltLanguage(bOn);
    return 0;
}

int IsAltLanguage(lua_State* L) { return PushLuaBool(L, BAS::IsAltLanguage()); }
int GetLanguage(lua_State* L) { return PushText(L, BAS::GetRegistryLanguage()); }

int IsEntangled(lua_State* L)
{
    const char* szText = nullptr;
    return PushLuaBool(L, ReadLuaArgumentsOrReport(L, szText));
}

} // namespace

const luaL_Reg g_LuaTranslateGlobals[] = {
    {"GetLanguage", GetLanguage},
    {"IsEntangled", IsEntangled},
    {"Entangle", OfText<BAS::Entangle>},
    {"Disentangle", OfText<BAS::Disentangle>},
    {"Translate", OfText<Translate>},
    {"TranslateTuple", OfText<BAS::TranslateTuple>},
    {"Translatef", Translatef},
    {"UseAltLanguage", UseAltLanguage},
    {"IsAltLanguage", IsAltLanguage},
    {nullptr, nullptr},
};
