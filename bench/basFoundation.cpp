// Costs of the base library's most frequent calls: interning a key that
// exists, hashing resource names, and a reference pointer copy.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Core/crHash.h"
#include "BAS/Core/crStringKey.h"

namespace {

// Times three small operations of the base library, with their data prepared outside the timed
// loops. The key benchmark first makes 1,000 keys, so the timed ones find their strings already
// interned, then cycles through the names.
void StringKeyLookup(benchmark::State& state)
{
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back("Entity.State." + std::to_string(i));
    for (const std::string& name : names)
        BAS::StringKey key(name.c_str());
    size_t i = 0;
    for (auto _ : state) {
        BAS::StringKey key(names[i++ % names.size()].c_str());
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(StringKeyLookup);

void HashResourceName(benchmark::State& state)
{
    const std::string name(size_t(state.range(0)), 'r');
    for (auto _ : state)
        benchmark::DoNotOptimize(BAS::HashBytes(name.data(), name.size()));
    // Gives a rate in bytes per second, so the three lengths can be compared.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(HashResourceName)->Arg(16)->Arg(64)->Arg(4096);

void BlockPointerCopy(benchmark::State& state)
{
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(256);
    for (auto _ : state) {
        // The copy dies at the end of each pass, so taking and releasing a reference are both
        // timed.
        BAS::RCPtr<BAS::IBlock> copy(pBlock);
        benchmark::DoNotOptimize(copy.Get());
    }
}
BENCHMARK(BlockPointerCopy);

} // namespace

BENCHMARK_MAIN();
