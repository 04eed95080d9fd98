// The geometric finder against the grid A* finder on the sample realm (the
// Valley with its lake), over the same 1,000 random far-apart pairs that
// both can reach; mesh 0 generated and winged, its neighbourhood rebuilt
// before the timing. Run from the top of the source tree.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BAS/Core/crRandom.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfGeometricPathfinder.h"
#include "TOK/Path/pfPath.h"
#include "bench/SampleValley.h"

namespace {

class Valley : public SampleValley {
public:
    Valley()
    {
        m_pGrid.reset(TOK::AStarPathfinder::Create(this));
        m_pGeometric.reset(TOK::GeometricPathfinder::Create(this));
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
