// The frustum's plane-mask tests over 100,000 random spheres and boxes,
// against a plain six-plane loop that never stops early: with all planes
// asked for the tests cost at most 1.2 times the plain loop; with a
// parent's two-plane mask they are at least twice as fast as with all.
// Compare them run interleaved (--benchmark_enable_random_interleaving=true
// --benchmark_repetitions=5): on a shared machine one run of a loop can be
// half as fast as the next, and ratios of runs apart then mislead.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "GFX/Device/gfxCameraParams.h"

namespace {

constexpr size_t kCount = 100000;

// A camera at the origin of a 400 m square looking along +y, tilted down.
GFX::Frustum SceneFrustum()
{
    GFX::CameraParams camera;
    camera.transform.R0 = {1, 0, 0};
    camera.transform.R1 = {0, 0.6f, 0.8f};
    camera.transform.R2 = {0, 0.8f, -0.6f};
    camera.transform.P = {0, 0, 50};
    camera.fFar = 300.0f;
    camera.UpdateMatrices();
    GFX::Frustum frustum;
    camera.BuildFrustum(frustum);
    return frustum;
}

std::vector<GFX::Sphere> RandomSpheres()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(-200.0f, 200.0f), height(0.0f, 30.0f), radius(0.5f, 10.0f);
    std::vector<GFX::Sphere> spheres(kCount);
    for (GFX::Sphere& s : spheres) s = {position(random), position(random), height(random), radius(random)};
    return spheres;
}

std::vector<GFX::Box> RandomBoxes()
{
    std::vector<GFX::Box> boxes;
    boxes.reserve(kCount);
    for (const GFX::Sphere& s : RandomSpheres())
        boxes.push_back({{s.x - s.radius, s.y - s.radius, s.z - s.radius}, {s.x + s.radius, s.y + s.radius, s.z + s.radius}});
    return boxes;
}

// The same classification by every plane, with neither a mask nor an early
// exit: what the tests are measured against.
uint32_t PlainSphereLoop(const GFX::Frustum& frustum, const GFX::Sphere& s)
{
    uint32_t uOutside = 0, uCrossed = 0;
    for (uint32_t i = 0; i < 6; ++i) {
        const GFX::FrustumPlane& p = frustum.planes[i];
        const float d = p.a * s.x + p.b * s.y + p.c * s.z + p.d;
        uOutside |= static_cast<uint32_t>(d < -s.radius - 0.001f);
        uCrossed |= static_cast<uint32_t>(d <= s.radius + 0.001f) << i;
    }
    return uOutside ? GFX::kFrustumOutside : uCrossed;
}

uint32_t PlainBoxLoop(const GFX::Frustum& frustum, const GFX::Box& b)
{
    uint32_t uOutside = 0, uCrossed = 0;
    for (uint32_t i = 0; i < 6; ++i) {
        const GFX::FrustumPlane& p = frustum.planes[i];
        const float fNear = p.a * (p.a >= 0 ? b.vMin.x : b.vMax.x) + p.b * (p.b >= 0 ? b.vMin.y : b.vMax.y) +
                            p.c * (p.c >= 0 ? b.vMin.z : b.vMax.z) + p.d;
        const float fFar = p.a * (p.a >= 0 ? b.vMax.x : b.vMin.x) + p.b * (p.b >= 0 ? b.vMax.y : b.vMin.y) +
                           p.c * (p.c >= 0 ? b.vMax.z : b.vMin.z) + p.d;
        uOutside |= static_cast<uint32_t>(fFar < 0.001f);
        uCrossed |= static_cast<uint32_t>(fNear <= -0.001f) << i;
    }
    return uOutside ? GFX::kFrustumOutside : uCrossed;
}

// The mask reaches the test as a value the compiler cannot see, as a
// parent's answer would.
template <typename Shape, typename Test>
void RunOverAll(benchmark::State& state, const std::vector<Shape>& shapes, uint32_t uMask, Test test)
{
    const GFX::Frustum frustum = SceneFrustum();
    benchmark::DoNotOptimize(uMask);
    for (auto _ : state) {
        uint32_t uSum = 0;
        for (const Shape& shape : shapes) uSum += test(frustum, shape, uMask);
        benchmark::DoNotOptimize(uSum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * shapes.size()));
}

constexpr auto kPlainSpheres = [](const GFX::Frustum& f, const GFX::Sphere& s, uint32_t) { return PlainSphereLoop(f, s); };
constexpr auto kPlainBoxes = [](const GFX::Frustum& f, const GFX::Box& b, uint32_t) { return PlainBoxLoop(f, b); };
constexpr auto kSphereTest = [](const GFX::Frustum& f, const GFX::Sphere& s, uint32_t m) { return GFX::FrustumTestSphere(f, s, m); };
constexpr auto kBoxTest = [](const GFX::Frustum& f, const GFX::Box& b, uint32_t m) { return GFX::FrustumTestBox(f, b, m); };

void BM_PlainSpheres(benchmark::State& state) { RunOverAll(state, RandomSpheres(), 0, kPlainSpheres); }
void BM_SphereTestAllPlanes(benchmark::State& state) { RunOverAll(state, RandomSpheres(), GFX::kFrustumAllPlanes, kSphereTest); }
void BM_SphereTestTwoPlanes(benchmark::State& state) { RunOverAll(state, RandomSpheres(), 0x3, kSphereTest); }
void BM_PlainBoxes(benchmark::State& state) { RunOverAll(state, RandomBoxes(), 0, kPlainBoxes); }
void BM_BoxTestAllPlanes(benchmark::State& state) { RunOverAll(state, RandomBoxes(), GFX::kFrustumAllPlanes, kBoxTest); }
void BM_BoxTestTwoPlanes(benchmark::State& state) { RunOverAll(state, RandomBoxes(), 0x3, kBoxTest); }

BENCHMARK(BM_PlainSpheres);
BENCHMARK(BM_SphereTestAllPlanes);
BENCHMARK(BM_SphereTestTwoPlanes);
BENCHMARK(BM_PlainBoxes);
BENCHMARK(BM_BoxTestAllPlanes);
BENCHMARK(BM_BoxTestTwoPlanes);

} // namespace

BENCHMARK_MAIN();
