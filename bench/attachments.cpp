// A parent with 20 children on its spots, turned 10,000 times: the
// children follow through the attach tree, against the same children set
// directly with their seats worked out beforehand. The tree may cost at
// most 1.5 times as much.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchSession.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geObjectHooks.h"
#include "TOK/Script/luaClassInstance.h"

using namespace TOK;
using BAS::Point;

namespace {

// Times one parent turning with its children in two ways over one shared scene. Tree builds the
// session, map, parent and children once and records where the attach tree puts each child at each
// of the 360 angles. The first benchmark just turns the parent; the second takes the attach hook
// out, turns the parent and writes the recorded seats into the children. That works only while
// seats and children keep the same order.
constexpr int kChildren = 20;
constexpr int kTurns = 10000;
// The turns repeat after this many.
constexpr int kAngles = 360;

// Turn 361 gives 361 % 360 * 60 = 60, the same angle as turn 1.
int32_t AngleOfTurn(int i) { return i % kAngles * 60; }

struct Seat {
    Point pos;
    int32_t iAngle;
    Point axis;
};

struct Tree {
    Tree() : pMap(CMap::Create(Point(16000, 16000), 4))
    {
        HandleManager::Create(1024, 512);
        session.m_pMap = pMap.get();
        g_pGameSession = &session;
        auto pEntity = std::make_unique<Entity>();
        pEntity->m_name = BAS::StringKey("BenchTower");
        pEntity->m_nSpots = kChildren;
        pEntity->m_pSpots = std::make_unique<EntitySpot[]>(kChildren);
        for (int i = 0; i < kChildren; ++i) {
            pEntity->m_pSpots[i].m_ptPos = Point(40 * i - 400, 300 - 25 * i, 10 * i);
            pEntity->m_pSpots[i].m_nAngle = 17 * i;
        }
        // The assignment empties pEntity only after its name has been read as the key. BindEntity
        // below uses that name, so the entity is registered first.
        g_entityTables.m_entities[pEntity->m_name] = std::move(pEntity);
        pParent = New();
        pParent->BindEntity(BAS::StringKey("BenchTower"), false);
        pParent->PlaceAt(Point(8000, 8000, 100));
        for (int i = 0; i < kChildren; ++i) {
            children.push_back(New());
            pParent->Attach(*children.back(), i);
        }
        // Where the tree puts every child for every turn.
        for (int a = 0; a < kAngles; ++a) {
            pParent->SetAngle(AngleOfTurn(a), 0, 0);
            // Laid out turn by turn: child c at turn a is seats[a * 20 + c].
            for (GameObject* p : children) seats.push_back({p->m_ptPos, p->GetAngle(), p->GetAxis()});
        }
    }
    ~Tree()
    {
        // The parent goes while map and session still exist. The map is reset by hand because
        // members are destroyed after this body, when the handle tables are already freed.
        delete pParent;
        pMap.reset();
        g_pGameSession = nullptr;
        ShutdownEntityManager();
        HandleManager::FreeTables();
    }
    static GameObject* New() { return new GameObject(NewLuaClassInstance(BAS::StringKey("BenchPart"), -1), false); }

    BenchSession session;
    std::unique_ptr<CMap> pMap;
    GameObject* pParent = nullptr;
    std::vector<GameObject*> children;
    std::vector<Seat> seats;
};

Tree& GetTree()
{
    static Tree s_tree;
    return s_tree;
}

void BM_TurnParentWithChildren(benchmark::State& state)
{
    Tree& tree = GetTree();
    for (auto _ : state)
        for (int i = 0; i < kTurns; ++i) tree.pParent->SetAngle(AngleOfTurn(i), 0, 0);
}
BENCHMARK(BM_TurnParentWithChildren)->Unit(benchmark::kMillisecond);

// The parent's own turn without the tree, then each child's three setters.
void BM_TurnParentAndSetChildren(benchmark::State& state)
{
    Tree& tree = GetTree();
    const auto pfnUpdate = g_objectHooks.pfnUpdateAttaches;
    // With the hook in place the tree would move the children as well, and their work would count
    // twice. The hook is global, so it is put back after the loop.
    g_objectHooks.pfnUpdateAttaches = nullptr;
    for (auto _ : state)
        for (int i = 0; i < kTurns; ++i) {
            tree.pParent->SetAngle(AngleOfTurn(i), 0, 0);
            // Turn 361 starts at 361 % 360 * 20 = 20, child 0's seat for turn 1.
            const Seat* pSeat = &tree.seats[size_t(i % kAngles * kChildren)];
            for (GameObject* p : tree.children) {
                p->SetPos(pSeat->pos, 0, 0);
                p->SetAngle(pSeat->iAngle, 0, 0);
                p->SetAxis(pSeat->axis, 0, 0);
                ++pSeat;
            }
        }
    g_objectHooks.pfnUpdateAttaches = pfnUpdate;
}
BENCHMARK(BM_TurnParentAndSetChildren)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
