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
        TOK::g_pGameSession = &session;
        realm.m_pTerrain = std::make_unique<TOK::Terrain>();
        realm.m_pTerrain->Resize(513, 513);
        realm.m_pMap.reset(TOK::CMap::Create(BAS::Point(kSize, kSize), TOK::kMainMapReserve));
        session.m_pMap = realm.m_pMap.get();
        std::mt19937 rng(12345);
        std::uniform_int_distribution<int32_t> coord(0, kSize - 1);
        for (int i = 0; i < kObjects; ++i) {
            auto* p = new TOK::GameObject(new TOK::CLuaClassInstance(BAS::StringKey("BenchObject"), -1), false);
            p->SetRenderObj(new BoxRenderObj(BAS::Point(-40, -40, 0), BAS::Point(40, 40, 120)));
            p->PlaceAt(BAS::Point(coord(rng), coord(rng)));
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

World& TheWorld()
{
    static World world;
    return world;
}

void PickWithTheMap(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            GFX::PickAtScreenPos(world.record, 0, 0, world.camera.transform, world.camera, TOK::PickFilter::eNone));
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
        benchmark::DoNotOptimize(nHits);
    }
}

} // namespace

BENCHMARK(PickWithTheMap);
BENCHMARK(PickByTestingEveryObject);

BENCHMARK_MAIN();
