// Area queries of the spatial map on a 513 x 513 realm with 50,000 objects,
// each beside a scan of every object with the same test: the map must win by
// far for circles, boxes and lines, and CollectAll must stay near the scan.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "TOK/App/appGameSession.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMapArea.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geRealm.h"
#include "TOK/Script/luaClassInstance.h"

namespace {

// Fills one map with randomly placed objects and runs each kind of query twice, through the map
// and through World::Scan. All benchmarks share the world that TheWorld builds on first use, so
// both sides see the same objects and query centres. RunQuery, RunLine and RunAll each take a flag
// that picks the side, and the rest of the loop is common to both. Coordinates run from 0 to
// 102399.
constexpr int32_t kSize = 512 * 200;
constexpr int kObjects = 50000;
// Each object carries one of the bits 1, 2, 4 or 8, so this mask covers two of the four kinds,
// about half of the objects.
constexpr uint32_t kAnyQueried = 0x3;

// Stands in for the running game: both clocks stay at 0, and the one map is returned whatever the
// argument.
class BenchSession : public TOK::GameSession {
public:
    int32_t GetGameTime() const override { return 0; }
    int32_t GetAnimTime() const override { return 0; }
    TOK::IMap* GetRealmMap(bool) const override { return m_pMap; }
    TOK::IMap* m_pMap = nullptr;
};

struct World {
    World()
    {
        TOK::g_pGameSession = &session;
        map.reset(TOK::CMap::Create(BAS::Point(kSize, kSize), TOK::kMainMapReserve));
        // The session and its map are in place before the first object is created and placed.
        session.m_pMap = map.get();
        std::mt19937 rng(12345);
        // The distribution includes both ends, hence kSize - 1.
        std::uniform_int_distribution<int32_t> coord(0, kSize - 1);
        for (int i = 0; i < kObjects; ++i) {
            auto* p = new TOK::GameObject(new TOK::CLuaClassInstance(BAS::StringKey("BenchObject"), -1), false);
            const uint32_t uFlags = 1u << (rng() % 4);
            p->SetEnumFlags(uFlags);
            p->PlaceAt(BAS::Point(coord(rng), coord(rng)));
            objects.push_back(p);
            // Kept in step with objects: flags[i] belongs to objects[i], and Scan relies on that.
            flags.push_back(uFlags);
        }
        for (int i = 0; i < 256; ++i) centres.emplace_back(coord(rng), coord(rng));
    }

    // The same query done by looking at every object.
    void Scan(const TOK::IMapArea* pArea, TOK::MapObjectList& out) const
    {
        // The flag test comes first, so the area is asked just about objects that pass it. A null
        // area accepts every position.
        for (size_t i = 0; i < objects.size(); ++i)
            if (TOK::PassesEnumMasks(flags[i], 0, kAnyQueried) && (!pArea || pArea->Contains(objects[i]->m_ptPos)))
                out.push_back(objects[i]);
    }

    // Declared before the map, so it is destroyed after it.
    BenchSession session;
    std::unique_ptr<TOK::CMap> map;
    std::vector<TOK::GameObject*> objects;
    std::vector<uint32_t> flags;
    std::vector<BAS::Point> centres;
};

World& TheWorld()
{
    static World world;
    return world;
}

template <class MakeArea>
void RunQuery(benchmark::State& state, bool bScan, MakeArea makeArea)
{
    World& world = TheWorld();
    TOK::MapObjectList out;
    // Room for every object, so the scan's push_back does not reallocate inside the timed loop;
    // clear keeps the capacity.
    out.reserve(kObjects);
    size_t i = 0, uFound = 0;
    for (auto _ : state) {
        // The centres are taken in turn and start over after 256 passes. Building the area is
        // timed on both sides.
        const auto area = makeArea(world.centres[i++ % world.centres.size()], int32_t(state.range(0)));
        out.clear();
        if (bScan)
            world.Scan(&area, out);
        else
            world.map->Collect(&area, out, 0, kAnyQueried);
        uFound += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // The average number of objects per query. The two sides may differ a little when they run
    // different numbers of passes, as they then average over different centres.
    state.counters["found"] = benchmark::Counter(double(uFound) / double(state.iterations()));
}

auto Circle = [](const BAS::Point& c, int32_t r) { return TOK::CMapAreaCircle(c, r); };
// The argument is half the side: 800 gives a box 1600 wide, about 1.27 times the area of the
// circle with the same argument.
auto Square = [](const BAS::Point& c, int32_t r) {
    return TOK::CMapAreaBox(BAS::Box(BAS::Point(c.x - r, c.y - r), BAS::Point(c.x + r, c.y + r)));
};

void BM_CollectCircle(benchmark::State& state) { RunQuery(state, false, Circle); }
void BM_ScanCircle(benchmark::State& state) { RunQuery(state, true, Circle); }
void BM_CollectBox(benchmark::State& state) { RunQuery(state, false, Square); }
void BM_ScanBox(benchmark::State& state) { RunQuery(state, true, Square); }

// 6400-unit lines, the argument being the width.
class Counter : public TOK::IMapEnum {
public:
    int OnObject(TOK::GameObject&) override
    {
        ++m_uSeen;
        return 0;
    }
    uint32_t GetAnyFlags() override { return kAnyQueried; }
    size_t m_uSeen = 0;
};

void RunLine(benchmark::State& state, bool bScan)
{
    World& world = TheWorld();
    TOK::MapObjectList out;
    size_t i = 0;
    // Counts on through all passes; the division at the end turns it into an average per line.
    Counter counter;
    for (auto _ : state) {
        const BAS::Point& a = world.centres[i++ % world.centres.size()];
        // 5120 and 3840 are 4 and 3 times 1280, so the length is 5 times 1280, or 6400. A line
        // that starts near the upper border ends outside the realm.
        const BAS::Point b(a.x + 5120, a.y + 3840);
        if (bScan) {
            out.clear();
            const TOK::CMapAreaLine line(a, b, int32_t(state.range(0)));
            world.Scan(&line, out);
            counter.m_uSeen += out.size();
        } else {
            world.map->EnumLine(a, b, int32_t(state.range(0)), counter);
        }
    }
    state.counters["found"] = benchmark::Counter(double(counter.m_uSeen) / double(state.iterations()));
}

void BM_EnumLine(benchmark::State& state) { RunLine(state, false); }
void BM_ScanLine(benchmark::State& state) { RunLine(state, true); }

void RunAll(benchmark::State& state, bool bScan)
{
    World& world = TheWorld();
    TOK::MapObjectList out;
    out.reserve(kObjects);
    for (auto _ : state) {
        out.clear();
        if (bScan)
            world.Scan(nullptr, out);
        else
            world.map->CollectAll(out, 0, kAnyQueried);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_CollectAll(benchmark::State& state) { RunAll(state, false); }
void BM_ScanAll(benchmark::State& state) { RunAll(state, true); }

} // namespace

// The argument reaches makeArea through state.range(0), as radius or half side.
BENCHMARK(BM_CollectCircle)->Arg(800)->Arg(1600)->Arg(3200);
BENCHMARK(BM_ScanCircle)->Arg(800)->Arg(1600)->Arg(3200);
BENCHMARK(BM_CollectBox)->Arg(800)->Arg(1600)->Arg(3200);
BENCHMARK(BM_ScanBox)->Arg(800)->Arg(1600)->Arg(3200);
BENCHMARK(BM_EnumLine)->Arg(400);
BENCHMARK(BM_ScanLine)->Arg(400);
BENCHMARK(BM_CollectAll);
BENCHMARK(BM_ScanAll);

BENCHMARK_MAIN();
