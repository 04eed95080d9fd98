#include "TOK/Script/luaErrorText.h"

#include <atomic>
#include <cstring>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crString.h"
#include "TOK/App/appConsoleQueue.h"
#include "lua.h"

namespace {

// Calls visit(source, line) for each stack level from iFirstLevel out.
template <typename Visit>
void ForEachStackLevel(lua_State* L, int iFirstLevel, Visit visit)
{
    lua_Debug ar;
    for (int iLevel = iFirstLevel; lua_getstack(L, iLevel, &ar); ++iLevel) {
        lua_getinfo(L, "Sl", &ar);
        const char* szSource = std::strcmp(ar.short_src, "[C]") == 0 ? "C function caller" : ar.short_src;
        visit(szSource, ar.currentline);
    }
}

std::atomic<bool> g_bPrintingBacktrace{false};

} // namespace

std::string FormatLuaError(lua_State* L, std::string_view message)
{
    std::string strText;
    lua_Debug ar;
    if (lua_getstack(L, 1, &ar) && lua_getinfo(L, "Sl", &ar) && ar.currentline > 0)
        strText = BAS::FormatString("%s:%d: ", ar.short_src, ar.currentline);
    if (lua_getstack(L, 0, &ar)) {
        lua_getinfo(L, "n", &ar);
        strText += "function '";
        strText += ar.name ? ar.name : "?";
        strText += "' - ";
    }
    strText += message;
    return strText;
}

void DumpLuaStack(lua_State* L, int iFirstLevel)
{
    ForEachStackLevel(L, iFirstLevel, [](const char* szSource, int iLine) {
        PrintToConsole(BAS::FormatString("%s(%d)", szSource, iLine).c_str());
        if (BAS::g_catDebug.m_bEnabled)
            BAS::Log(BAS::g_catDebug, "%s(%d)", szSource, iLine);
    });
}

std::string FormatLuaStack(lua_State* L, int iFirstLevel)
{
    std::string strStack;
    ForEachStackLevel(L, iFirstLevel, [&](const char* szSource, int iLine) {
        strStack += BAS::FormatString("%s(%d)\n", szSource, iLine);
    });
    return strStack;
}

void PrintLuaBacktrace(lua_State* L, int iFirstLevel)
{
    if (g_bPrintingBacktrace.exchange(true))
        return;
    struct ClearFlag {
        ~ClearFlag() { g_bPrintingBacktrace = false; }
    } clearFlag;
    ReportError("--- Called from : ---");
    DumpLuaStack(L, iFirstLevel);
    ReportError("--- End of stack dump ---");
    ReportError("\n");
}
