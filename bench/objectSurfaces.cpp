// A house of 40 surface triangles in five kinds moved 1,000 times on a
// 257 x 257 realm among neighbouring houses, with the surface cache on,
// against the same stamping, restoring and re-stamping calls fed triangles
// worked out beforehand (at most 1.5 times as long).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "TOK/App/appGameSession.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geEntitySurfaceExtent.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geObjectHooks.h"
#include "TOK/World/geObjectSurfaces.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geSurfaceCache.h"
#include "TOK/World/geTerrainPassLimits.h"

namespace {

using BAS::Point;
using namespace TOK;

// Times a house being moved through SetPos against the bare terrain calls for the same moves.
// HouseRealm sets up flat terrain, two maps, a mission and some fixed neighbours, all sharing one
// entity whose surfaces MakeHouse fills in. Stop gives the path, which repeats after 40 positions.
// The baseline collects the triangles for those 40 positions before timing, then clears the old
// place, restores what lay under it and stamps the new one.
constexpr int kMoves = 1000;
constexpr int32_t kCentre = 25600;
constexpr int32_t kKinds[] = {skTerrain, skBridgeColumn, skHeight, skGate, skBlockPass};

// Eight triangles of each kind: a fan of 320-unit squares' halves.
Entity& MakeHouse()
{
    auto pEntity = std::make_unique<Entity>();
    pEntity->m_name = "BenchHouse";
    pEntity->m_pDefaultState = std::make_unique<EntityState>();
    EntityState& state = *pEntity->m_pDefaultState;
    for (const int32_t k : kKinds) {
        for (int32_t n = 0; n < 8; ++n) {
            // For n = 5, x = -320 + 1 * 160 = -160 and y = -320 + 1 * 320 = 0, giving the triangle
            // (-160, 0), (0, 0), (-160, 320).
            const int32_t x = -320 + (n % 4) * 160, y = -320 + (n / 4) * 320;
            const int32_t z = k == skHeight ? 30 : Point::kNoZ;
            state.m_surfaces[size_t(k)].push_back({uint8_t(1), {Point(x, y, z), Point(x + 160, y, z), Point(x, y + 320, z)}});
        }
    }
    // The upper corner is 321, one past the largest vertex coordinate of 320.
    state.m_boxSurfaces = BAS::Box(Point(-320, -320), Point(321, 321));
    pEntity->m_boxSurfaces = state.m_boxSurfaces;
    // Taken before the move below. Moving the unique_ptr hands over ownership but leaves the
    // entity where it is, so the reference stays valid until the table drops it.
    Entity& entity = *pEntity;
    g_entityTables.m_entities[BAS::StringKey("BenchHouse")] = std::move(pEntity);
    g_EntitySurfaceExtent = entity.m_boxSurfaces;
    return entity;
}

// The positions the moving house visits in turn.
Point Stop(int i) { return Point(kCentre + (i % 8) * 60 - 210, kCentre + (i % 5) * 70 - 140); }

class HouseRealm {
public:
    HouseRealm()
    {
        HandleManager::Create(1024, 512);
        // Fixed limits replace the normal reader, which the destructor puts back. They are
        // installed before ResetPassabilityLimits so that limits worked out afterwards come from
        // them.
        SetPassabilityVariablesReader([](int32_t& iSlope, int32_t& iDepth) {
            iSlope = 30;
            iDepth = 20;
        });
        ResetPassabilityLimits();
        g_pGameSession = &m_session;
        m_pRealm = new Realm;
        m_pRealm->m_pTerrain = std::make_unique<Terrain>();
        Terrain& t = *m_pRealm->m_pTerrain;
        t.Resize(257, 257);
        std::fill(t.m_pHeight.begin(), t.m_pHeight.end(), uint16_t(400));
        // A copy, so stamping visible heights leaves the ground heights in m_pHeight as they are.
        t.m_pVisibleHeight = t.m_pHeight;
        t.UpdateSlopePassability(t.MapBox());
        m_pRealm->m_pMap.reset(CMap::Create(Point(t.m_nSizeX, t.m_nSizeY), kMainMapReserve));
        m_pRealm->m_pSmallMap.reset(CMap::Create(Point(t.m_nSizeX, t.m_nSizeY), kSmallMapReserve));
        m_session.StartMission(m_pRealm);
        MakeHouse();
        // A ring of neighbours the moving house overlaps.
        for (int32_t k = 0; k < 8; ++k) {
            // k = 4 is the centre and is skipped, and k = 8 is not reached, which leaves seven
            // houses. A neighbour at +700 begins at 700 - 320 = 380, while the moving house
            // reaches 210 + 320 = 530, so they overlap.
            const int32_t dx = (k % 3 - 1) * 700, dy = (k / 3 - 1) * 700;
            if (dx == 0 && dy == 0) continue;
            m_neighbours.push_back(House(Point(kCentre + dx, kCentre + dy)));
        }
    }

    ~HouseRealm()
    {
        // The neighbours go first, while mission, entity and handle tables still exist. The entity
        // table is emptied only once no object is bound to it, and the handle tables go last.
        m_neighbours.clear();
        m_session.EndMission();
        g_pGameSession = nullptr;
        ResetSurfaceCache();
        g_entityTables.m_entities.clear();
        SetPassabilityVariablesReader(ReadPassabilityVariables);
        HandleManager::FreeTables();
    }

    std::unique_ptr<GameObject> House(const Point& pt)
    {
        std::unique_ptr<GameObject> p(new GameObject(new CLuaClassInstance(BAS::StringKey("Bench"), -1), false));
        // Bound before it is placed, so the object already has its surfaces when it arrives on the
        // map.
        p->BindEntity(BAS::StringKey("BenchHouse"), false);
        p->PlaceAt(pt);
        return p;
    }

    Realm& GetRealm() { return *m_pRealm; }

private:
    GameSession m_session;
    Realm* m_pRealm = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_neighbours;
};

void MoveHouse(benchmark::State& state)
{
    HouseRealm realm;
    // Declared after realm and therefore destroyed before it, while the map is still there.
    std::unique_ptr<GameObject> pHouse = realm.House(Stop(0));
    int i = 0;
    for (auto _ : state) {
        // The house already stands at Stop(0), so the first move goes to Stop(1). As 1,000 is a
        // multiple of 40, each timed iteration starts and ends at Stop(0).
        for (int n = 0; n < kMoves; ++n) pHouse->SetPos(Stop(++i), 0, 0);
        benchmark::DoNotOptimize(realm.GetRealm().m_pTerrain->m_pPass.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMoves);
}

// What one stop stamps: the collection a clearing there would use.
struct Footprint {
    // The area handed to ReapplySurfaces once this footprint has been cleared.
    BAS::Box box;
    std::array<std::vector<StampTriangle>, kSurfaceKindCount> triangles;
    std::array<std::vector<uint8_t>, kSurfaceKindCount> values;
};

void StampPrecomputed(benchmark::State& state)
{
    HouseRealm realm;
    Realm& r = realm.GetRealm();
    Terrain& t = *r.m_pTerrain;
    std::vector<Footprint> stops;
    {
        // Collected off the map, where re-stamping cannot find it.
        std::unique_ptr<GameObject> pProbe(new GameObject(new CLuaClassInstance(BAS::StringKey("Bench"), -1), false));
        pProbe->BindEntity(BAS::StringKey("BenchHouse"), false);
        // Turned off only while the footprints are gathered, then on again before the timed loop.
        g_varObjSurfaceCache.Set(0);
        // 40 stops are one full round of the path, so i % 40 finds the footprint for any later
        // move.
        for (int k = 0; k < 40; ++k) {
            pProbe->m_ptPos = Stop(k);
            SurfaceCollection c;
            pProbe->CollectSurfaces(c, kAllSurfaceKinds);
            stops.push_back({c.box, c.triangles, c.values});
        }
        g_varObjSurfaceCache.Set(1);
        pProbe->m_ptPos = kInvalidPos;
    }
    const auto count = [](const std::vector<StampTriangle>& v) { return static_cast<int32_t>(v.size()); };
    int i = 0;
    for (auto _ : state) {
        for (int n = 0; n < kMoves; ++n) {
            const Footprint& from = stops[size_t(i % 40)];
            // The place entered now is the place left on the next pass. At i = 39 the pair is 39
            // and 0.
            const Footprint& to = stops[size_t(++i % 40)];
            // The last argument is true for the place being left and false for the one entered.
            // Clearing comes first, because the re-stamping that follows puts back surfaces of
            // neighbours which share the cleared area.
            Terrain::StampTrianglesTiles(count(from.triangles[skTerrain]), from.triangles[skTerrain].data(), t,
                                         from.values[skTerrain].data(), true);
            ReapplySurfaces(from.box, &r, 0x1);
            ReapplySurfaces(from.box, &r, 0x240);
            ReapplySurfaces(from.box, &r, 0x4);
            Terrain::StampTrianglesVisibleHeights(count(from.triangles[skHeight]), from.triangles[skHeight].data(), t,
                                                  true);
            Terrain::StampTrianglesPassability(count(to.triangles[skBridgeColumn]), to.triangles[skBridgeColumn].data(), t,
                                               0x7, 0x6);
            Terrain::StampTrianglesPassability(count(to.triangles[skBlockPass]), to.triangles[skBlockPass].data(), t, 0xF,
                                               0x8);
            Terrain::StampTrianglesPassability(count(to.triangles[skGate]), to.triangles[skGate].data(), t, 0x7, 0x1);
            Terrain::StampTrianglesTiles(count(to.triangles[skTerrain]), to.triangles[skTerrain].data(), t,
                                         to.values[skTerrain].data(), false);
            Terrain::StampTrianglesVisibleHeights(count(to.triangles[skHeight]), to.triangles[skHeight].data(), t, false);
        }
        benchmark::DoNotOptimize(t.m_pPass.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMoves);
}

} // namespace

BENCHMARK(StampPrecomputed)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveHouse)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
