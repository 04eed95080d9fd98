// The editor's selection and prefab files at size: a band update catching
// 3,000 units among 50,000 objects on a 513 x 513 realm against testing
// every object with the same quad, and the text of a 257 x 257 prefab with
// 2,000 objects against a plain Base64 loop and the same object lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSession.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "bench/benchInTurns.h"
#include "BAS/Core/crGeom2D.h"
#include "BAS/Core/crTerminal.h"
#include "TOK/Editor/edEditorObject.h"
#include "TOK/Editor/edPrefab.h"
#include "TOK/Editor/edPrefabFile.h"
#include "TOK/Editor/edSelectObjectsBrush.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaVar.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrain.h"

using namespace TOK;

namespace {

constexpr int kObjects = 50000;
// Spot gives the first 3,000 indices places in the band, so the first 2,000 objects, which the
// prefab benchmark takes, are band units too.
constexpr int kInBand = 3000;
constexpr int32_t kVerts = 513;
// The vertices stand at the corners of 512 cells of 200 units, which makes the realm 102,400 units
// wide.
constexpr int32_t kSide = (kVerts - 1) * 200;
// The band: the objects of the first 3,000 stand in it, the rest outside.
constexpr int32_t kBandLow = 10000, kBandHigh = 30000;
const BAS::StringKey kClass("BenchUnit");

// Scatters the objects by multiplying the index with a prime and keeping the remainder. Index 1
// gives (17919, 14729) inside the band, and index 0 its low corner itself. From index 3,000 on, x
// runs over the whole map while y stays above 30000, because none of those products is a multiple
// of 72,400, so no object lands on the band's upper edge.
BAS::Point Spot(int i)
{
    // The products need 64 bits: 49,999 * 104,729 is about 5.2 thousand million, beyond int32_t.
    const int64_t n = i, iSpread = kBandHigh - kBandLow;
    if (i < kInBand)
        return BAS::Point(static_cast<int32_t>(kBandLow + n * 7919 % iSpread),
                          static_cast<int32_t>(kBandLow + n * 104729 % iSpread));
    return BAS::Point(static_cast<int32_t>(n * 7919 % kSide), static_cast<int32_t>(kBandHigh + n * 104729 % (kSide - kBandHigh)));
}

// Gives an empty pick wherever it is asked, so it never reports an object under the cursor.
EDIT::ObjectPick PickNothing(int32_t, int32_t) { return {}; }

// Every object of the map through the same quad, flagging those inside.
class TestEveryObject final : public IMapEnum {
public:
    // Keeps a reference, not a copy, so the quad must outlive the enumerator.
    explicit TestEveryObject(const std::array<BAS::Point, 4>& quad) : m_quad(quad) {}
    int OnObject(GameObject& object) override
    {
        if (BAS::PointInConvexPolygon2D(object.m_ptPos, m_quad.data(), 4)) {
            // The flag write and the count belong to the timed work of the plain side.
            object.m_gofFlags |= gofEditorSelection;
            ++m_uInside;
        }
        return 1;
    }
    size_t m_uInside = 0;

private:
    const std::array<BAS::Point, 4>& m_quad;
};

// Does nothing when the variable is missing or is not a LuaInt, since the cast then gives null. A
// misspelt name therefore leaves the editor's state unchanged without an error.
void SetVar(const char* szName, int32_t iValue)
{
    if (auto* pVar = dynamic_cast<LuaInt*>(FindVar(szName))) pVar->Set(iValue);
}

// Builds in dependency order: class and map before the objects, objects before the mission,
// mission before the editor.
struct World {
    World()
    {
        HandleManager::Create(4 * kObjects, 2 * kObjects);
        realm.m_pTerrain = std::make_unique<Terrain>();
        realm.m_pTerrain->Resize(kVerts, kVerts);
        realm.m_pMap.reset(CMap::Create(BAS::Point(kSide, kSide), 4));
        // The realm owns the map and the session only borrows it, so the destructor has to clear
        // this pointer itself.
        session.m_pMap = realm.m_pMap.get();
        g_pGameSession = &session;
        RegisterScriptlessClass(kClass);
        for (int i = 0; i < kObjects; ++i) {
            GameObject* p = CreateGameObject(kClass);
            p->PlaceAt(Spot(i));
            objects.push_back(p);
        }
        session.StartMission(&realm);
        BAS::Terminal::SetActive(true);
        EDIT::SetSelectionPicker(PickNothing);
        editor.MakeCurrent();
        // The variables are set after the editor is made current and before Reload.
        SetVar("EditorState.Active", 1);
        SetVar("EditorState.BrushType", 7);
        editor.Reload(false);
    }
    ~World()
    {
        // The editor shuts down while the objects still exist. The objects go while the session
        // still has its map, and the handle tables go last, after the last object and the realm.
        editor.Shutdown();
        EDIT::SetSelectionPicker(nullptr);
        for (GameObject* p : objects) delete p;
        // The realm is an object too: it must not look for itself in its own map.
        session.m_pMap = nullptr;
        session.DiscardRealm();
        g_pGameSession = nullptr;
        ClearStaticClassTable();
        HandleManager::FreeTables();
    }

    // No keys held, and no display asked for.
    FakeWindowSystem desktop;
    BenchSession session;
    // The session deletes it with the mission.
    Realm& realm = *new Realm;
    std::vector<GameObject*> objects;
    // Declared last, so it is destroyed first, while the session and the window system still
    // exist.
    EDIT::Editor editor;
};

// Built on the first call and shared by both benchmarks, so 50,000 objects are placed once per
// run, before the timing loop of whichever benchmark comes first.
World& GetWorld()
{
    static World s_world;
    return s_world;
}

// Times only the Drag that stretches the band; Press and Release stay outside both clocks. The
// plain side then runs the brush's own quad over the map.
void BM_BandUpdateAgainstTestingEveryObject(benchmark::State& state)
{
    World& world = GetWorld();
    EDIT::SelectObjectsBrush& brush = *EDIT::GetSelectObjectsBrush();
    // Without class scripts no class is an "Object": the inverted filter
    // lets every unit pass.
    brush.m_bFilterInverted = true;
    TurnClock::duration ours{}, plain{};
    size_t uCaught = 0;
    for (auto _ : state) {
        brush.Press(BAS::Point(kBandLow, kBandLow));
        auto t0 = TurnClock::now();
        brush.Drag(BAS::Point(kBandHigh, kBandHigh));
        ours += TurnClock::now() - t0;
        // Selection and quad are read while the band is still held, before Release.
        uCaught = world.editor.GetSelection().Size();
        const std::array<BAS::Point, 4> quad = brush.GetBandQuad();
        brush.Release(BAS::Point(kBandHigh, kBandHigh));

        TestEveryObject every(quad);
        t0 = TurnClock::now();
        // The box spans the whole realm, so the quad test runs for objects far outside the band as
        // well.
        world.realm.m_pMap->EnumBox(BAS::Box(BAS::Point(0, 0), BAS::Point(kSide, kSide)), every);
        plain += TurnClock::now() - t0;
        benchmark::DoNotOptimize(every.m_uInside);
    }
    // The count of the last iteration. It shows that the drag really caught units, without which
    // the ratio would mean little.
    state.counters["caught"] = static_cast<double>(uCaught);
    ReportTurns(state, ours, plain);
}
// A fixed count spares the library its trial runs to find one.
BENCHMARK(BM_BandUpdateAgainstTestingEveryObject)->Unit(benchmark::kMillisecond)->Iterations(20);

// Fills a prefab by hand instead of copying it from the terrain, then compares building its text
// with encoding the same arrays and printing 2,000 object lines.
void BM_PrefabTextAgainstPlainBase64(benchmark::State& state)
{
    World& world = GetWorld();
    EDIT::Prefab prefab;
    prefab.m_iWidth = prefab.m_iHeight = 257;
    prefab.m_iTypeWidth = prefab.m_iTypeHeight = 256;
    prefab.m_heights.resize(257 * 257);
    // The cast keeps the low 16 bits: index 2 gives 81006 - 65536 = 15470, so neighbouring heights
    // differ widely.
    for (size_t i = 0; i < prefab.m_heights.size(); ++i) prefab.m_heights[i] = static_cast<uint16_t>(i * 40503u);
    prefab.m_visibleHeights = prefab.m_heights;
    prefab.m_types.resize(256 * 256);
    for (size_t i = 0; i < prefab.m_types.size(); ++i) prefab.m_types[i] = static_cast<uint8_t>(i % 13);
    for (int i = 0; i < 2000; ++i) prefab.m_objects.Append(world.objects[static_cast<size_t>(i)]->GetHandle());
    prefab.m_origin = BAS::Point(20000, 20000);

    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Turns three bytes into four characters: 1, 2, 3 become 0x010203, split into 0, 16, 8, 3,
    // which is "AQID". The first index needs no mask because v has only 24 bits.
    const auto plainBase64 = [](std::string& out, const uint8_t* p, size_t n) {
        for (size_t i = 0; i + 2 < n; i += 3) {
            const uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
            out.push_back(kAlphabet[v >> 18]);
            out.push_back(kAlphabet[v >> 12 & 63]);
            out.push_back(kAlphabet[v >> 6 & 63]);
            out.push_back(kAlphabet[v & 63]);
        }
    };
    TurnClock::duration ours{}, plain{};
    size_t uLength = 0;
    for (auto _ : state) {
        auto t0 = TurnClock::now();
        const std::string text = EDIT::BuildPrefabText(prefab, world.realm.m_pTerrain.get());
        ours += TurnClock::now() - t0;
        uLength = text.size();

        t0 = TurnClock::now();
        std::string out;
        const auto bytes = reinterpret_cast<const uint8_t*>(prefab.m_heights.data());
        plainBase64(out, bytes, prefab.m_heights.size() * 2);
        // The second pass stands for the visible heights, which are a copy of the heights.
        plainBase64(out, bytes, prefab.m_heights.size() * 2);
        plainBase64(out, prefab.m_types.data(), prefab.m_types.size());
        char line[192];
        for (GameObject* p : std::vector<GameObject*>(world.objects.begin(), world.objects.begin() + 2000)) {
            // Positions are relative to the prefab's origin of 20000, so object 1 at (17919,
            // 14729) is written as (-2081, -5271).
            std::snprintf(line, sizeof(line),
                          "        { class = \"%s\", position = point(%d, %d, %d), orientation = { point(%d, %d, "
                          "%d), %d }, scale = %d },\n",
                          p->GetClass().c_str(), p->m_ptPos.x - 20000, p->m_ptPos.y - 20000, 0, 0, 0, 4000, 0, 100);
            out += line;
        }
        plain += TurnClock::now() - t0;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(uLength);
    ReportTurns(state, ours, plain);
}
BENCHMARK(BM_PrefabTextAgainstPlainBase64)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
BENCHMARK_MAIN();
