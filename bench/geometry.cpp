// The integer geometry on the hot paths of area enumeration and placement:
// roots, segment distances, the circle test and hull-and-grow of footprints.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BAS/Core/crArea.h"
#include "BAS/Core/crGeom2D.h"
#include "BAS/Core/crMath.h"

using namespace BAS;

namespace {

void BM_ISqrt(benchmark::State& state)
{
    // The argument changes on each pass, so the compiler cannot fold the root into a constant; the
    // unsigned multiply-add wraps modulo 2^32 by definition.
    uint32_t x = 12345;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ISqrt(x));
        x = x * 1664525u + 1013904223u;
    }
}

void BM_DistSqPointSegment(benchmark::State& state)
{
    int32_t i = 0;
    for (auto _ : state) {
        // x runs 0 to 1023 and y rises by one every eight passes up to 511, so i = 1000 asks about
        // (1000, 125). Points beyond x = 1000 lie past the segment's end.
        benchmark::DoNotOptimize(DistSqPointSegment2D({0, 0}, {1000, 300}, {i & 1023, (i >> 3) & 511}));
        ++i;
    }
}

void BM_CircleContains(benchmark::State& state)
{
    int32_t i = 0;
    for (auto _ : state) {
        // The circle spans 100 to 900 on both axes while the point sweeps 0 to 1023, so hits and
        // misses are both timed.
        benchmark::DoNotOptimize(CircleAreaContains({500, 500}, 400, {i & 1023, (i >> 5) & 1023}));
        ++i;
    }
}

void BM_HullAndInflate(benchmark::State& state)
{
    std::vector<Point> points;
    for (int i = 0; i < 32; ++i) points.push_back({(i * 37) % 200, (i * 91) % 150});
    Polygon2D hull, grown;
    for (auto _ : state) {
        ConvexHull(points.data(), uint32_t(points.size()), hull);
        InflateConvexPolygon2D(hull.data(), uint32_t(hull.size()), 20, grown);
        benchmark::DoNotOptimize(grown.size());
    }
}

} // namespace

BENCHMARK(BM_ISqrt);
BENCHMARK(BM_DistSqPointSegment);
BENCHMARK(BM_CircleContains);
BENCHMARK(BM_HullAndInflate);
BENCHMARK_MAIN();
