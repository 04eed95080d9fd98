// Resolving a million live handles against indexing a vector of the same
// objects in the same order: a handle should cost at most twice as much.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "TOK/World/geHandle.h"

namespace {

constexpr int32_t kObjects = 1000000;

// Makes distinct non-null addresses 16 bytes apart, from 0x10000 for object 0 to 16,065,520 for
// the last. No object lies behind them, so they may be summed and compared but not dereferenced.
TOK::GameObject* Fake(int32_t i) { return reinterpret_cast<TOK::GameObject*>(static_cast<uintptr_t>(0x10000 + 16 * i)); }

void ResolveHandles(benchmark::State& state)
{
    TOK::HandleManager::Create(kObjects + 2, kObjects);
    std::vector<TOK::Handle> handles;
    handles.reserve(kObjects);
    for (int32_t i = 0; i < kObjects; ++i) {
        const int32_t iIndex = TOK::g_pHandleManager->AllocAsync(Fake(i));
        // A handle pairs the slot index with that slot's generation, so the generation is read
        // after the slot is allocated.
        handles.push_back(TOK::Handle::Make(iIndex, TOK::g_pHandleManager->GetGeneration(iIndex)));
    }
    for (auto _ : state) {
        uintptr_t uSum = 0;
        for (TOK::Handle& h : handles) uSum += reinterpret_cast<uintptr_t>(h.GetObject());
        benchmark::DoNotOptimize(uSum);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    // The library may call this function several times while it settles the iteration count, and
    // each call creates the tables again.
    TOK::HandleManager::FreeTables();
}

void IndexVector(benchmark::State& state)
{
    std::vector<TOK::GameObject*> objects;
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < kObjects; ++i) {
        objects.push_back(Fake(i));
        indices.push_back(i);
    }
    for (auto _ : state) {
        uintptr_t uSum = 0;
        // The index is read from memory, as a handle is, instead of being the loop counter.
        for (int32_t i : indices) uSum += reinterpret_cast<uintptr_t>(objects[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(uSum);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

} // namespace

BENCHMARK(ResolveHandles);
BENCHMARK(IndexVector);
BENCHMARK_MAIN();
