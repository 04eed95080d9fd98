// terrain.GetHeight called a million times from a script against a
// registered function that reads the same point and returns 0 (at most 1.3
// times as long), and stamping the block-pass triangles of 10,000 building
// footprints against writing the same cells from a precomputed list (at
// most twice as long).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BAS/Data/dtIni.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaTerrainLib.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrainStamp.h"
#include "bench/benchInTurns.h"
#include "lauxlib.h"

namespace {

constexpr int kCalls = 1000000;
constexpr int kFootprints = 10000;

int ReadPointReturnZero(lua_State* L)
{
    BAS::Point* pPoint = nullptr;
    LuaReadResult args = LuaArgumentReader(L, pPoint);
    if (!args.error.empty()) ReportLuaError(args.L, args.error);
    return PushLuaInt(L, 0);
}

void CallMillionTimes(benchmark::State& state, const char* szFunction)
{
    g_Config = BAS::CreateIni();
    g_Config->SetInt("Engine", "LuaMemory", 16);
    lua_State* L = g_LuaState = OpenLua();
    OpenPointLib(L);
    TOK::RegisterTerrainLib(L);
    lua_register(L, "ReadPointReturnZero", ReadPointReturnZero);
    TOK::g_pGameSession = new TOK::GameSession;
    TOK::Realm* pRealm = TOK::Realm::Create();
    pRealm->m_pTerrain = std::make_unique<TOK::Terrain>();
    pRealm->m_pTerrain->Resize(513, 513);
    // Without a script state the session runs no mission script, which
    // would need a file system.
    g_LuaState = nullptr;
    TOK::g_pGameSession->StartMission(pRealm);
    g_LuaState = L;
    const std::string strLoop = std::string("local f, p = ") + szFunction + ", point(12345, 6789) for i = 1, " +
                                std::to_string(kCalls) + " do local r = f(p) end";
    luaL_loadstring(L, strLoop.c_str());
    for (auto _ : state) {
        lua_pushvalue(L, -1);
        lua_call(L, 0, 0);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCalls);
    g_LuaState = nullptr;
    TOK::g_pGameSession->EndMission();
    g_LuaState = L;
    delete TOK::g_pGameSession;
    TOK::g_pGameSession = nullptr;
    DoneLua();
    g_Config = nullptr;
}

void ReadPointOnly(benchmark::State& state) { CallMillionTimes(state, "ReadPointReturnZero"); }
void GetHeight(benchmark::State& state) { CallMillionTimes(state, "terrain.GetHeight"); }

// A building's block-pass square of 300 x 300 as two triangles, the
// buildings 1000 units apart, rotated a little each.
std::vector<TOK::StampTriangle> Footprints()
{
    std::vector<TOK::StampTriangle> triangles;
    for (int32_t k = 0; k < kFootprints; ++k) {
        const int32_t x = 500 + (k % 100) * 1000, y = 500 + (k / 100) * 1000, d = k % 40;
        const BAS::Point a(x, y), b(x + 300, y + d), c(x + 300 - d, y + 300), e(x - d, y + 300 - d);
        triangles.push_back({a, b, c});
        triangles.push_back({a, c, e});
    }
    return triangles;
}

struct PassCell {
    int32_t i, j;
};

// The cells the footprints cover, found by stamping them once.
std::vector<PassCell> CoveredCells(TOK::Terrain& terrain, const std::vector<TOK::StampTriangle>& triangles)
{
    TOK::Terrain::StampTrianglesPassability(int32_t(triangles.size()), triangles.data(), terrain, 15, 8);
    std::vector<PassCell> cells;
    for (int32_t j = 0; j < terrain.m_nCellsY; ++j)
        for (int32_t i = 0; i < terrain.m_nCellsX; ++i)
            if (terrain.PassBits(i, j) & TOK::kPassBlocked) cells.push_back({i, j});
    std::fill(terrain.m_pPass.begin(), terrain.m_pPass.end(), uint8_t(0));
    return cells;
}

// The plain way: each listed cell read and written through the terrain.
[[gnu::noinline]] void WriteCells(TOK::Terrain& terrain, const std::vector<PassCell>& cells)
{
    for (const PassCell& c : cells) terrain.SetPassBits(c.i, c.j, uint8_t(terrain.PassBits(c.i, c.j) | 8));
}

// Both ways in turns; ours is the stamp.
void StampFootprintsAgainstCellList(benchmark::State& state)
{
    TOK::Terrain terrain;
    terrain.Resize(513, 513);
    const std::vector<TOK::StampTriangle> triangles = Footprints();
    const std::vector<PassCell> cells = CoveredCells(terrain, triangles);
    TurnClock::duration stamp{}, plain{};
    for (auto _ : state) {
        const TurnClock::time_point start = TurnClock::now();
        TOK::Terrain::StampTrianglesPassability(int32_t(triangles.size()), triangles.data(), terrain, 15, 8);
        benchmark::DoNotOptimize(terrain.m_pPass.data());
        const TurnClock::time_point stamped = TurnClock::now();
        WriteCells(terrain, cells);
        benchmark::DoNotOptimize(terrain.m_pPass.data());
        stamp += stamped - start;
        plain += TurnClock::now() - stamped;
    }
    ReportTurns(state, stamp, plain);
}

} // namespace

BENCHMARK(ReadPointOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(GetHeight)->Unit(benchmark::kMillisecond);
BENCHMARK(StampFootprintsAgainstCellList)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
