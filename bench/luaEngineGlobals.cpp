// A million script calls of the hottest utility globals, each against the
// same loop calling the core's rawequal: each should cost at most twice as
// much.
#include <benchmark/benchmark.h>

#include <string>

#include "BAS/Core/crRandom.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaEngineGlobals.h"
#include "TOK/Script/luaState.h"
#include "lauxlib.h"

namespace {

constexpr int kCalls = 1000000;

void CallMillionTimes(benchmark::State& state, const char* szFunction, const char* szArguments)
{
    g_Config = BAS::CreateIni();
    g_Config->SetInt("Engine", "LuaMemory", 16);
    lua_State* L = g_LuaState = OpenLua();
    BAS::CreateAsyncRandomGenerator(1);
    RegisterEngineGlobals();
    const std::string strLoop = std::string("local f = ") + szFunction + " for i = 1, " + std::to_string(kCalls) +
                                " do local r = f(" + szArguments + ") end";
    luaL_loadstring(L, strLoop.c_str());
    for (auto _ : state) {
        lua_pushvalue(L, -1);
        lua_call(L, 0, 0);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCalls);
    DoneLua();
    BAS::DestroyAsyncRandomGenerator();
    g_Config = nullptr;
}

// The calls go through a local, as hot script loops hold them.
void RawEqual(benchmark::State& state) { CallMillionTimes(state, "rawequal", "i, 5"); }
void IsFlagSet(benchmark::State& state) { CallMillionTimes(state, "IsFlagSet", "i, 5"); }
void RGB(benchmark::State& state) { CallMillionTimes(state, "RGB", "i, 2, 3"); }
void Sin(benchmark::State& state) { CallMillionTimes(state, "sin", "i"); }
void Min(benchmark::State& state) { CallMillionTimes(state, "Min", "i, 5"); }
void AsyncRand(benchmark::State& state) { CallMillionTimes(state, "AsyncRand", "1000"); }

} // namespace

BENCHMARK(RawEqual)->Unit(benchmark::kMillisecond);
BENCHMARK(IsFlagSet)->Unit(benchmark::kMillisecond);
BENCHMARK(RGB)->Unit(benchmark::kMillisecond);
BENCHMARK(Sin)->Unit(benchmark::kMillisecond);
BENCHMARK(Min)->Unit(benchmark::kMillisecond);
BENCHMARK(AsyncRand)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
