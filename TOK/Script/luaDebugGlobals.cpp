// Developers' diagnostics: script back-traces of the calling state or of a
// coroutine, statistics resets, the build version, a bitwise xor, the
// session's fixed time step and a deliberate crash.
#include <algorithm>
#include <string>

#include "BAS/Core/memStatsAlloc.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaErrorText.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaViewLib.h"

namespace {

int* volatile s_pNowhere = nullptr;

// The crash guard reports a memory-access fault with the last script lines
// and ends the process; the fault is kept from the sanitizers' checks.
__attribute__((noinline, no_sanitize("address", "undefined"))) int Crash(lua_State*)
{
    *s_pNowhere = 0;
    return 0;
}

// The state a back-trace is of, the coroutine of the first argument or the
// caller, and the level it starts from, the next argument (0 when missing,
// negative or no number).
struct StackArguments {
    lua_State* L;
    int iLevel;
};

StackArguments ReadStackArguments(lua_State* L)
{
    const bool bThread = lua_isthread(L, 1);
    const int iLevel = static_cast<int>(lua_tointeger(L, bThread ? 2 : 1));
    return {bThread ? lua_tothread(L, 1) : L, std::max(iLevel, 0)};
}

int GetStack(lua_State* L)
{
    const StackArguments args = ReadStackArguments(L);
    const std::string strStack = FormatLuaStack(args.L, args.iLevel);
    lua_pushlstring(L, strStack.data(), strStack.size());
    return 1;
}

int DumpStack(lua_State* L)
{
    const StackArguments args = ReadStackArguments(L);
    DumpLuaStack(args.L, args.iLevel);
    return 0;
}

int DumpStackForErrMsg(lua_State* L)
{
    const StackArguments args = ReadStackArguments(L);
    PrintLuaBacktrace(args.L, args.iLevel);
    return 0;
}

int ResetMemStats(lua_State*)
{
    BAS::ResetAllocStats();
    return 0;
}

// There is no engine profiler to report or restart.
int ResetProfile(lua_State* L)
{
    const char* szFile = nullptr;
    ReadLuaArgumentsOrReport(L, szFile);
    return 0;
}

int MemCheckpoint(lua_State*)
{
    return 0;
}

int Version(lua_State* L)
{
    return g_pVersion ? PushLuaString(L, g_pVersion->GetVersionText()) : 0;
}

int Xor(lua_State* L)
{
    int iA = 0, iB = 0;
    if (!ReadLuaArgumentsOrReport(L, iA, iB))
        return PushLuaInt(L, 0);
    return PushLuaInt(L, iA ^ iB);
}

// A wrong argument leaves the step as it was.
int SetOverrideTimeStep(lua_State* L)
{
    int iStep = 0;
    if (ReadLuaArgumentsOrReport(L, iStep) && TOK::g_pGameSession)
        TOK::g_pGameSession->SetTimeStepOverride(iStep);
    return 0;
}

} // namespace

const luaL_Reg g_LuaDebugGlobals[] = {
    {"Crash", Crash},
    {"GetStack", GetStack},
    {"DumpStack", DumpStack},
    {"DumpStackForErrMsg", DumpStackForErrMsg},
    {"ResetMemStats", ResetMemStats},
    {"ResetProfile", ResetProfile},
    {"SetOverrideTimeStep", SetOverrideTimeStep},
    {"xor", Xor},
    {"Version", Version},
    {"MemCheckpoint", MemCheckpoint},
    {nullptr, nullptr},
};
