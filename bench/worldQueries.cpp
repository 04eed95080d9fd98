// A segment's first hit among the obstacles and the surface triangles of an
// area on a 513 x 513 realm of 50,000 walls, through the script functions,
// against the same enumerators run on every object's world surfaces (the
// map should make them at least 20 times faster).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "TOK/App/appGameSession.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geEntitySurfaceExtent.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMapArea.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrainPassLimits.h"
#include "TOK/Script/luaExports.h"
#include "TOK/Script/luaSurfaceEnums.h"
#include "lauxlib.h"
#include "tests/TOK/SaveWorld.h"

namespace {

using BAS::Point;
using namespace TOK;

constexpr int kRow = 224;
constexpr int kWalls = 50000;
constexpr int32_t kSpacing = 450;

constexpr const char* kNoWorld = "no world: run from the top of the source tree or set VL_TEST_DATA";

// A wall in the plane x = 0, 200 wide and 400 high, of two blockpass triangles.
void MakeWall()
{
    auto pEntity = std::make_unique<Entity>();
    pEntity->m_name = "BenchWall";
    pEntity->m_pDefaultState = std::make_unique<EntityState>();
    EntityState& state = *pEntity->m_pDefaultState;
    state.m_surfaces[skBlockPass] = {{1, {Point(0, -100, 0), Point(0, 100, 0), Point(0, 100, 400)}},
                                     {1, {Point(0, -100, 0), Point(0, 100, 400), Point(0, -100, 400)}}};
    state.m_boxSurfaces = BAS::Box(Point(-10, -100), Point(10, 100));
    pEntity->m_boxSurfaces = state.m_boxSurfaces;
    g_EntitySurfaceExtent = state.m_boxSurfaces;
    g_entityTables.m_entities[BAS::StringKey("BenchWall")] = std::move(pEntity);
}

Point WallSpot(int i) { return Point(200 + (i % kRow) * kSpacing, 200 + (i / kRow) * kSpacing, 300); }

struct WallRealm {
    Realm* pRealm = nullptr;
    std::vector<GameObject*> walls;
};

// The sample's classes, the realm current in the session, the walls on its
// main map; made once for every benchmark. The walls take async handles,
// a quarter of the table.
WallRealm* Ready()
{
    static WallRealm* const s_pRealm = []() -> WallRealm* {
        const std::string strClasses = ReadSampleClassScript();
        if (strClasses.empty() || !PrepareSaveWorld(strClasses.c_str(), 64, 4 * 65536)) return nullptr;
        OpenPointLib(g_LuaState);
        RegisterLuaExports(g_LuaState);
        SetPassabilityVariablesReader([](int32_t& iSlope, int32_t& iDepth) {
            iSlope = 30;
            iDepth = 20;
        });
        ResetPassabilityLimits();
        auto* pWorld = new WallRealm;
        pWorld->pRealm = new Realm;
        Realm& realm = *pWorld->pRealm;
        realm.m_pTerrain = std::make_unique<Terrain>();
        Terrain& t = *realm.m_pTerrain;
        t.Resize(513, 513);
        std::fill(t.m_pHeight.begin(), t.m_pHeight.end(), uint16_t(300));
        t.m_pVisibleHeight = t.m_pHeight;
        t.UpdateSlopePassability(t.MapBox());
        realm.m_pMap.reset(CMap::Create(Point(t.m_nSizeX, t.m_nSizeY), kMainMapReserve));
        realm.m_pSmallMap.reset(CMap::Create(Point(t.m_nSizeX, t.m_nSizeY), kSmallMapReserve));
        g_pGameSession->StartMission(pWorld->pRealm);
        MakeWall();
        for (int i = 0; i < kWalls; ++i) {
            GameObject* pWall = CreateGameObject("CObject");
            pWall->BindEntity(BAS::StringKey("BenchWall"), false);
            pWall->PlaceAt(WallSpot(i));
            pWorld->walls.push_back(pWall);
        }
        // A segment across 20 rows of walls to the one it hits, and the box
        // of a 5 x 5 block of walls.
        luaL_dostring(g_LuaState,
                      "from, to = point(50000 + 225, 10100, 450), point(50000 + 225 - 450 * 20, 10100, 450)\n"
                      "area = box(point(20000, 20000, 0), point(22250, 22250, 1000))");
        return pWorld;
    }();
    return s_pRealm;
}

void RunScript(benchmark::State& state, const char* szCall)
{
    if (!Ready()) {
        state.SkipWithError(kNoWorld);
        return;
    }
    lua_State* L = g_LuaState;
    luaL_loadstring(L, szCall);
    const int iFunction = lua_gettop(L);
    for (auto _ : state) {
        lua_pushvalue(L, iFunction);
        lua_call(L, 0, 0);
    }
    lua_settop(L, iFunction - 1);
}

void IntersectRayWithObstacles(benchmark::State& state) { RunScript(state, "IntersectRayWithObstacles(from, to, 0)"); }
void GetSurfaces(benchmark::State& state) { RunScript(state, "GetSurfaces(area, 9)"); }

BAS::Vector3f ToFloat(const Point& p) { return {float(p.x), float(p.y), float(p.z)}; }

void RayOnEveryObject(benchmark::State& state)
{
    WallRealm* pWorld = Ready();
    if (!pWorld) {
        state.SkipWithError(kNoWorld);
        return;
    }
    const Point from(50000 + 225, 10100, 450), to(50000 + 225 - 450 * 20, 10100, 450);
    const CMapAreaLine area(from, to, 1100);
    for (auto _ : state) {
        EnumIntersectSurfaces hits(ToFloat(from), ToFloat(to), area, skBlockPass, 0);
        for (GameObject* pWall : pWorld->walls) hits.OnObject(*pWall);
        benchmark::DoNotOptimize(hits.m_pHit);
    }
}

void SurfacesOnEveryObject(benchmark::State& state)
{
    WallRealm* pWorld = Ready();
    if (!pWorld) {
        state.SkipWithError(kNoWorld);
        return;
    }
    lua_State* L = g_LuaState;
    const BAS::Box box(Point(20000, 20000, 0), Point(22250, 22250, 1000));
    for (auto _ : state) {
        lua_newtable(L);
        EnumAddSurfacesToTable surfaces(L, box, skBlockPass);
        for (GameObject* pWall : pWorld->walls) surfaces.OnObject(*pWall);
        lua_pop(L, 1);
    }
}

} // namespace

BENCHMARK(IntersectRayWithObstacles)->Unit(benchmark::kMicrosecond);
BENCHMARK(RayOnEveryObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetSurfaces)->Unit(benchmark::kMicrosecond);
BENCHMARK(SurfacesOnEveryObject)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
