#include "TOK/External/LuaProfiler/luaProfiler.h"

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "TOK/Script/luaProfileReport.h"
#include "lauxlib.h"
#include "lua.h"

// The script profiler times calls on the debug hook of each thread that runs
// while it is on: a call event opens a frame, its return closes it. Local
// time is the frame's time less that of the calls it made. A tail call keeps
// the frame it replaced open until the "tail return" that follows, so the
// replaced function's time includes the callee's. Errors unwind without
// return events: frames left behind that way are dropped, never recorded.
namespace {

using Clock = std::chrono::steady_clock;

struct ProfiledCall {
    std::string m_strName;
    std::string m_strSource;
    int m_iLineDefined;
    // The function and its call-info depth find the frame of a return event.
    const void* m_pFunction;
    int m_iDepth;
    Clock::time_point m_start;
    double m_dChildSeconds = 0.0;
};

using CallStack = std::vector<ProfiledCall>;

struct ScriptProfiler {
    bool m_bOn = false;
    // Each coroutine has its own stack of open calls.
    std::unordered_map<lua_State*, CallStack> m_stacks;
};

ScriptProfiler g_profiler;

// The running function of the hook's record, as an identity.
const void* HookedFunction(lua_State* L, lua_Debug* ar)
{
    lua_getinfo(L, "f", ar);
    const void* pFunction = lua_topointer(L, -1);
    lua_pop(L, 1);
    return pFunction;
}

void OpenCall(lua_State* L, lua_Debug* ar, CallStack& stack, Clock::time_point now)
{
    // A frame deeper than the new call was left by an error.
    while (!stack.empty() && stack.back().m_iDepth > ar->i_ci)
        stack.pop_back();
    const void* pFunction = HookedFunction(L, ar);
    lua_getinfo(L, "Sn", ar);
    stack.push_back(ProfiledCall{ar->name ? ar->name : "?", ar->source ? ar->source : "?", ar->linedefined,
                                 pFunction, ar->i_ci, now});
}

void CloseTopCall(CallStack& stack, Clock::time_point now)
{
    ProfiledCall call = std::move(stack.back());
    stack.pop_back();
    double dTotal = std::chrono::duration<double>(now - call.m_start).count();
    if (!stack.empty())
        stack.back().m_dChildSeconds += dTotal;
    RecordScriptProfileCall(call.m_strName.c_str(), call.m_strSource.c_str(), call.m_iLineDefined,
                            float(dTotal - call.m_dChildSeconds), float(dTotal));
}

// A tail-called function returns one level above the depth it was called at.
void CloseReturningCall(lua_State* L, lua_Debug* ar, CallStack& stack, Clock::time_point now)
{
    const void* pFunction = HookedFunction(L, ar);
    while (!stack.empty() && (stack.back().m_iDepth > ar->i_ci + 1 || stack.back().m_pFunction != pFunction))
        stack.pop_back();
    if (!stack.empty())
        CloseTopCall(stack, now);
}

void ProfilerHook(lua_State* L, lua_Debug* ar)
{
    if (!g_profiler.m_bOn) {
        lua_sethook(L, nullptr, 0, 0);
        return;
    }
    Clock::time_point now = Clock::now();
    CallStack& stack = g_profiler.m_stacks[L];
    switch (ar->event) {
    case LUA_HOOKCALL:
        OpenCall(L, ar, stack, now);
        break;
    case LUA_HOOKRET:
        CloseReturningCall(L, ar, stack, now);
        break;
    case LUA_HOOKTAILRET:
        if (!stack.empty())
            CloseTopCall(stack, now);
        break;
    default:
        break;
    }
}

void StopProfiler()
{
    g_profiler.m_bOn = false;
    g_profiler.m_stacks.clear();
}

// Coroutines made while the profiler is on inherit the hook.
int ProfilerStart(lua_State* L)
{
    StopProfiler();
    CreateScriptProfileRecorder();
    g_profiler.m_bOn = true;
    lua_sethook(L, ProfilerHook, LUA_MASKCALL | LUA_MASKRET, 0);
    return 0;
}

// Other threads drop the hook at their next event.
int ProfilerStop(lua_State* L)
{
    StopProfiler();
    lua_sethook(L, nullptr, 0, 0);
    return 0;
}

// Collected when the state closes, which ends a profiler still running.
int StopWithState(lua_State*)
{
    StopProfiler();
    return 0;
}

const luaL_Reg kProfilerFunctions[] = {
    {"start", ProfilerStart},
    {"stop", ProfilerStop},
    {nullptr, nullptr},
};

const char kCloseGuardKey[] = "profiler.closeguard";

} // namespace

extern "C" int luaopen_profiler(lua_State* L)
{
    lua_newuserdata(L, 1);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, StopWithState);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, kCloseGuardKey);
    luaL_register(L, "profiler", kProfilerFunctions);
    return 1;
}
