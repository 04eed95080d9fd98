/*
 * Supplies the failing side of argument reading: the text for a wrong count, and the output of a
 * finished error.
 */
#include "TOK/Script/luaArgumentReader.h"

#include <cstdio>

#include "TOK/App/appConsoleQueue.h"
#include "TOK/Script/luaErrorText.h"
#include "lua.h"

bool CheckLuaArgumentCount(lua_State* L, int iExpected, LuaReadResult& result)
{
    // Explicit nils count: f(1, nil) has a top of 2.
    int iCount = lua_gettop(L);
    if (iCount == iExpected)
        return true;
    char szText[1024];
    std::snprintf(szText, sizeof szText, "Invalid number of arguments - %d expected, got %d", iExpected, iCount);
    result.error = szText;
    return false;
}

void ReportLuaError(lua_State* L, std::string_view message)
{
    ReportError(FormatLuaError(L, message).c_str());
    PrintLuaBacktrace(L, 2);
}
