// Feeds arbitrary bytes to the persist-stream reader as a save would: a graph
// of plain and counted objects, values of every width, raw bytes and a random
// generator's state. Any outcome but a clean load or Persist::Exception is a
// fault. What loads is written, read back and written again: the two writes
// must be equal. The stream owns the nodes it makes: a failed load's go with
// it, a clean load's are taken into the arena.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "BAS/Files/blk.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Core/crRandom.h"
#include "BAS/Files/psPersistStream.h"

using namespace BAS;

namespace {

std::vector<std::unique_ptr<IPersistent>> g_arena;

struct FuzzCounted : IPersistentRC, CRefCounted {
    RCPtr<FuzzCounted> pNext;
    int32_t value = 0;
    void Persist(IPersistStream& s) override
    {
        s.Persist(value);
        PersistRefAs(s, pNext);
    }
    uint32_t GetPersistId() override { return PersistCode("fzrc"); }
};

struct FuzzNode : IPersistent {
    FuzzNode* pLeft = nullptr;
    FuzzNode* pRight = nullptr;
    RCPtr<FuzzCounted> pShared;
    float f = 0;
    int16_t i16 = 0;
    uint8_t u8 = 0;
    bool b = false;
    uint8_t raw[5] = {};
    void Persist(IPersistStream& s) override
    {
        s.Persist(u8);
        if (u8 & 1) PersistObjectAs(s, pLeft);
        s.Persist(f), s.Persist(i16), s.Persist(b);
        PersistRefAs(s, pShared);
        if (u8 & 2) s.PersistBytes(raw, sizeof raw);
        PersistObjectAs(s, pRight);
    }
    uint32_t GetPersistId() override { return PersistCode("fznd"); }
    // Counted links can form cycles the graph would keep alive; cut them.
    void ForgetReadLinks() override
    {
        for (RCPtr<FuzzCounted> p = std::move(pShared); p;) p = std::move(p->pNext);
    }
};

const PersistRegistration s_node(PersistCode("fznd"), []() -> IPersistent* { return new FuzzNode; });

// Every object of a clean load, taken from the stream into the arena.
void TakeAll(IPersistStream& in)
{
    for (uint32_t i = 0; IPersistent* pObject = in.GetObjectRead(i); ++i) {
        in.TakeObject(pObject);
        g_arena.emplace_back(pObject);
    }
}
const bool s_counted = [] {
    GetPersistFactory()->RegisterRef(PersistCode("fzrc"), [](RCPtr<IPersistentRC>& out) { out = new FuzzCounted; });
    return true;
}();

 // Writes the graph and the generator; reading those bytes back must give a
// graph that writes the same bytes.
std::vector<uint8_t> Write(FuzzNode* root, RandomGenMercenneTwister& generator)
{
    RCPtr<IBlock> block = CreateMemBlock(4096);
    RCPtr<IPersistStream> out = CreatePersistStream(1, block);
    PersistObjectAs(*out, root);
    generator.Persist(*out);
    out.Reset();
    std::vector<uint8_t> bytes(block->GetSize());
    block->Read(0, bytes.data(), uint32_t(bytes.size()));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFF) return 0;
    std::vector<uint8_t> copy(data, data + size);
    FuzzNode* root = nullptr;
    RandomGenMercenneTwister generator;
    bool loaded = true;
    try {
        RCPtr<IPersistStream> in = CreatePersistStream(0, CreateStaticMemBlock(copy.data(), uint32_t(size)));
        PersistObjectAs(*in, root);
        generator.Persist(*in);
        generator.Next();
        TakeAll(*in);
    } catch (const Persist::Exception&) {
        loaded = false;
    }
    if (loaded) { // a refusal here would be a fault, so nothing catches it
        std::vector<uint8_t> first = Write(root, generator);
        RCPtr<IPersistStream> again = CreatePersistStream(0, CreateStaticMemBlock(first.data(), uint32_t(first.size())));
        FuzzNode* reread = nullptr;
        PersistObjectAs(*again, reread);
        RandomGenMercenneTwister regenerated;
        regenerated.Persist(*again);
        TakeAll(*again);
        if (Write(reread, regenerated) != first) __builtin_trap();
    }
    for (auto& pObject : g_arena) pObject->ForgetReadLinks();
    g_arena.clear();
    return 0;
}
