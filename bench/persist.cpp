// Saving and loading an object graph through persist streams into a memory
// block, the road of a save game's object data.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/psPersistStream.h"

using namespace BAS;

namespace {

// A node of the saved graph. One Persist method serves saving and loading, so the order of its
// fields is the stream's format.
struct BenchNode : IPersistent {
    BenchNode* pNext = nullptr;
    BenchNode* pOwner = nullptr;
    int32_t x = 1, y = 2, z = 3;
    float heading = 0.5f;
    uint16_t flags = 7;
    bool bActive = true;
    void Persist(IPersistStream& s) override
    {
        s.Persist(x), s.Persist(y), s.Persist(z), s.Persist(heading), s.Persist(flags), s.Persist(bActive);
        PersistObjectAs(s, pOwner);
        PersistObjectAs(s, pNext);
    }
    // Has to be the code s_reg registers, since loading creates nodes through that registration.
    uint32_t GetPersistId() override { return PersistCode("bnch"); }
};

const PersistRegistration s_reg(PersistCode("bnch"), []() -> IPersistent* { return new BenchNode; });

// A chain is written iteratively by the caller, so the stream's recursion stays flat.
std::vector<BenchNode> MakeGraph(size_t count)
{
    // Sized in full before any address is taken, as growing would move the nodes. Node 5 gets
    // owner 2 and node 0 owns itself; no owner comes after its node, so Save has already reached
    // it.
    std::vector<BenchNode> nodes(count);
    for (size_t i = 0; i < count; ++i) nodes[i].pOwner = &nodes[i / 2];
    return nodes;
}

RCPtr<IBlock> Save(std::vector<BenchNode>& nodes)
{
    RCPtr<IBlock> block = CreateMemBlock(65536);
    RCPtr<IPersistStream> out = CreatePersistStream(1, block);
    for (BenchNode& n : nodes) out->PersistObject(&n);
    return block;
}

void BM_SaveGraph(benchmark::State& state)
{
    std::vector<BenchNode> nodes = MakeGraph(static_cast<size_t>(state.range(0)));
    // The time includes creating and freeing the block and the stream.
    for (auto _ : state) benchmark::DoNotOptimize(Save(nodes)->GetSize());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LoadGraph(benchmark::State& state)
{
    std::vector<BenchNode> nodes = MakeGraph(static_cast<size_t>(state.range(0)));
    const RCPtr<IBlock> saved = Save(nodes);
    std::vector<std::unique_ptr<IPersistent>> loaded;
    for (auto _ : state) {
        // 0 opens the stream for reading, where Save passes 1.
        RCPtr<IPersistStream> in = CreatePersistStream(0, saved);
        for (int64_t i = 0; i < state.range(0); ++i) {
            loaded.emplace_back(in->PersistObject(nullptr));
            // The loaded vector owns the object from here on and deletes it in clear().
            in->TakeObject(loaded.back().get());
        }
        // Destroying the nodes is left out of the time; the stream itself goes at the end of the
        // iteration, inside it.
        state.PauseTiming();
        loaded.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_SaveGraph)->Arg(1000)->Arg(100000);
BENCHMARK(BM_LoadGraph)->Arg(1000)->Arg(100000);
BENCHMARK_MAIN();
