// The editor's object undo among 50,000 objects: undoing the deletion of
// 5,000 against creating and placing them directly, and finding the 5,000
// to remove through the sorted records against matching each record with
// each object of the box.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchSession.h"
#include "bench/benchInTurns.h"
#include "TOK/Editor/edObjectEditOps.h"
#include "TOK/Editor/edObjectRecord.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geObjList.h"
#include "TOK/World/geRealm.h"
#include "TOK/Script/luaStaticClassInfo.h"

using namespace TOK;

namespace {

constexpr int kObjects = 50000;
constexpr int kDeleted = 5000;
constexpr int32_t kSide = 16000;
const BAS::StringKey kClass("BenchCrate");

// Every tenth object stands in the strip x < 1600, the deleted ones.
BAS::Point Spot(int i)
{
    // Index 10 gives (1, 130) and index 1 gives (1607, 13). In the strip x and y both repeat every
    // 1,600 objects, so its 5,000 objects share 1,600 places, three or four on each.
    const int32_t x = i % 10 == 0 ? (i / 10) % 1600 : 1600 + (i * 7) % (kSide - 1600);
    return BAS::Point(x, (i * 13) % kSide);
}

// Holds the map with its 50,000 objects for both benchmarks. Each iteration must leave 5,000
// objects in the strip, or the next one measures a different amount of work.
struct World {
    World()
    {
        HandleManager::Create(4 * kObjects, 2 * kObjects);
        realm.m_pMap.reset(CMap::Create(BAS::Point(kSide, kSide), 4));
        session.m_pMap = realm.m_pMap.get();
        g_pGameSession = &session;
        RegisterScriptlessClass(kClass);
        for (int i = 0; i < kObjects; ++i) {
            GameObject* p = CreateGameObject(kClass);
            p->PlaceAt(Spot(i));
            if (i % 10 == 0) strip.Append(p->GetHandle());
        }
    }
    ~World()
    {
        // Asks the map for the objects, since the benchmarks delete and remake those of the strip.
        // They are gathered into a list first, so the map is not walked while they are deleted.
        MapObjectList all;
        realm.m_pMap->CollectAll(all, 0, kAnyEnumFlags);
        for (GameObject* p : all) delete p;
        realm.m_pMap.reset();
        g_pGameSession = nullptr;
        ClearStaticClassTable();
        HandleManager::FreeTables();
    }
    // The strip's objects as they stand now.
    ObjList CurrentStrip()
    {
        MapObjectList found;
        // No object outside the strip stands at x = 1600, so it makes no difference whether the
        // box includes its edge.
        realm.m_pMap->CollectBox(BAS::Box(BAS::Point(0, 0), BAS::Point(1600, kSide)), found, 0, kAnyEnumFlags);
        ObjList list;
        for (GameObject* p : found) list.Append(p->GetHandle());
        return list;
    }

    BenchSession session;
    Realm realm;
    ObjList strip;
};

World& GetWorld()
{
    static World s_world;
    return s_world;
}

// Matches every object of the box against every record, as a search
// without the records' order would.
class ScanAllRecords final : public IMapEnum {
public:
    // Holds a reference to the records, which must outlive the scan, and starts with none of them
    // matched.
    explicit ScanAllRecords(const EDIT::ObjectRecords& records) : m_records(records), m_matched(records.size()) {}
    int OnObject(GameObject& object) override
    {
        for (size_t i = 0; i < m_records.size(); ++i) {
            const EDIT::ObjectRecord& r = m_records[i];
            // A matched record is skipped, because several objects share a place and a class. Each
            // object takes one record and stops, so four objects on one spot use up four records.
            if (!m_matched[i] && r.pos.x == object.m_ptPos.x && r.pos.y == object.m_ptPos.y && r.cls == object.GetClass()) {
                m_matched[i] = true;
                m_found.push_back(&object);
                break;
            }
        }
        return 0;
    }
    std::vector<GameObject*> m_found;

private:
    const EDIT::ObjectRecords& m_records;
    std::vector<bool> m_matched;
};

// Times the Undo alone: the deletion and the end of the frame come before the clock starts. The
// plain side creates and places as many objects in the same strip.
void BM_UndoDeleteAgainstCreating(benchmark::State& state)
{
    World& world = GetWorld();
    TurnClock::duration ours{}, plain{};
    for (auto _ : state) {
        ObjList strip = world.CurrentStrip();
        EDIT::EditOpPtr pDelete = EDIT::CreateDeleteObjectsEditOp(strip);
        pDelete->Do(&world.realm);
        world.realm.m_pMap->PostFrame();
        auto t0 = TurnClock::now();
        pDelete->Undo(&world.realm);
        ours += TurnClock::now() - t0;

        std::vector<GameObject*> made;
        made.reserve(kDeleted);
        t0 = TurnClock::now();
        for (int i = 0; i < kDeleted; ++i) {
            GameObject* p = CreateGameObject(kClass);
            p->PlaceAt(BAS::Point(i % 1600, (i * 13) % kSide));
            p->m_gofFlags |= gofPermanent;
            made.push_back(p);
        }
        plain += TurnClock::now() - t0;
        // These stand in the strip as well, so the next CurrentStrip would collect them if they
        // stayed.
        for (GameObject* p : made) delete p;
    }
    ReportTurns(state, ours, plain);
}
BENCHMARK(BM_UndoDeleteAgainstCreating)->Unit(benchmark::kMillisecond)->Iterations(10);

// Times the operation's Do against a search that compares objects with records one by one, up to
// 5,000 records for each object. Both sides start from a full strip.
void BM_FindSortedAgainstScanning(benchmark::State& state)
{
    World& world = GetWorld();
    TurnClock::duration ours{}, plain{};
    for (auto _ : state) {
        ObjList strip = world.CurrentStrip();
        EDIT::EditOpPtr pDelete = EDIT::CreateDeleteObjectsEditOp(strip);
        auto t0 = TurnClock::now();
        pDelete->Do(&world.realm);
        ours += TurnClock::now() - t0;
        world.realm.m_pMap->PostFrame();
        pDelete->Undo(&world.realm);

        // Collected again, so that the records describe the objects the Undo has just put back.
        strip = world.CurrentStrip();
        EDIT::ObjectRecords records;
        BAS::Box box;
        // Recording is not timed. It also supplies the box that the scan walks.
        EDIT::RecordObjects(strip, records, box, false);
        ScanAllRecords scan(records);
        t0 = TurnClock::now();
        world.realm.m_pMap->EnumBox(box, scan);
        // Destruction is scheduled after the walk, from the collected list, and counts towards the
        // plain side.
        for (GameObject* p : scan.m_found) p->ScheduleDestroy();
        plain += TurnClock::now() - t0;
        world.realm.m_pMap->PostFrame();
        // The same operation is undone a second time without a Do in between: the scan has removed
        // the objects it deleted before, so its Undo fills the strip again for the next iteration.
        pDelete->Undo(&world.realm);
    }
    ReportTurns(state, ours, plain);
}
BENCHMARK(BM_FindSortedAgainstScanning)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
