// Construction geometry, each pair measured in turns within every iteration
// so that the shared machine's drift falls on both alike; "speedup" is the
// plain way's time over ours:
// - GetIntersections of one house against 2,000 buildings spread over a
//   513 x 513 realm, against testing the same pairs' polygons with
//   ConvexPolygonsIntersect2D, already placed and without octagon bounds;
// - a placed footprint from the cache, against building it from the entity
//   each time, for footprints of 1, 2 and 4 quads a side (2, 8 and 32
//   triangles in each of the blocking and service areas).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "Src/appShapeCache.h"
#include "Src/appShapeIntersect.h"
#include "tests/Src/HandMadeBuildings.h"

using BAS::Point;
using TOK::GameObject;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kBuildings = 2000;
constexpr int32_t kRealmSize = 512 * 200;

// Houses on a pseudo-random scatter with pseudo-random headings.
struct World {
    World()
    {
        for (int32_t n : {1, 2, 4}) buildings.AddEntity(("BenchHouse" + std::to_string(n)).c_str(), 280, 240, 360, 420, n);
        uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        pHouse = &buildings.Add("BenchHouse1", Point(kRealmSize / 2, kRealmSize / 2, 0), 0);
        for (int i = 0; i < kBuildings; ++i) {
            const int32_t x = int32_t(next() % kRealmSize), y = int32_t(next() % kRealmSize);
            others.push_back(&buildings.Add("BenchHouse1", Point(x, y, 0), int32_t(next() % 360 * 60)));
        }
        for (GameObject* p : others) placed.push_back(GetPlacedShape(GetShapePlacement(*p)));
        house = GetPlacedShape(GetShapePlacement(*pHouse));
    }
    HandMadeBuildings buildings{4 * kBuildings};
    GameObject* pHouse = nullptr;
    std::vector<GameObject*> others;
    SurfaceShape house;
    std::vector<SurfaceShape> placed;
};

World& GetWorld()
{
    static World s_world;
    return s_world;
}

void Report(benchmark::State& state, Clock::duration ours, Clock::duration plain)
{
    const double dIterations = static_cast<double>(state.iterations());
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours).count() / dIterations;
    state.counters["plain_us"] = std::chrono::duration<double, std::micro>(plain).count() / dIterations;
    state.counters["speedup"] = static_cast<double>(plain.count()) / static_cast<double>(ours.count());
}

void BM_IntersectionsAgainstPolygonPairs(benchmark::State& state)
{
    World& world = GetWorld();
    Clock::duration ours{}, plain{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(FindIntersections(*world.pHouse, world.others, false));
        const Clock::time_point found = Clock::now();
        int n = 0;
        for (const SurfaceShape& other : world.placed) n += ShapesBlock(world.house, other);
        benchmark::DoNotOptimize(n);
        ours += found - start;
        plain += Clock::now() - found;
    }
    Report(state, ours, plain);
}
BENCHMARK(BM_IntersectionsAgainstPolygonPairs);

void BM_CachedAgainstBuiltFootprint(benchmark::State& state)
{
    World& world = GetWorld();
    ShapePlacement placement = GetShapePlacement(*world.others[7]);
    placement.name = "BenchHouse" + std::to_string(state.range(0));
    constexpr int kRounds = 100;
    // Each way writes into a footprint of its own kept across rounds, as a
    // caller placing one footprint after another does.
    SurfaceShape cachedShape, builtShape;
    Clock::duration ours{}, plain{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kRounds; ++i) {
            GetPlacedShape(placement, cachedShape);
            benchmark::DoNotOptimize(cachedShape);
        }
        const Clock::time_point cached = Clock::now();
        for (int i = 0; i < kRounds; ++i) {
            BuildEntityShape(builtShape, placement.name);
            TransformShape(builtShape, placement.pos, placement.angle, placement.axis, placement.scale);
            benchmark::DoNotOptimize(builtShape);
        }
        ours += cached - start;
        plain += Clock::now() - cached;
    }
    Report(state, ours, plain);
}
BENCHMARK(BM_CachedAgainstBuiltFootprint)->Arg(1)->Arg(2)->Arg(4);

} // namespace

BENCHMARK_MAIN();
