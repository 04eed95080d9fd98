/*
 * Backs the script assert. When the first argument is false or nil, the message and one line per
 * stack level go to both the console and the debug log.
 */
#include "TOK/Script/luaAssert.h"

#include <cstring>
#include <string>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crString.h"
#include "TOK/App/appConsoleQueue.h"
#include "lauxlib.h"
#include "lua.h"

namespace {

void ReportLine(const char* szLine)
{
    PrintToConsole(szLine);
    BAS_LOG(BAS::g_catDebug, "%s", szLine);
}

void ReportStack(lua_State* L)
{
    lua_Debug ar;
    // Level 0 is this C function, so the walk starts at its caller, where the assertion stands.
    for (int iLevel = 1; lua_getstack(L, iLevel, &ar); ++iLevel) {
        lua_getinfo(L, "Sl", &ar);
        // A C function has no current line; Lua gives -1, so its entry ends in "(-1)".
        const char* szSource = std::strcmp(ar.short_src, "[C]") == 0 ? "C function caller" : ar.short_src;
        std::string strLine = BAS::FormatString("%s(%d)", szSource, ar.currentline);
        if (iLevel == 1)
            strLine += "   <--- Assertion failed here";
        ReportLine(strLine.c_str());
    }
}

} // namespace

int LuaAssert(lua_State* L)
{
    luaL_checkany(L, 1);
    if (!lua_toboolean(L, 1)) {
        // A number message is read as text from a copy: it is returned as
        // the number it is.
        const bool bNumber = lua_type(L, 2) == LUA_TNUMBER;
        if (bNumber)
            lua_pushvalue(L, 2);
        const char* szMessage = bNumber ? lua_tostring(L, -1) : luaL_optstring(L, 2, "");
        ReportLine("Assert failed");
        ReportLine(szMessage);
        ReportLine("......... Dumping stack .........");
        ReportStack(L);
        ReportLine("........ End of stack dump .......");
        if (bNumber)
            lua_pop(L, 1);
    }
    // Only the arguments are left on the stack, so the script gets them all back: assert(v, msg)
    // yields v and msg.
    return lua_gettop(L);
}
