// Game objects in bulk: saving and loading 10,000 of them (half with their
// own extension part) through a memory persist stream, against as many
// 32-bit values as their records take; and the dump of 10,000 permanent
// objects against snprintf of the same lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/psPersistStream.h"
#include "bench/BenchSession.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geObjectDump.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaStaticClassInfo.h"

using namespace TOK;

namespace {

// Times saving, loading, dumping and posing game objects, with plain baselines for the first
// three. All the benchmarks work on one World, built on first use and kept until the program ends,
// so a change made by one is seen by those that run later. Saving writes the objects through a
// persist stream into a memory block, and loading reads new objects back from that block. The size
// of such a block also sets how many values the plain stream baseline writes and reads.
constexpr int kObjects = 10000;

// Objects of a class without script object, permanent, on a realm's map.
struct World {
    World() : pMap(CMap::Create(BAS::Point(16000, 16000), 4))
    {
        HandleManager::Create(4 * kObjects, 2 * kObjects);
        session.m_pMap = pMap.get();
        g_pGameSession = &session;
        auto* pClass = GetOrCreateStaticClassInfo(BAS::StringKey("BenchRock"));
        pClass->no_luaobject = true;
        // The class is set up and entered in the table before the first instance is made from its
        // name.
        StaticClassTable[BAS::StringKey("BenchRock")] = pClass;
        for (int i = 0; i < kObjects; ++i) {
            auto* p = new GameObject(NewLuaClassInstance(BAS::StringKey("BenchRock"), -1), false);
            p->SetEnumFlags(_efReserved);
            // Every third object gets its own height. For i = 3000 the position is 21000 % 16000 =
            // 5000, 39000 % 16000 = 7000 and z = 3000; i = 3001 has no z.
            p->PlaceAt(BAS::Point(i * 7 % 16000, i * 13 % 16000, i % 3 ? BAS::Point::kNoZ : i));
            p->m_Orientation.m_angle = static_cast<int16_t>(i * 60 % 21600);
            p->m_nScale = static_cast<uint16_t>(90 + i % 20);
            // This assignment replaces all the flags at once. SetColor comes after it, so nothing
            // that call may set in them is lost.
            p->m_gofFlags = gofPermanent;
            // Odd objects get a colour, different for each, and with it the extension part.
            if (i % 2) p->SetColor(0xFF000000u + static_cast<uint32_t>(i));
            objects.push_back(p);
        }
    }
    ~World()
    {
        // The raw pointers are owned here. The objects are deleted while map, session, class table
        // and handle tables still exist, and those follow in turn.
        for (GameObject* p : objects) delete p;
        pMap.reset();
        g_pGameSession = nullptr;
        ClearStaticClassTable();
        HandleManager::FreeTables();
    }
    BenchSession session;
    std::unique_ptr<CMap> pMap;
    std::vector<GameObject*> objects;
};

World& GetWorld()
{
    static World s_world;
    return s_world;
}

BAS::RCPtr<BAS::IBlock> SaveObjects(std::vector<GameObject*>& objects)
{
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(1 << 20);
    BAS::RCPtr<BAS::IPersistStream> pOut = BAS::CreatePersistStream(1, pBlock);
    // Mode 1 writes and mode 0 reads. The writing stream is a local, so it is released before the
    // caller opens the block for reading.
    for (GameObject* p : objects) pOut->PersistObject(p);
    return pBlock;
}

void BM_SaveLoadObjects(benchmark::State& state)
{
    World& world = GetWorld();
    std::vector<BAS::IPersistent*> loaded;
    for (auto _ : state) {
        BAS::RCPtr<BAS::IBlock> pBlock = SaveObjects(world.objects);
        BAS::RCPtr<BAS::IPersistStream> pIn = BAS::CreatePersistStream(0, pBlock);
        for (int i = 0; i < kObjects; ++i) {
            loaded.push_back(pIn->PersistObject(nullptr));
            // Takes the object over from the stream, since this benchmark deletes it itself below.
            pIn->TakeObject(loaded.back());
        }
        // Deleting the loaded objects is left out of the measured time.
        state.PauseTiming();
        for (BAS::IPersistent* p : loaded) delete p;
        loaded.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveLoadObjects)->Unit(benchmark::kMillisecond);

// As many 32-bit values as the objects' saved bytes hold.
void BM_SaveLoadValues(benchmark::State& state)
{
    const uint32_t uValues = SaveObjects(GetWorld().objects)->GetSize() / 4;
    for (auto _ : state) {
        BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(1 << 20);
        {
            BAS::RCPtr<BAS::IPersistStream> pOut = BAS::CreatePersistStream(1, pBlock);
            for (uint32_t i = 0; i < uValues; ++i) pOut->Persist(i);
        }
        BAS::RCPtr<BAS::IPersistStream> pIn = BAS::CreatePersistStream(0, pBlock);
        uint32_t u = 0;
        for (uint32_t i = 0; i < uValues; ++i) pIn->Persist(u);
        benchmark::DoNotOptimize(u);
    }
    state.counters["values"] = uValues;
}
BENCHMARK(BM_SaveLoadValues)->Unit(benchmark::kMillisecond);

void BM_Dump(benchmark::State& state)
{
    // Called for its effect alone: the dump takes no arguments and finds the objects through
    // global state.
    GetWorld();
    for (auto _ : state) benchmark::DoNotOptimize(DumpObjPropsForSave());
}
BENCHMARK(BM_Dump)->Unit(benchmark::kMillisecond);

void BM_DumpSnprintf(benchmark::State& state)
{
    World& world = GetWorld();
    for (auto _ : state) {
        std::string strText;
        // Enough for the longest possible text, so appending never reallocates: 10,000 lines of at
        // most 101 characters plus the header stay below 1,048,576.
        strText.reserve(1 << 20);
        strText += "c=\"BenchRock\"\n";
        // Eight numbers of up to 11 characters, 7 commas and 6 fixed characters make 101 at most,
        // so no line is cut and n is the length written.
        char line[128];
        for (GameObject* p : world.objects) {
            const BAS::Point& pt = p->m_ptPos;
            const BAS::Point axis = p->GetAxis();
            int n = pt.HasZ() ? std::snprintf(line, sizeof line, "l(c,%d,%d,%d,%d,%d,%d,%d,%d)\n", pt.x, pt.y, pt.z,
                                              p->GetAngle() / 60, p->m_nScale, axis.x, axis.y, axis.z)
                              : std::snprintf(line, sizeof line, "l(c,%d,%d,nil,%d,%d,%d,%d,%d)\n", pt.x, pt.y,
                                              p->GetAngle() / 60, p->m_nScale, axis.x, axis.y, axis.z);
            strText.append(line, static_cast<size_t>(n));
        }
        benchmark::DoNotOptimize(strText);
    }
}
BENCHMARK(BM_DumpSnprintf)->Unit(benchmark::kMillisecond);

// What the renderer asks of every moving object each frame.
void BM_DrawnPose(benchmark::State& state)
{
    GameObject& object = *GetWorld().objects[0];
    // Changes object 0 of the shared world, which the save and dump benchmarks also use; this one
    // is registered after them.
    object.SetPos(BAS::Point(1000, 2000, 300), 0, 1000);
    object.SetAngle(5400, 0, 1000);
    object.SetAxis(BAS::Point(1000, 0, 4000), 0, 1000);
    int32_t t = 0;
    for (auto _ : state) {
        // 7 and 1000 have no common factor, so t passes through all values from 0 to 999, staying
        // within the 1000 given to the three setters.
        t = (t + 7) % 1000;
        benchmark::DoNotOptimize(object.IsMovingOrRotating());
        benchmark::DoNotOptimize(object.GetVisualPos(t));
        benchmark::DoNotOptimize(object.GetVisualAngleDegrees(t));
        benchmark::DoNotOptimize(object.GetVisualAxis(t));
    }
}
BENCHMARK(BM_DrawnPose);

} // namespace

BENCHMARK_MAIN();
