// Picking under the screen centre on a 513 x 513 realm with 50,000 objects,
// beside the same ray tested on every object: the map's box around the
// ground point and the eye must win by far (at least 20 times).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "GFX/Scene/gfxFrameController.h"
#include "GFX/Scene/gfxPicking.h"
#include "bench/BenchSession.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geObjectRay.h"
#include "TOK/World/geRealm.h"
#include "tests/TOK/World/BoxRenderObj.h"

namespace {

constexpr int32_t kSize = 512 * 200;
constexpr int kObjects = 50000;

struct World {
    World()
    {
        TOK::HandleManager::Create(65536, 512);
        // The objects' boxes reach 130 units from their positions, as an
        // entity of that size would say.
        TOK::g_entityTables.m_nMaxEntityRadius = 130;
        TOK::g_pGameSession = &session;
        realm.m_pTerrain = std::make_unique<TOK::Terrain>();
        realm.m_pTerrain->Resize(513, 513);
        realm.m_pMap.reset(TOK::CMap::Create(BAS::Point(kSize, kSize), TOK::kMainMapReserve));
        session.m_pMap = realm.m_pMap.get();
        std::mt19937 rng(12345);
        std::uniform_int_distribution<int32_t> coord(0, kSize - 1);
        // The first stands under the screen centre.
        for (int i = 0; i < kObjects; ++i) {
            auto* p = new TOK::GameObject(new TOK::CLuaClassInstance(BAS::StringKey("BenchObject"), -1), false);
            p->SetRenderObj(new BoxRenderObj(BAS::Point(-40, -40, 0), BAS::Point(40, 40, 120)));
            p->SetEnumFlags(TOK::efVisible);
            p->PlaceAt(i == 0 ? BAS::Point(kSize / 2, kSize / 2, 0) : BAS::Point(coord(rng), coord(rng), 0));
            objects.push_back(p);
        }
        record.pRealm = &realm;
        record.pMap = realm.m_pMap.get();
        record.ResetPoints();
        GFX::TransformLookAt(camera.transform, {512, 470, 40}, {512, 512, 0}, D3DXVECTOR3{0, 0, 1});
        camera.UpdateMatrices();
        record.points[1] = GFX::MetresToGamePoint(camera.transform.P);
    }

    BenchSession session;
    TOK::Realm realm;
    std::vector<TOK::GameObject*> objects;
    TOK::CursorRecord record;
    GFX::CameraParams camera;
};

// Never torn down: the realm would destroy its objects after the session went.
World& TheWorld()
{
    static World* s_pWorld = new World;
    return *s_pWorld;
}

void PickWithTheMap(benchmark::State& state)
{
    World& world = TheWorld();
    std::vector<TOK::GameObject*> hits;
    for (auto _ : state) {
        hits.clear();
        benchmark::DoNotOptimize(GFX::PickAtScreenPos(world.record, 0, 0, world.camera.transform, world.camera,
                                                      TOK::PickFilter::eNone, &hits));
    }
    state.counters["hits"] = double(hits.size());
}

void PickByTestingEveryObject(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state) {
        const BAS::Point ground = GFX::PickTerrainPoint(world.record, 0, 0, world.camera.transform, world.camera);
        int nHits = 0;
        for (TOK::GameObject* p : world.objects) {
            BAS::Point hit;
            nHits += TOK::IntersectRayWithObject(*p, world.record.points[1], world.record.points[2], hit, false);
        }
        benchmark::DoNotOptimize(ground);
        state.counters["hits"] = nHits;
    }
}

} // namespace

BENCHMARK(PickWithTheMap);
BENCHMARK(PickByTestingEveryObject);

BENCHMARK_MAIN();
