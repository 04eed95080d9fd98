// The texture registry finding 20,000 names it knows, against a
// std::unordered_map find of the same keys (asked: at most 1.5 times),
// timed in turns. The names have no files, so nothing touches the disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "GFX/Textures/reTextureManager.h"
#include "bench/benchInTurns.h"

namespace {

constexpr int32_t kNames = 20000;

void BM_FindKnownNames(benchmark::State& state)
{
    GFX::CreateTextureManager();
    GFX::TextureManager& registry = *GFX::g_pTextureManager;
    std::vector<std::string> names;
    std::unordered_map<std::string, int32_t> plainMap;
    for (int32_t i = 0; i < kNames; ++i) {
        char szName[64];
        std::snprintf(szName, sizeof szName, "Textures/Summer/buildings/wall_%05d.dds", i);
        names.emplace_back(szName);
        plainMap.emplace(std::string("s") + szName, registry.FindOrAddTexture(szName, GFX::TextureKind::Standalone));
    }
    std::vector<std::string> keys;
    for (const std::string& strName : names)
        keys.push_back("s" + strName);
    TurnClock::duration ours{}, plain{};
    for (auto _ : state) {
        TurnClock::time_point start = TurnClock::now();
        for (const std::string& strName : names)
            benchmark::DoNotOptimize(registry.FindOrAddTexture(strName.c_str(), GFX::TextureKind::Standalone));
        ours += TurnClock::now() - start;
        start = TurnClock::now();
        for (const std::string& strKey : keys)
            benchmark::DoNotOptimize(plainMap.find(strKey)->second);
        plain += TurnClock::now() - start;
    }
    ReportTurns(state, ours, plain);
    GFX::DestroyTextureManager();
}
BENCHMARK(BM_FindKnownNames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
