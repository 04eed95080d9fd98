// A ray down onto each of 10,000 objects whose render objects answer a box,
// against the box test alone on the same boxes worked out beforehand in the
// objects' own frames (at most 3 times as long).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geObjectRay.h"
#include "tests/TOK/World/BoxRenderObj.h"

namespace {

using BAS::Point;
using namespace TOK;

// Times a downward ray against each game object in a grid, then the bare box test on origins
// already shifted into a box's frame. Field builds the objects and the handle tables for one
// benchmark run and takes both down again. The bare test needs no objects, only a box of the same
// size and a list of origins.
constexpr int kObjects = 10000;

Point Spot(int i) { return Point(1000 + (i % 100) * 200, 1000 + (i / 100) * 200, 300); }

class Field {
public:
    Field()
    {
        HandleManager::Create(16384, 512);
        for (int i = 0; i < kObjects; ++i) {
            m_objects.emplace_back(new GameObject(new CLuaClassInstance(BAS::StringKey("Bench"), -1), false));
            GameObject& o = *m_objects.back();
            o.SetRenderObj(new BoxRenderObj(Point(-40, -40, 0), Point(40, 40, 120)));
            o.m_ptPos = Spot(i);
            // The largest value is 359 * 60 = 21,540, which fits int16_t. Rays start 10 and 5
            // units off centre, about 11 in all, so at no heading do they leave the 40-unit half
            // width.
            o.m_Orientation.m_angle = int16_t((i % 360) * 60);
        }
    }
    ~Field()
    {
        // Positions were written directly, without PlaceAt, and are reset the same way. The
        // explicit clear() destroys the objects before FreeTables; left to the member's own
        // destructor, they would go after it.
        for (auto& p : m_objects) p->m_ptPos = kInvalidPos;
        m_objects.clear();
        HandleManager::FreeTables();
    }

    std::vector<std::unique_ptr<GameObject>> m_objects;
};

void RayWithObject(benchmark::State& state)
{
    Field field;
    int nHits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) {
            const Point at = Spot(i);
            Point hit;
            nHits += IntersectRayWithObject(*field.m_objects[size_t(i)], Point(at.x + 10, at.y + 5, 2000),
                                            Point(0, 0, -100), hit, false);
        }
        benchmark::DoNotOptimize(nHits);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}

void RayWithPrecomputedBox(benchmark::State& state)
{
    const FloatBox box{{-40, -40, 0}, {40, 40, 120}};
    std::vector<BAS::Vector3f> origins;
    // Height 1700 is the ray's start at 2000 less the objects' z of 300.
    for (int i = 0; i < kObjects; ++i) origins.push_back({10.0f - float(i % 7), 5.0f, 1700.0f});
    int nHits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) {
            BAS::Vector3f hit;
            nHits += IntersectRayAABB(box, origins[size_t(i)], {0, 0, -100}, hit) == 0;
        }
        benchmark::DoNotOptimize(nHits);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}

} // namespace

BENCHMARK(RayWithPrecomputedBox);
BENCHMARK(RayWithObject);

BENCHMARK_MAIN();
