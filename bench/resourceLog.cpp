// The resource graph of 300 samples over 100,000 totals records: the log's
// sliding windows against summing each window by a scan of every record.
#include <benchmark/benchmark.h>

#include "TOK/App/appHeadlessRenderEngine.h"
#include "TOK/App/appResourceLog.h"
#include "TOK/App/appResourceLogGraph.h"
#include "TOK/Script/luaVar.h"

namespace {

// Record times run from 0 to 99,999. The same number is also set as the graph period, so the graph
// spans the whole log.
constexpr int32_t kRecords = 100000;
constexpr int32_t kResources = 4;
constexpr int32_t kWidth = 300;
constexpr int32_t kInterval = 1000;

struct GraphWorld {
    GraphWorld()
    {
        for (int32_t i = 0; i < kRecords; ++i) {
            // Every seventh record goes in as a global one, the rest with amounts from -5 to 5.
            // For example, 14 is added globally to resource 2, and 15 adds -1 to resource 3.
            if (i % 7 == 0)
                log.AddGlobal(i, i % kResources, i);
            else
                log.Add(TOK::Handle{}, i, i % kResources, i % 11 - 5);
        }
        // The linear scan uses the same kInterval, so both benchmarks work with equal window
        // lengths. The casts are unchecked: both names must already be registered as integer
        // variables.
        static_cast<TOK::LuaInt*>(TOK::FindVar("const.ecResourceLogHistoryInterval"))->Set(kInterval);
        static_cast<TOK::LuaInt*>(TOK::FindVar("const.ecDisplayGraphPeriod"))->Set(kRecords);
        g_pRenderEngine = &engine;
    }

    TOK::ResourceLog log;
    TOK::CHeadlessRenderEngine engine;
};

GraphWorld& World()
{
    // Built on the first call, before either timed loop, and shared by both benchmarks; being
    // static, it keeps the engine behind g_pRenderEngine alive between them.
    static GraphWorld s_world;
    return s_world;
}

void BM_DrawGraph(benchmark::State& state)
{
    GraphWorld& world = World();
    for (auto _ : state)
        benchmark::DoNotOptimize(TOK::DrawResourceLogGraph(world.log, 1, kRecords, 0, 0, kWidth, 200));
}
BENCHMARK(BM_DrawGraph)->Unit(benchmark::kMicrosecond);

// Only the samples, each window found by looking at every record.
void BM_WindowsByLinearScan(benchmark::State& state)
{
    GraphWorld& world = World();
    const std::vector<TOK::ResourceTotals>& totals = world.log.Totals();
    // One element more than the width, because k runs from 0 to 300 inclusive.
    std::vector<int32_t> productions(kWidth + 1), consumptions(kWidth + 1), amounts(kWidth + 1);
    for (auto _ : state) {
        for (int64_t k = 0; k <= kWidth; ++k) {
            // Window ends are spread evenly over the period: k = 1 gives 333, k = 150 gives 50,000
            // and k = 300 gives 100,000.
            const int64_t iEnd = std::min<int64_t>(int64_t(kRecords) - kRecords + k * kRecords / kWidth, kRecords);
            int32_t iProduction = 0, iConsumption = 0, iAmount = 0;
            for (const TOK::ResourceTotals& r : totals) {
                // Both ends of the window count: for k = 150 it takes times 49,000 to 50,000 of
                // resource 1.
                if (r.iResource != 1 || r.iTime < iEnd - kInterval || r.iTime > iEnd)
                    continue;
                iProduction += r.iProduction;
                iConsumption += r.iConsumption;
                // Productions and consumptions add up, but the amount is the last one recorded in
                // the window; it stays 0 if there is none.
                if (r.iAmount != TOK::kNoRecordedAmount)
                    iAmount = r.iAmount;
            }
            // Stored newest first: k = 300 lands at index 0 and k = 0 at index 300.
            productions[size_t(kWidth - k)] = iProduction;
            consumptions[size_t(kWidth - k)] = iConsumption;
            amounts[size_t(kWidth - k)] = iAmount;
        }
        benchmark::DoNotOptimize(productions.data());
        benchmark::DoNotOptimize(amounts.data());
    }
}
BENCHMARK(BM_WindowsByLinearScan)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
