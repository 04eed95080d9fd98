// game.CountObjects with two classes and a circle of 1,600 on a realm of
// 50,000 objects, against CollectCircle with the same masks followed by the
// query's per-object tests in a plain loop (at most 1.3 times as long).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchSession.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaClassLib.h"
#include "TOK/Script/luaClassNames.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaStaticClassManager.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geObjectQueryLib.h"
#include "TOK/World/geRealm.h"
#include "lauxlib.h"

namespace {

using namespace TOK;

// Times an object count asked for from Lua against the same count written out as a C++ loop, both
// on one realm that is built once and shared. The realm's constructor brings up config, Lua state,
// class tables and map, scatters the objects, then loads a Lua function count(i) over a table of
// query centres. One benchmark calls that function; the other collects objects from the map and
// filters them itself. Both step through the same centres in the same order, so they answer the
// same questions.
constexpr int32_t kSize = 512 * 200;
constexpr int kObjects = 50000;
constexpr int32_t kRadius = 1600;
constexpr int kCentres = 256;
// Dealt out by i % 4, so each class gets 12,500 objects. By area a circle covers pi * 1600^2 /
// 102400^2, about 0.08% of the realm, or some 38 objects before the class test.
const char* const kClasses[] = {"Building", "Unit", "Tree", "CObject"};

class Realm50k {
public:
    Realm50k()
    {
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 32);
        g_LuaState = OpenLua();
        OpenPointLib(g_LuaState);
        RegisterClassLib(g_LuaState);
        std::ifstream file(std::filesystem::path(__FILE__).parent_path() / "../data/Data/TOK/autorun.lua");
        std::stringstream text;
        text << file.rdbuf();
        if (luaL_dostring(g_LuaState, (text.str() + "\ngame.ReloadStaticClasses()").c_str()) != 0) std::abort();
        m_pClasses.reset(NewStaticClassManager());
        SetClassManager(m_pClasses.get());
        RegisterObjectQueryFunctions(g_LuaState);

        m_pMap.reset(CMap::Create(BAS::Point(kSize, kSize), kMainMapReserve));
        m_session.m_pMap = m_pMap.get();
        // Session and map are in place before the first PlaceAt, which is given no map and so
        // depends on this global state.
        g_pGameSession = &m_session;
        std::mt19937 rng(2024);
        std::uniform_int_distribution<int32_t> coord(0, kSize - 1);
        for (int i = 0; i < kObjects; ++i) {
            auto* p = new GameObject(NewLuaClassInstance(BAS::StringKey(kClasses[i % 4]), -1), false);
            p->PlaceAt(BAS::Point(coord(rng), coord(rng)));
        }
        // The centres are also written out as Lua source, so script and C++ use equal coordinates.
        // The text calls point(), which is why OpenPointLib has to run earlier.
        std::string strCentres = "centres = {";
        for (int i = 0; i < kCentres; ++i) {
            m_centres.emplace_back(coord(rng), coord(rng));
            strCentres += "point(" + std::to_string(m_centres.back().x) + ", " + std::to_string(m_centres.back().y) + "), ";
        }
        strCentres += "}\n"
                      "function count(i) return game.CountObjects{ classes = 'Building, Tree', area = centres[i], "
                      "arearadius = " +
                      std::to_string(kRadius) + " } end";
        if (luaL_dostring(g_LuaState, strCentres.c_str()) != 0) std::abort();
    }

    BenchSession m_session;
    std::unique_ptr<CMap> m_pMap;
    std::unique_ptr<IClassManager> m_pClasses;
    std::vector<BAS::Point> m_centres;
};

Realm50k& TheRealm()
{
    // Built on the first call, which both benchmarks make before their timed loop, so setup is not
    // measured.
    static Realm50k realm;
    return realm;
}

void CountObjectsScript(benchmark::State& state)
{
    TheRealm();
    lua_State* L = g_LuaState;
    int i = 0;
    int64_t nFound = 0;
    for (auto _ : state) {
        lua_getglobal(L, "count");
        // Lua tables count from 1: i = 255 asks for centres[256], and i = 256 wraps to centres[1].
        lua_pushinteger(L, i++ % kCentres + 1);
        lua_call(L, 1, 1);
        nFound += lua_tointeger(L, -1);
        lua_pop(L, 1);
    }
    state.counters["found"] = benchmark::Counter(double(nFound), benchmark::Counter::kAvgIterations);
}

void CollectCircleLoop(benchmark::State& state)
{
    Realm50k& realm = TheRealm();
    const ClassList classes = ParseClassNameList("Building, Tree");
    // This mask does not replace the class test; IsKindOfAny still decides for each object that
    // passes the flag tests.
    const uint32_t uAny = static_cast<uint32_t>(GetCommonEnumFlags(classes));
    MapObjectList out;
    int i = 0;
    int64_t nFound = 0;
    for (auto _ : state) {
        out.clear();
        realm.m_pMap->CollectCircle(realm.m_centres[size_t(i++ % kCentres)], kRadius, out, 0, uAny);
        for (GameObject* p : out)
            nFound += !(p->m_gofFlags & gofEditorCursorObj) && !(p->GetEnumFlags() & efTemplate) &&
                      IsKindOfAny(p->GetClass(), classes);
    }
    // An average per iteration. It can differ slightly from the script's figure even when both
    // count alike, unless both ran whole rounds of 256 centres.
    state.counters["found"] = benchmark::Counter(double(nFound), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(CollectCircleLoop);
BENCHMARK(CountObjectsScript);

BENCHMARK_MAIN();
