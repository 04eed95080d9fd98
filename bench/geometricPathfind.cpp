// The geometric finder against the grid A* finder on the sample realm (the
// Valley with its lake), over the same 1,000 random far-apart pairs that
// both can reach; mesh 0 generated and winged, its neighbourhood rebuilt
// before the timing. Run from the top of the source tree.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "BAS/Core/crRandom.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfGeometricPathfinder.h"
#include "TOK/Path/pfNavGenerate.h"
#include "TOK/Path/pfNavWings.h"
#include "TOK/Path/pfPath.h"
#include "TOK/Path/pfRealm.h"
#include "TOK/Path/pfSettings.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainPassLimits.h"

namespace {

void WalkableLimits(int32_t& iSlope, int32_t& iDepth)
{
    iSlope = 30;
    iDepth = 20;
}

class Valley : public TOK::IPathfindRealm {
public:
    Valley()
    {
        const char* szData = std::getenv("VL_TEST_DATA");
        std::filesystem::current_path(szData ? std::filesystem::path(szData) / ".." / ".." / "data" : "data");
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateWinFS(), "");
        BAS::SetGlobalFS(pTable);
        TOK::SetPassabilityVariablesReader(WalkableLimits);
        TOK::ResetPassabilityLimits();
        const std::string base = "Missions/Demo/Valley/Valley";
        m_terrain.Load(base + ".terrain", base + ".visible.terrain", base + ".water", base + ".type", base + ".road");
        TOK::ReadPathfindIni(m_settings);
        m_settings.m_pTerrain = &m_terrain;
        m_pGrid.reset(TOK::AStarPathfinder::Create(this));
        m_pGeometric.reset(TOK::GeometricPathfinder::Create(this));
        TOK::GenerateRealmNavMeshes(*this, m_settings.m_bSubtractTerrainSlope);
        TOK::BuildWingsForAllBuckets(TOK::GetNavMesh(0));
        BAS::RandomGenMercenneTwister random;
        random.Seed(45);
        const int32_t size = m_terrain.m_nSizeX;
        for (int32_t tries = 0; m_pairs.size() < 1000 && tries < 100000; ++tries) {
            const BAS::Point a(random.Rand(size), random.Rand(size)), b(random.Rand(size), random.Rand(size));
            if ((a - b).Len2D2() < int64_t(size) * size / 4) continue;
            std::unique_ptr<TOK::IPath> pGeometric(m_pGeometric->FindPath(a, b, 80, 1000, 20, 0));
            std::unique_ptr<TOK::IPath> pGrid(m_pGrid->FindPath(a, b, 80, 1000, 20, 0));
            if (pGeometric && pGrid && !pGrid->IsWaypointPath()) m_pairs.push_back({a, b});
        }
    }

    TOK::Terrain* GetTerrain() override { return &m_terrain; }
    TOK::PathfindSettings* GetPathfindSettings() override { return &m_settings; }

    TOK::Terrain m_terrain;
    TOK::PathfindSettings m_settings{};
    std::unique_ptr<TOK::AStarPathfinder> m_pGrid;
    std::unique_ptr<TOK::GeometricPathfinder> m_pGeometric;
    std::vector<std::pair<BAS::Point, BAS::Point>> m_pairs;
};

Valley& TheValley()
{
    static Valley valley;
    return valley;
}

void Run(benchmark::State& state, TOK::IPathfinder& finder)
{
    Valley& valley = TheValley();
    if (valley.m_pairs.size() < 1000) state.SkipWithError("fewer than 1000 reachable pairs");
    for (auto _ : state)
        for (const auto& [a, b] : valley.m_pairs) {
            std::unique_ptr<TOK::IPath> pPath(finder.FindPath(a, b, 80, 1000, 20, 0));
            benchmark::DoNotOptimize(pPath.get());
        }
    state.SetItemsProcessed(state.iterations() * int64_t(valley.m_pairs.size()));
}

void GeometricFindPath(benchmark::State& state) { Run(state, *TheValley().m_pGeometric); }
void GridFindPath(benchmark::State& state) { Run(state, *TheValley().m_pGrid); }

BENCHMARK(GeometricFindPath)->Unit(benchmark::kMillisecond);
BENCHMARK(GridFindPath)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
