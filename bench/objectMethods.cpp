// Object methods called from a script loop, a million calls a run, beside
// a C function that reads nothing and answers one number through the same
// core: AnimDuration, GetRadius and GetColor should cost at most 1.5 times
// as much, GetStepVector (which makes a point) at most 2 times.
// FindNearestObject over 10,000 objects, against a function that only
// reads the same list with ReadLuaObjList: at most 1.3 times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchSession.h"
#include "TOK/App/appGlobals.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geObjectScript.h"
#include "TOK/Script/luaClassLib.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaValueReaders.h"
#include "lauxlib.h"

using namespace TOK;
using BAS::Point;

namespace {

// This is the length of the script's list as well as the number of objects in the world.
constexpr int kListObjects = 10000;
// This and kSearchesPerRun must match the loop limits written out in the script chunks, as they
// only feed the items-per-second figure; changing one side alone makes that figure wrong.
constexpr int kCallsPerRun = 1000000;
constexpr int kSearchesPerRun = 100;

// Its argument is left unread, so its time is that of the loop, the call and one pushed number.
int AnswerOne(lua_State* L)
{
    lua_pushinteger(L, 1);
    return 1;
}

int ReadListOnly(lua_State* L)
{
    // The vector is new on each call, so the time includes growing it as well as reading the list.
    std::vector<GameObject*> objects;
    benchmark::DoNotOptimize(ReadLuaObjList(L, 1, objects));
    lua_pushboolean(L, 0);
    return 1;
}

struct World {
    World() : pMap(CMap::Create(Point(64000, 64000), 4))
    {
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 32);
        L = g_LuaState = OpenLua();
        OpenPointLib(L);
        RegisterClassLib(L);
        // DefineClass, called further down, comes from this script, so nothing can be measured
        // without it.
        if (luaL_dofile(L, VL_SAMPLE_DATA "/Data/TOK/autorun.lua") != 0) std::abort();
        RegisterObjectScriptFunctions(L);
        lua_register(L, "AnswerOne", AnswerOne);
        lua_register(L, "ReadListOnly", ReadListOnly);
        HandleManager::Create(16384, 12288);
        session.m_pMap = pMap.get();
        g_pGameSession = &session;
        g_entityTables.m_nIdleState = 0;
        g_entityTables.m_nStates = 1;
        auto pEntity = std::make_unique<Entity>();
        pEntity->m_name = BAS::StringKey("BenchMan");
        pEntity->m_nStates = 1;
        // The array's length must agree with m_nStates. State 0 is the only one; it is also the
        // idle state set above and the state each object is given.
        pEntity->m_pStates = std::make_unique<EntityState[]>(1);
        pEntity->m_pStates[0].m_tAnimDuration = 1200;
        pEntity->m_pStates[0].m_nAnimSpeedModifier = 150;
        pEntity->m_pStates[0].m_nBSphereRadius = 80;
        pEntity->m_pStates[0].m_ptStepVector = Point(0, 120, 0);
        // std::move is only a cast here: the name is read for the key before the assignment takes
        // the pointer, so the entity is still there when it is needed.
        g_entityTables.m_entities[pEntity->m_name] = std::move(pEntity);
        // The entity is in the table before the class naming it is defined and the static classes
        // are reloaded; the objects are created after both.
        if (luaL_dostring(L, "DefineClass('BenchMan', {'CObject'}, {entity = 'BenchMan'}) game.ReloadStaticClasses()") != 0)
            std::abort();

        // Room is reserved for 10,000 array entries and the one named field that tags the table as
        // an object list.
        lua_createtable(L, kListObjects, 1);
        lua_pushliteral(L, "objlist");
        lua_setfield(L, -2, "userdatatype__");
        for (int i = 0; i < kListObjects; ++i) {
            GameObject* p = CreateGameObject(BAS::StringKey("BenchMan"));
            p->m_nState = 0;
            // Objects stand on a 100 by 100 grid 600 apart: object 250 is in column 50, row 2, at
            // (30100, 1300). The last, at (59500, 59500), still fits the 64000 map.
            p->PlaceAt(Point(100 + i % 100 * 600, 100 + i / 100 * 600, 0));
            objects.push_back(p);
            PushLuaGameObject(L, p);
            // Lua arrays count from 1, so object i goes to entry i + 1. The call pops the object
            // and leaves the list on top for the next round.
            lua_rawseti(L, -2, i + 1);
        }
        lua_setglobal(L, "list");
        objects[0]->SetAngle(30 * 60, 0, 0);
        PushLuaGameObject(L, objects[0]);
        lua_setglobal(L, "obj");
    }
    ~World()
    {
        // The objects go while the map, the session pointer and the Lua state still exist; the map
        // follows, and the state is closed near the end.
        for (GameObject* p : objects) delete p;
        pMap.reset();
        g_pGameSession = nullptr;
        ClearStaticClassTable();
        ShutdownEntityManager();
        HandleManager::FreeTables();
        DoneLua();
        g_Config = nullptr;
    }
    BenchSession session;
    std::unique_ptr<CMap> pMap;
    lua_State* L = nullptr;
    std::vector<GameObject*> objects;
};

World& GetWorld()
{
    // The world is built on first use and shared by all the benchmarks, so whatever one leaves in
    // the Lua state is seen by the next.
    static World s_world;
    return s_world;
}

// Runs the chunk once a benchmark iteration.
void RunChunk(benchmark::State& state, const char* szChunk, int iItems)
{
    lua_State* L = GetWorld().L;
    // Compiling happens once, outside the timed loop, which then calls copies of the compiled
    // chunk.
    if (luaL_loadstring(L, szChunk) != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        return;
    }
    for (auto _ : state) {
        lua_pushvalue(L, -1);
        lua_call(L, 0, 0);
    }
    // The state outlives this benchmark, so the chunk is popped to keep its stack from growing
    // with each run.
    lua_pop(L, 1);
    state.SetItemsProcessed(int64_t(state.iterations()) * iItems);
}

// A million calls of the function named, with obj as its only argument.
void BM_Call(benchmark::State& state, const char* szChunk) { RunChunk(state, szChunk, kCallsPerRun); }
// The function and the object are fetched into locals once a run, so the million calls do no
// global lookups. The chunks below have the same shape, and only the function differs.
BENCHMARK_CAPTURE(BM_Call, AnswerOne, "local f, o = AnswerOne, obj for i = 1, 1000000 do f(o) end")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Call, AnimDuration, "local f, o = g_CObjectFuncs.AnimDuration, obj for i = 1, 1000000 do f(o) end")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Call, GetRadius, "local f, o = g_CObjectFuncs.GetRadius, obj for i = 1, 1000000 do f(o) end")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Call, GetStepVector, "local f, o = g_CObjectFuncs.GetStepVector, obj for i = 1, 1000000 do f(o) end")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Call, GetColor, "local f, o = g_CObjectFuncs.GetColor, obj for i = 1, 1000000 do f(o) end")
    ->Unit(benchmark::kMillisecond);

void BM_ReadObjListOnly(benchmark::State& state)
{
    // The point is passed although ReadListOnly reads only the list, which keeps the script side
    // equal to the search below. A run reads 100 times 10,000 entries.
    RunChunk(state, "local f, l, p = ReadListOnly, list, point(31000, 29000) for i = 1, 100 do f(l, p) end",
             kSearchesPerRun);
}
BENCHMARK(BM_ReadObjListOnly)->Unit(benchmark::kMillisecond);

void BM_FindNearestObject(benchmark::State& state)
{
    // The point lies midway between columns 51 and 52 (x 30700 and 31300) and closest to row 48 (y
    // 28900), so objects 4851 and 4852 are equally near, about halfway through the list.
    RunChunk(state,
             "local f, l, p = game.FindNearestObject, list, point(31000, 29000) for i = 1, 100 do f(l, p) end",
             kSearchesPerRun);
}
BENCHMARK(BM_FindNearestObject)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
