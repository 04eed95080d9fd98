// Destination locking over the grid A* finder against the bare finder on the
// sample realm with 200 locks standing: the same 100 far-apart requests,
// each followed by its first step, where a locking path places its lock (and
// removes it again when it goes).
#include <benchmark/benchmark.h>

#include "bench/SampleValleyWalkers.h"

namespace {

SampleValleyWalkers& TheValley()
{
    static SampleValleyWalkers* s_pValley = [] {
        auto* pValley = new SampleValleyWalkers;
        pValley->PlaceLocks(200);
        return pValley;
    }();
    return *s_pValley;
}

void Run(benchmark::State& state, TOK::IPathfinder& finder)
{
    SampleValleyWalkers& valley = TheValley();
    if (valley.m_pairs.size() < 100) state.SkipWithError("fewer than 100 reachable pairs");
    for (auto _ : state)
        for (const auto& [a, b] : valley.m_pairs) {
            std::unique_ptr<TOK::IPath> pPath(finder.FindPath(a, b, 80, 1000, 20, 0));
            BAS::Point pt;
            int32_t iDuration = 0;
            benchmark::DoNotOptimize(pPath->GetNextPoint(pt, iDuration));
        }
    state.SetItemsProcessed(state.iterations() * int64_t(valley.m_pairs.size()));
}

void BM_GridFinder(benchmark::State& state) { Run(state, *TheValley().m_pGrid); }
void BM_DestlockFinder(benchmark::State& state) { Run(state, *TheValley().m_pRealm->m_pDestlockPF); }

BENCHMARK(BM_GridFinder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestlockFinder)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
