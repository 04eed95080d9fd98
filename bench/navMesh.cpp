// Generation of navigation mesh 0 with slope subtraction over realms from one
// generator at 257, 513 and 1025 vertices a side: hills and lakes grow with
// the map (wider, higher and deeper alike), so the share of steep and wet
// ground stays the same and time per terrain vertex should too.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "TOK/Path/pfNavGenerate.h"
#include "TOK/Path/pfNavMesh.h"
#include "TOK/Path/pfRealm.h"
#include "TOK/World/geTerrain.h"

namespace {

class HillRealm : public TOK::IPathfindRealm {
public:
    explicit HillRealm(int32_t n)
    {
        m_terrain.Resize(n, n);
        const double scale = double(n - 1) / 256.0, pi2 = 6.283185307179586;
        const double amplitude = 3000.0 * scale;
        const uint16_t level = static_cast<uint16_t>(amplitude * 0.8);
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x) {
                const double u = x / double(n - 1), v = y / double(n - 1);
                const double hills = std::sin(pi2 * 4 * u) * std::cos(pi2 * 3 * v) + 0.5 * std::sin(pi2 * (2 * u + 5 * v));
                const size_t i = static_cast<size_t>(y) * n + x;
                m_terrain.m_pHeight[i] = static_cast<uint16_t>(amplitude * (1.5 + hills) / 1.5 * 0.9);
                m_terrain.m_pWater[i] = level;
            }
    }

    TOK::Terrain* GetTerrain() override { return &m_terrain; }
    TOK::PathfindSettings* GetPathfindSettings() override { return nullptr; }

private:
    TOK::Terrain m_terrain;
};

void GenerateWithSlopes(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    HillRealm realm(n);
    size_t polygons = 0;
    for (auto _ : state) {
        TOK::ResetNavigation();
        TOK::GenerateRealmNavMeshes(realm, true);
        polygons = 0;
        for (const TOK::NavPolygonList& bucket : TOK::GetNavMesh(0).m_current)
            polygons += bucket.size();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
    state.counters["polygons"] = double(polygons);
    state.counters["impassable"] = double(TOK::GetNavMesh(0).m_impassable.size());
}

BENCHMARK(GenerateWithSlopes)->Arg(257)->Arg(513)->Arg(1025)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
