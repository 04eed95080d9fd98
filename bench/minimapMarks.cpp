// The minimap's mark gathering on a 513 x 513 realm with 50,000 objects
// visible on the minimap: a small dirty box (one object's move) against the
// whole realm (after an invalidation). The small box must win by far: it
// is what every frame with a change costs.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "GFX/UI/gfxMinimap.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geTerrain.h"
#include "bench/BenchSession.h"
#include "lua.h"
#include "ltlsf.h"

namespace {

constexpr int32_t kSize = 512 * 200;
constexpr int kObjects = 50000;

struct World {
    World()
    {
        CreateLuaPool(size_t(16) << 20);
        g_LuaState = lua_newstate();
        info.minimap_size = 300;
        TOK::StaticClassTable[BAS::StringKey("BenchHouse")] = &info;
        TOK::g_pGameSession = &session;
        terrain.Resize(513, 513);
        map.reset(TOK::CMap::Create(BAS::Point(kSize, kSize), TOK::kMainMapReserve));
        session.m_pMap = map.get();
        std::mt19937 rng(12345);
        std::uniform_int_distribution<int32_t> coord(0, kSize - 1);
        for (int i = 0; i < kObjects; ++i) {
            auto* p = new TOK::GameObject(new TOK::CLuaClassInstance(BAS::StringKey("BenchHouse"), -1), false);
            p->SetEnumFlags(TOK::efVisibleOnMinimap);
            p->PlaceAt(BAS::Point(coord(rng), coord(rng)));
        }
        for (int i = 0; i < 256; ++i) centres.emplace_back(coord(rng), coord(rng));
        GFX::Minimap::SetMap(map.get(), &terrain);
    }

    BenchSession session;
    TOK::StaticClassInfo info;
    TOK::Terrain terrain;
    std::unique_ptr<TOK::CMap> map;
    std::vector<BAS::Point> centres;
};

World& TheWorld()
{
    static World world;
    return world;
}

// Each round gathers and then lets the pending box go, as a drawn minimap does.
void Gather(benchmark::State& state, bool bWhole)
{
    World& world = TheWorld();
    size_t i = 0;
    for (auto _ : state) {
        const BAS::Point& c = world.centres[i++ % world.centres.size()];
        const BAS::Box box = bWhole ? world.terrain.MapBox() : BAS::Box(BAS::Point(c.x, c.y), BAS::Point(c.x + 200, c.y + 200));
        GFX::Minimap::CollectMarks(box);
        benchmark::DoNotOptimize(GFX::Minimap::GetMarks().data());
        GFX::Minimap::SetMap(world.map.get(), &world.terrain);
    }
}

void BM_MinimapMarksSmallBox(benchmark::State& state) { Gather(state, false); }
void BM_MinimapMarksWholeRealm(benchmark::State& state) { Gather(state, true); }

BENCHMARK(BM_MinimapMarksSmallBox);
BENCHMARK(BM_MinimapMarksWholeRealm);

} // namespace

BENCHMARK_MAIN();
