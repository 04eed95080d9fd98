// A thrown stone's step among 200 houses of blockpass walls on a 257 x 257
// realm, against the enumeration of the same line area alone (at most 2
// times as long).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "TOK/App/appGameSession.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geBounceController.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geMapArea.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geSurfaceCache.h"
#include "TOK/World/geSurfaceKind.h"

namespace {

using BAS::Point;
using namespace TOK;

// Compares a bounce step with a bare map search along the same street, over the same village and
// from the same starting stone. Village sets up the session, a flat realm and the houses, and
// tears them down in a fixed order; each benchmark makes its own outside the timed loop.
// SimulateStep lets the controller move the stone, while EnumerateLine moves it by hand and only
// counts the objects found.
constexpr int kHouses = 200;
constexpr int32_t kGround = 400;

// Four walls of two triangles each, 300 across and 400 high.
void MakeHouse()
{
    auto pEntity = std::make_unique<Entity>();
    pEntity->m_name = "BenchHouse";
    pEntity->m_pDefaultState = std::make_unique<EntityState>();
    EntityState& state = *pEntity->m_pDefaultState;
    const Point c[4] = {Point(-150, -150), Point(150, -150), Point(150, 150), Point(-150, 150)};
    for (int i = 0; i < 4; ++i) {
        const Point& a = c[i];
        // Wraps round, so wall 3 joins corner 3 back to corner 0.
        const Point& b = c[(i + 1) % 4];
        auto& walls = state.m_surfaces[size_t(skBlockPass)];
        walls.push_back({1, {Point(a.x, a.y, 0), Point(b.x, b.y, 0), Point(b.x, b.y, 400)}});
        // Shares the diagonal from the foot of a to the top of b with the first triangle, which
        // completes the rectangle.
        walls.push_back({1, {Point(a.x, a.y, 0), Point(b.x, b.y, 400), Point(a.x, a.y, 400)}});
    }
    state.m_boxSurfaces = BAS::Box(Point(-150, -150), Point(151, 151));
    pEntity->m_boxSurfaces = state.m_boxSurfaces;
    g_entityTables.m_entities[BAS::StringKey("BenchHouse")] = std::move(pEntity);
}

class Village {
public:
    Village()
    {
        HandleManager::Create(1024, 512);
        g_pGameSession = &m_session;
        m_pRealm = new Realm;
        m_pRealm->m_pTerrain = std::make_unique<Terrain>();
        Terrain& t = *m_pRealm->m_pTerrain;
        t.Resize(257, 257);
        std::fill(t.m_pHeight.begin(), t.m_pHeight.end(), uint16_t(kGround));
        t.m_pVisibleHeight = t.m_pHeight;
        // Both maps take their size from the terrain, so they come after Resize.
        m_pRealm->m_pMap.reset(CMap::Create(Point(t.m_nSizeX, t.m_nSizeY), kMainMapReserve));
        m_pRealm->m_pSmallMap.reset(CMap::Create(Point(t.m_nSizeX, t.m_nSizeY), kSmallMapReserve));
        // The session gets the realm here; this class never deletes it and calls EndMission
        // instead.
        m_session.StartMission(m_pRealm);
        MakeHouse();
        // A block of 20 x 10 houses, 500 apart, around the stone's path.
        for (int i = 0; i < kHouses; ++i) {
            std::unique_ptr<GameObject> p(new GameObject(new CLuaClassInstance(BAS::StringKey("Bench"), -1), false));
            p->BindEntity(BAS::StringKey("BenchHouse"), false);
            // House 199 lands in column 19 and row 9, at (29500, 27500).
            p->PlaceAt(Point(20000 + (i % 20) * 500, 23000 + (i / 20) * 500));
            m_houses.push_back(std::move(p));
        }
    }
    ~Village()
    {
        // The houses go before the mission ends, and the handle tables go last, after every object
        // made here.
        m_houses.clear();
        m_session.EndMission();
        g_pGameSession = nullptr;
        ResetSurfaceCache();
        g_entityTables.m_entities.clear();
        HandleManager::FreeTables();
    }

    Realm& GetRealm() { return *m_pRealm; }

private:
    GameSession m_session;
    Realm* m_pRealm = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_houses;
};

// A stone flying along the street between two rows, high enough to miss
// the walls: every step collects the walls along it.
BounceController Stone()
{
    BounceController c;
    // The rows beside it lie at y 25000 and 25500 with walls 150 to each side, so the street runs
    // from 25150 to 25350 and this is its middle.
    c.position = {20250, 25250, kGround + 1000};
    c.velocity = {3000, 0, 0};
    c.timeStep = 0.05f;
    return c;
}

void SimulateStep(benchmark::State& state)
{
    Village village;
    Realm& realm = village.GetRealm();
    BounceController stone = Stone();
    for (auto _ : state) {
        // Starts again before the last column at 29500, so the steps stay among the houses.
        if (stone.position.x > 29000) stone = Stone();
        benchmark::DoNotOptimize(SimulateBounce(stone, realm.m_pTerrain.get(), realm.m_pMap.get()));
    }
}

class CountEnum : public IMapEnum {
public:
    int OnObject(GameObject&) override
    {
        ++m_nObjects;
        return 1;
    }
    int m_nObjects = 0;
};

void EnumerateLine(benchmark::State& state)
{
    Village village;
    Realm& realm = village.GetRealm();
    BounceController stone = Stone();
    CountEnum counter;
    for (auto _ : state) {
        if (stone.position.x > 29000) stone = Stone();
        const D3DXVECTOR3 from = stone.position;
        stone.position.x += stone.velocity.x * stone.timeStep;
        // Both ends use from.y, since the stone has no sideways speed. At 3000 * 0.05 each line is
        // 150 long.
        const CMapAreaLine area(Point(int32_t(from.x), int32_t(from.y)), Point(int32_t(stone.position.x), int32_t(from.y)),
                                1100);
        realm.m_pMap->Enum(&area, counter);
    }
    // Uses the count, so the compiler can't drop the counting.
    benchmark::DoNotOptimize(counter.m_nObjects);
}

} // namespace

BENCHMARK(EnumerateLine);
BENCHMARK(SimulateStep);

BENCHMARK_MAIN();
