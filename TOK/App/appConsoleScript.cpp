#include "TOK/App/appConsoleScript.h"

#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaState.h"

namespace {

struct ConsoleCall {
    const char* szFunction;
    int iArgs; // 0, or 1 with the flag, or 2 with the text and the flag
    const char* szText;
    bool bFlag;
    bool bResult;
};

// Runs inside lua_cpcall, so a missing "UI" or a failing lookup is caught too.
int CallConsoleFunction(lua_State* L)
{
    auto* pCall = static_cast<ConsoleCall*>(lua_touserdata(L, 1));
    lua_getglobal(L, "UI");
    lua_getfield(L, -1, pCall->szFunction);
    if (pCall->iArgs == 2)
        lua_pushstring(L, pCall->szText);
    if (pCall->iArgs >= 1)
        lua_pushboolean(L, pCall->bFlag);
    lua_call(L, pCall->iArgs, 1);
    pCall->bResult = lua_toboolean(L, -1) != 0;
    return 0;
}

// False when the call did not run to its end.
bool RunConsoleCall(ConsoleCall& call)
{
    lua_State* L = g_LuaState;
    if (!L)
        return false;
    int iTop = lua_gettop(L);
    bool bCalled = lua_cpcall(L, CallConsoleFunction, &call) == 0;
    lua_settop(L, iTop);
    return bCalled;
}

bool CallConsole(ConsoleCall call)
{
    return RunConsoleCall(call) && call.bResult;
}

} // namespace

void AddConsoleLog(const char* szText)
{
    CallConsole({"AddConsoleLog", 2, szText, true, false});
}

void ShowConsoleLog()
{
    CallConsole({"ShowConsoleLog", 1, nullptr, g_bDeveloper, false});
}

bool IsConsoleInited()
{
    return CallConsole({"IsInited", 0, nullptr, false, false});
}

void DestroyConsole()
{
    CallConsole({"DestroyConsole", 0, nullptr, false, false});
}

bool CallUIFunction(const char* szFunction)
{
    return CallConsole({szFunction, 0, nullptr, false, false});
}

bool CallUIFunction(const char* szFunction, bool bFlag)
{
    return CallConsole({szFunction, 1, nullptr, bFlag, false});
}

bool RunUIFunction(const char* szFunction)
{
    ConsoleCall call{szFunction, 0, nullptr, false, false};
    return RunConsoleCall(call);
}
