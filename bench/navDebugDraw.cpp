// The navigation debug view's "Passable" draw of the sample realm's mesh 0
// (the Valley with its lake, generated and winged) into an engine that only
// counts what it is given, against a walk over the same polygons and pool
// vertices emitting the same outline and fan vertices in metres (at most 2
// times). The draw also looks up the surface height under every ground
// vertex and the polygon under the cursor. Run from the top of the source
// tree.
#include <benchmark/benchmark.h>

#include "TOK/Path/pfNavDebug.h"
#include "TOK/Path/pfNavDebugDraw.h"
#include "TOK/Path/pfNavMesh.h"
#include "bench/BenchSession.h"
#include "bench/SampleValley.h"
#include "tests/TOK/RecordingRenderEngine.h"

namespace {

class TerrainSession : public BenchSession {
public:
    TOK::Terrain* GetRealmTerrain() const override { return m_pTerrain; }
    TOK::Terrain* m_pTerrain = nullptr;
};

class CountingEngine : public RecordingRenderEngine {
public:
    void SetDebugColour(uint32_t uColour) override { m_uColour ^= uColour; }
    void AddDebugVertex(const D3DXVECTOR3& v) override { m_fSum += v.x + v.y + v.z; }
    void AddDebugVertices(const D3DXVECTOR3* pVertices, size_t uCount) override
    {
        for (size_t i = 0; i < uCount; ++i) AddDebugVertex(pVertices[i]);
    }

    float m_fSum = 0;
    uint32_t m_uColour = 0;
};

struct Setup {
    Setup()
    {
        session.m_pTerrain = &valley.m_terrain;
        TOK::g_pGameSession = &session;
        g_pRenderEngine = &engine;
    }
    SampleValley valley;
    TerrainSession session;
    CountingEngine engine;
};

Setup& TheSetup()
{
    static Setup setup;
    return setup;
}

void CountVertices(benchmark::State& state)
{
    size_t n = 0;
    for (const TOK::NavPolygonList& bucket : TOK::GetNavMesh(0).m_current)
        for (const TOK::NavPolygon& polygon : bucket) n += polygon.Size() * 2 + (polygon.Size() - 2) * 3;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
    state.counters["vertices"] = double(n);
}

void PassableDraw(benchmark::State& state)
{
    CountingEngine& engine = TheSetup().engine;
    TOK::NavDebug().modes[size_t(TOK::NavDebugMode::Enabled)] = true;
    TOK::NavDebug().modes[size_t(TOK::NavDebugMode::Passable)] = true;
    for (auto _ : state) {
        TOK::DrawNavigationDebug();
        benchmark::DoNotOptimize(engine.m_fSum);
    }
    CountVertices(state);
}

void WalkPolygons(benchmark::State& state)
{
    CountingEngine& engine = TheSetup().engine;
    auto emit = [&](const TOK::NavPoint& p) {
        engine.AddDebugVertex({p.x * 0.01f, p.y * 0.01f, p.z * 0.01f});
    };
    for (auto _ : state) {
        for (const TOK::NavPolygonList& bucket : TOK::GetNavMesh(0).m_current)
            for (const TOK::NavPolygon& polygon : bucket)
                for (uint32_t i = 0, n = polygon.Size(); i < n; ++i) {
                    emit(polygon.Point(i));
                    emit(polygon.Point((i + 1) % n));
                }
        for (const TOK::NavPolygonList& bucket : TOK::GetNavMesh(0).m_current)
            for (const TOK::NavPolygon& polygon : bucket) {
                engine.SetDebugColour(0xFF000000u | polygon.Size());
                for (uint32_t i = 2; i < polygon.Size(); ++i) {
                    emit(polygon.Point(0));
                    emit(polygon.Point(i - 1));
                    emit(polygon.Point(i));
                }
            }
        benchmark::DoNotOptimize(engine.m_fSum);
    }
    CountVertices(state);
}

BENCHMARK(PassableDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(WalkPolygons)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
