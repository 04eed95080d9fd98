// An engine function reading three numbers through LuaArgumentReader,
// against the same function written with plain C API calls, both called
// from a script loop: the reader should cost at most 1.2 times as much.
#include <benchmark/benchmark.h>

#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaState.h"
#include "lauxlib.h"

namespace {

int SumThroughReader(lua_State* L)
{
    int iX, iY, iZ;
    LuaReadResult args = LuaArgumentReader(L, iX, iY, iZ);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    lua_pushinteger(L, iX + iY + iZ);
    return 1;
}

int SumThroughCApi(lua_State* L)
{
    if (lua_gettop(L) != 3 || lua_type(L, 1) != LUA_TNUMBER || lua_type(L, 2) != LUA_TNUMBER ||
        lua_type(L, 3) != LUA_TNUMBER)
        return 0;
    lua_pushinteger(L, lua_tointeger(L, 1) + lua_tointeger(L, 2) + lua_tointeger(L, 3));
    return 1;
}

constexpr int kCallsPerRun = 1000;

void CallFromScriptLoop(benchmark::State& state, lua_CFunction pfnSum)
{
    g_Config = BAS::CreateIni();
    g_Config->SetInt("Engine", "LuaMemory", 16);
    lua_State* L = g_LuaState = OpenLua();
    lua_register(L, "Sum", pfnSum);
    luaL_loadstring(L, "local s = 0 for i = 1, 1000 do s = s + Sum(i, 2, 3) end return s");
    for (auto _ : state) {
        lua_pushvalue(L, -1);
        lua_call(L, 0, 1);
        benchmark::DoNotOptimize(lua_tointeger(L, -1));
        lua_pop(L, 1);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCallsPerRun);
    DoneLua();
    g_Config = nullptr;
}

void ThroughReader(benchmark::State& state)
{
    CallFromScriptLoop(state, SumThroughReader);
}
BENCHMARK(ThroughReader);

void ThroughCApi(benchmark::State& state)
{
    CallFromScriptLoop(state, SumThroughCApi);
}
BENCHMARK(ThroughCApi);

} // namespace

BENCHMARK_MAIN();
