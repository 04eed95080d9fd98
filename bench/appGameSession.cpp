// One session advance over the sample world's scripts (game-time threads and
// the SyncRand rule) against calling game.Advance and Advance with the same
// arguments through the C API: the session's own work should cost at most a
// fifth more than the two calls.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BAS/Data/dtIni.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaGameTimeLib.h"
#include "TOK/Script/luaRunScript.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaVarLib.h"
#include "lauxlib.h"

namespace {

int SetTime(lua_State*)
{
    return 0;
}

// The sample's global scripts and its rules started, as a mission starts them.
class SampleWorld {
public:
    SampleWorld() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(std::filesystem::path(__FILE__).parent_path() / "../data");
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateWinFS(), "");
        BAS::SetGlobalFS(pTable);
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 16);
        g_LuaState = OpenLua();
        RegisterVarLib(g_LuaState);
        RegisterGameTimeLib(g_LuaState);
        lua_register(g_LuaState, "SyncRand", [](lua_State* L) {
            lua_pushinteger(L, TOK::g_pGameSession->GetSyncRandom().Rand(static_cast<int32_t>(lua_tointeger(L, 1))));
            return 1;
        });
        if (!LuaDoFile(g_LuaState, "Data/TOK/Global/autorun.lua", nullptr, true) ||
            luaL_dostring(g_LuaState, "game.StartSampleRules()") != 0)
            std::abort();
        TOK::g_pGameSession = &m_session;
        m_session.GetClock().Reset(0, 0);
    }
    ~SampleWorld()
    {
        TOK::g_pGameSession = nullptr;
        DoneLua();
        g_Config = nullptr;
        BAS::ShutdownGlobalFS();
        std::filesystem::current_path(m_previous);
    }

    TOK::GameSession m_session;

private:
    std::filesystem::path m_previous;
};

void BM_SessionAdvance(benchmark::State& state)
{
    SampleWorld world;
    uint32_t uTick = 0;
    for (auto _ : state) {
        uTick += 16;
        world.m_session.Advance(uTick);
    }
}
BENCHMARK(BM_SessionAdvance);

void BM_ScriptCallsAlone(benchmark::State& state)
{
    SampleWorld world;
    lua_State* L = g_LuaState;
    int32_t iTime = 0;
    for (auto _ : state) {
        iTime += 16;
        lua_getglobal(L, "game");
        lua_getfield(L, -1, "Advance");
        lua_pushinteger(L, iTime);
        lua_pushcfunction(L, SetTime);
        lua_pcall(L, 2, 0, 0);
        lua_settop(L, 0);
        lua_getglobal(L, "Advance");
        lua_pushinteger(L, iTime);
        lua_pcall(L, 1, 0, 0);
        lua_settop(L, 0);
    }
}
BENCHMARK(BM_ScriptCallsAlone);

} // namespace

BENCHMARK_MAIN();
