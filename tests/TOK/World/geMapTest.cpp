/*
 * Exercises the map's bookkeeping case by case: filing by position, flag unions, dirty boxes,
 * queries that append or stop early, and destruction now or at the end of the frame. An object is
 * either in one slot, which records its flags and whose index it stores, or in the detached set,
 * until it is deferred for destruction. Many tests turn on that state outliving a change, as when
 * a move off the map is refused or an enumerator alters the slot being walked. DestroyDeferred
 * takes an object out of the queries, and PostFrame then destroys it.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/TOK/MapFixture.h"
#include "TOK/World/geMapArea.h"
#include "TOK/World/geMapEnum.h"

using BAS::Box;
using BAS::Point;
using TOK::GameObject;
using TOK::MapObjectList;

namespace {

class MapTest : public MapFixture {};

struct GridCase {
    int32_t iWidth, iHeight;
    uint32_t uColumns, uRows;
};

TEST_F(MapTest, GridCountsRoundUpAndSlotBoxesTileTheMap)
{
    // One unit too many adds a whole slot: 1601 wide gives 2 columns, 4801 high gives 4 rows.
    for (const GridCase& c : {GridCase{1600, 1600, 1, 1}, GridCase{1601, 1600, 2, 1}, GridCase{3200, 4801, 2, 4},
                              GridCase{102400, 102400, 64, 64}}) {
        TOK::CMap& map = MakeMap(c.iWidth, c.iHeight);
        EXPECT_EQ(map.GetColumns(), c.uColumns) << c.iWidth;
        EXPECT_EQ(map.GetRows(), c.uRows) << c.iHeight;
        const TOK::CMapSlot& last = map.GetSlots().back();
        // The last box is not cut to the map: at a width of 1601 it still ends at 3200.
        EXPECT_EQ(last.m_box, Box(Point(int32_t(c.uColumns - 1) * 1600, int32_t(c.uRows - 1) * 1600),
                                  Point(int32_t(c.uColumns) * 1600, int32_t(c.uRows) * 1600)));
        // The modulo keeps the index valid on a one-slot map, where it looks at slot 0 again.
        EXPECT_EQ(map.GetSlots()[1 % map.GetSlots().size()].m_box.min.x, c.uColumns > 1 ? 1600 : 0);
    }
}

TEST_F(MapTest, NewObjectsStartDetachedAndMoveIntoTheSlotOfTheirPosition)
{
    TOK::CMap& map = MakeMap(4800, 4800);
    GameObject* p = NewObject();
    EXPECT_TRUE(map.IsDetached(*p));
    p->SetEnumFlags(0x100);
    p->PlaceAt(Point(1700, 3300));
    EXPECT_FALSE(map.IsDetached(*p));
    // Slots run row by row: y 3300 is row 2, x 1700 is column 1, and with 3 columns that makes
    // slot 7.
    const TOK::CMapSlot& slot = map.GetSlots()[2 * 3 + 1];
    ASSERT_EQ(slot.m_entries.size(), 1u);
    EXPECT_EQ(slot.m_entries[0].pObject, p);
    EXPECT_EQ(slot.m_entries[0].uFlags, 0x100u);
    EXPECT_EQ(map.GetEnumFlags(*p), 0x100u);
    p->DetachFromMap();
    EXPECT_TRUE(map.IsDetached(*p));
    EXPECT_TRUE(slot.m_entries.empty());
    // The flags outlive the slot entry, as the detached set records them.
    EXPECT_EQ(map.GetEnumFlags(*p), 0x100u);
}

TEST_F(MapTest, RemovingAnEntrySwapsInTheLastAndFixesItsIndex)
{
    TOK::CMap& map = MakeMap(1600, 1600);
    GameObject* a = Place(Point(10, 10));
    GameObject* b = Place(Point(20, 10));
    GameObject* c = Place(Point(30, 10));
    EXPECT_EQ(c->m_idxMapSlot, 2);
    // The last entry moves into the gap, so c goes from index 2 to 0 and b stays at 1. Were c's
    // own index not updated, its later detach would remove the wrong entry.
    a->DetachFromMap();
    const auto& entries = map.GetSlots()[0].m_entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].pObject, c);
    EXPECT_EQ(c->m_idxMapSlot, 0);
    EXPECT_EQ(entries[1].pObject, b);
    c->DetachFromMap();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(b->m_idxMapSlot, 0);
}

TEST_F(MapTest, SetEnumFlagsKeepsAStaleUnionAndAssignRecomputesIt)
{
    TOK::CMap& map = MakeMap(1600, 1600);
    GameObject* p = Place(Point(5, 5), 0x11);
    // The union still has the 0x10 bit after this call; assigning the same 0x1 rebuilds it from
    // the entries.
    map.SetEnumFlags(*p, 0x1);
    EXPECT_EQ(map.GetSlots()[0].m_uUnionFlags, 0x11u);
    map.AssignEnumFlags(*p, 0x1);
    EXPECT_EQ(map.GetSlots()[0].m_uUnionFlags, 0x1u);
    p->ClearEnumFlags(0x1);
    EXPECT_EQ(map.GetSlots()[0].m_uUnionFlags, 0u);
    MapObjectList found;
    // An object without flags shares no bit with the any mask, so not even kAnyEnumFlags finds it.
    map.CollectAll(found, 0, TOK::kAnyEnumFlags);
    EXPECT_TRUE(found.empty());
}

TEST_F(MapTest, DetachTwiceKeepsTheFirstRecordedFlags)
{
    TOK::CMap& map = MakeMap(1600, 1600);
    GameObject* p = Place(Point(5, 5), 0x20);
    p->DetachFromMap();
    // This second detach goes straight to the map and must leave the 0x20 recorded by the first
    // one alone.
    map.Detach(*p);
    EXPECT_EQ(map.GetEnumFlags(*p), 0x20u);
}

TEST_F(MapTest, DirtyBoxesStartWholeAndGrowAtOldAndNewPositionsOfFlaggedObjects)
{
    TOK::CMap& map = MakeMap(3000, 2000);
    Box box;
    ASSERT_TRUE(map.TakeMinimapDirtyBox(box));
    // The box starts at the map's own size, not at the 3200 x 3200 that its slots cover. Taking it
    // empties it, so a second take returns false.
    EXPECT_EQ(box, Box(Point(0, 0), Point(3000, 2000)));
    ASSERT_TRUE(map.TakeBillboardDirtyBox(box));
    EXPECT_FALSE(map.TakeMinimapDirtyBox(box));
    GameObject* plain = Place(Point(100, 100));
    // Neither flag is set, so the move dirties nothing.
    plain->PlaceAt(Point(200, 200));
    EXPECT_FALSE(map.TakeMinimapDirtyBox(box));
    GameObject* p = Place(Point(100, 100), TOK::efVisibleOnMinimap | TOK::efHasBillboard);
    p->PlaceAt(Point(300, 150));
    ASSERT_TRUE(map.TakeMinimapDirtyBox(box));
    // Covers the old and the new position, with 1 added to the max because boxes are half-open:
    // 300 becomes 301 and 150 becomes 151.
    EXPECT_EQ(box, Box(Point(100, 100), Point(301, 151)));
    ASSERT_TRUE(map.TakeBillboardDirtyBox(box));
    EXPECT_EQ(box, Box(Point(100, 100), Point(301, 151)));
    // x 3000 is the first unit past the map and y -1 the last before it; both marks are dropped.
    map.MarkBillboardDirty(Point(3000, 5));
    map.MarkBillboardDirty(Point(5, -1));
    EXPECT_FALSE(map.TakeBillboardDirtyBox(box));
    map.MarkBillboardDirty(Point(2999, 1999));
    ASSERT_TRUE(map.TakeBillboardDirtyBox(box));
    EXPECT_EQ(box, Box(Point(2999, 1999), Point(3000, 2000)));
}

TEST_F(MapTest, AnObjectMovedOutsideIsStillFoundWhereItIsFiled)
{
    TOK::CMap& map = MakeMap(3200, 3200);
    GameObject* p = Place(Point(1700, 100), 0x8);
    // The position is taken over although it is off the map, but the entry stays in slot 1.
    p->PlaceAt(Point(-50, 9000));
    EXPECT_EQ(p->m_ptPos, Point(-50, 9000));
    EXPECT_EQ(map.GetSlots()[1].m_entries.size(), 1u);
    EXPECT_EQ(map.GetEnumFlags(*p), 0x8u);
    p->SetEnumFlags(0x40);
    // Set on the entry in the old slot, and added to what was there: 0x8 and 0x40 make 0x48.
    EXPECT_EQ(map.GetSlots()[1].m_entries[0].uFlags, 0x48u);
    // The previous position names no slot, yet the entry in slot 1 has to be found and removed, or
    // the object would be filed twice.
    p->PlaceAt(Point(100, 100));
    EXPECT_TRUE(map.GetSlots()[1].m_entries.empty());
    ASSERT_EQ(map.GetSlots()[0].m_entries.size(), 1u);
    p->PlaceAt(Point(5000, 5000));
    p->DetachFromMap();
    EXPECT_TRUE(map.GetSlots()[0].m_entries.empty());
    EXPECT_TRUE(map.IsDetached(*p));
    // A detached object moved off the map stays detached; the next move, to a place inside, files
    // it.
    p->PlaceAt(Point(4000, 0));
    p->PlaceAt(Point(10, 10));
    EXPECT_EQ(map.GetSlots()[0].m_entries.size(), 1u);
    EXPECT_FALSE(map.IsDetached(*p));
}

TEST_F(MapTest, AFullSlotRefusesTheNextObjectLikeAMoveOutside)
{
    TOK::CMap& map = MakeMap(3200, 1600);
    // Spreads the objects over distinct points, 1600 to a row, all of them in slot 0.
    for (uint32_t i = 0; i < TOK::kMaxSlotEntries; ++i) Place(Point(int32_t(i % 1600), int32_t(i / 1600)));
    EXPECT_TRUE(map.GetSlots()[0].IsFull());
    GameObject* extra = Place(Point(1700, 5));
    extra->PlaceAt(Point(10, 10));
    EXPECT_EQ(map.GetSlots()[0].m_entries.size(), TOK::kMaxSlotEntries);
    // The refused object keeps its old entry, so it is neither lost nor filed twice.
    EXPECT_EQ(map.GetSlots()[1].m_entries.size(), 1u);
    EXPECT_EQ(map.GetEnumFlags(*extra), 1u);
    // A move within slot 1 after the refusal must reuse the one entry at index 0.
    extra->PlaceAt(Point(2000, 5));
    EXPECT_EQ(map.GetSlots()[1].m_entries.size(), 1u);
    EXPECT_EQ(extra->m_idxMapSlot, 0);
}

TEST_F(MapTest, CollectAppendsAndFiltersByBothMasks)
{
    TOK::CMap& map = MakeMap(4800, 4800);
    GameObject* a = Place(Point(100, 100), 0x3);
    GameObject* b = Place(Point(2000, 100), 0x5);
    Place(Point(4000, 4000), 0x9);
    // The null in front shows that the query appends and does not clear; the sort below starts
    // behind it.
    MapObjectList found{nullptr};
    // Every bit of the first mask is needed and at least one of the second: 0x3 and 0x5 pass, 0x9
    // has the 0x1 but shares nothing with 0x6.
    map.CollectAll(found, 0x1, 0x6);
    std::sort(found.begin() + 1, found.end());
    MapObjectList expected{nullptr, std::min(a, b), std::max(a, b)};
    EXPECT_EQ(found, expected);
    found.clear();
    map.CollectBox(Box(Point(0, 0), Point(1600, 1600)), found, 0, TOK::kAnyEnumFlags);
    EXPECT_EQ(found, MapObjectList{a});
    found.clear();
    map.CollectBox(Box(Point(0, 0), Point(0, 0)), found, 0, TOK::kAnyEnumFlags);
    EXPECT_TRUE(found.empty());
}

// Returns kEnumStop at the n-th object only. A walk that went on after it would keep counting, so
// m_seen shows whether the stop was obeyed.
class StopAfter : public TOK::IMapEnum {
public:
    explicit StopAfter(int n) : m_n(n) {}
    int OnObject(GameObject&) override { return ++m_seen == m_n ? TOK::kEnumStop : 0; }
    int m_n, m_seen = 0;
};

TEST_F(MapTest, AStopEndsTheWholeQuery)
{
    TOK::CMap& map = MakeMap(4800, 4800);
    // One object in the middle of each of the nine slots, so the stop has to end the walk across
    // slots and not just within one.
    for (int i = 0; i < 9; ++i) Place(Point(800 + 1600 * (i % 3), 800 + 1600 * (i / 3)));
    StopAfter first(1);
    map.EnumAll(first);
    EXPECT_EQ(first.m_seen, 1);
    StopAfter never(100);
    // The map's corners are about 3394 from the centre, so a radius of 5000 takes in all nine.
    map.EnumCircle(Point(2400, 2400), 5000, never);
    EXPECT_EQ(never.m_seen, 9);
}

class DeferAll : public TOK::IMapEnum {
public:
    explicit DeferAll(TOK::IMap& map) : m_map(map) {}
    int OnObject(GameObject& object) override
    {
        ++m_seen[&object];
        // Takes the object out of the slot being walked, while the walk stands on it.
        m_map.DestroyDeferred(object);
        return 0;
    }
    TOK::IMap& m_map;
    std::map<GameObject*, int> m_seen;
};

TEST_F(MapTest, DeferringEveryObjectFromTheEnumeratorVisitsEachOnce)
{
    TOK::CMap& map = MakeMap(4800, 4800);
    for (int i = 0; i < 30; ++i) Place(Point(150 * i, 97 * i));
    DeferAll e(map);
    map.EnumBox(Box(Point(0, 0), Point(4800, 4800)), e);
    EXPECT_EQ(e.m_seen.size(), 30u);
    // Removal moves the last entry into the gap, so a careless walk would skip that one or visit
    // another twice.
    for (const auto& [p, n] : e.m_seen) EXPECT_EQ(n, 1);
    MapObjectList detached;
    map.CollectDetached(detached, 0, TOK::kAnyEnumFlags);
    // Deferred objects wait apart from the detached set.
    EXPECT_TRUE(detached.empty());
    map.PostFrame();
    map.CollectAll(detached, 0, TOK::kAnyEnumFlags);
    EXPECT_TRUE(detached.empty());
}

class Mover : public TOK::IMapEnum {
public:
    int OnObject(GameObject& object) override
    {
        ++m_seen;
        // Only objects left of 1600 move, so the second visit, at x 1610, changes nothing and the
        // walk ends.
        if (object.m_ptPos.x < 1600) object.PlaceAt(Point(object.m_ptPos.x + 1600, object.m_ptPos.y));
        return 0;
    }
    int m_seen = 0;
};

TEST_F(MapTest, AnObjectMovedAheadOfTheWalkIsVisitedAgain)
{
    TOK::CMap& map = MakeMap(3200, 1600);
    Place(Point(10, 10));
    Mover e;
    // Slot 1 comes after slot 0 in the walk, so the object is met again where it was moved to.
    map.EnumAll(e);
    EXPECT_EQ(e.m_seen, 2);
}

TEST_F(MapTest, DeferredDestructionRecordsWhereAMovingObjectIsDrawnByItsOwnClock)
{
    TOK::CMap& map = MakeMap(3200, 3200);
    m_session.m_tGame = 500;
    m_session.m_tAnim = 250;
    struct Case {
        // The move from 1000 to 2000 takes 1000 time units from 0. At game time 500 it is drawn at
        // 1500; with gofRealTimeAnim the other clock, at 250, puts it at 1250.
        uint32_t uFlags;
        int32_t iDrawnX;
    } const cases[] = {{0, 1500}, {TOK::gofRealTimeAnim, 1250}};
    for (const Case& c : cases) {
        GameObject* p = Place(Point(1000, 1000));
        p->m_gofFlags |= c.uFlags;
        p->SetPos(Point(2000, 1000), 0, 1000);
        map.DestroyDeferred(*p);
        // Read before PostFrame, while the object is still waiting.
        const Point drawn = map.GetDeferredPos(*p);
        EXPECT_EQ(drawn.x, c.iDrawnX) << c.uFlags;
        EXPECT_EQ(drawn.y, 1000);
    }
}

TEST_F(MapTest, DeferredDestructionWaitsForPostFrameAndSkipsOwnedObjectsAndChildren)
{
    TOK::CMap& map = MakeMap(3200, 3200);
    GameObject* owned = Place(Point(10, 10));
    owned->m_gofFlags |= TOK::gofOwned;
    map.DestroyDeferred(*owned);
    EXPECT_FALSE(map.IsDetached(*owned));
    GameObject* parent = Place(Point(100, 100));
    GameObject* child = Place(Point(120, 100));
    Attach(*parent, *child);
    // The child is attached, so it is not queued on its own; it goes when its parent is destroyed.
    map.DestroyDeferred(*child);
    map.DestroyDeferred(*parent);
    EXPECT_TRUE(parent->m_gofFlags & TOK::gofWaitingGC);
    EXPECT_EQ(map.GetDeferredPos(*parent), Point(100, 100));
    // An object that was not deferred has no recorded position and reads as (0, 0).
    EXPECT_EQ(map.GetDeferredPos(*owned), Point(0, 0));
    MapObjectList left;
    map.CollectDetached(left, 0, TOK::kAnyEnumFlags);
    EXPECT_TRUE(left.empty());
    map.PostFrame();
    map.CollectAll(left, 0, TOK::kAnyEnumFlags);
    EXPECT_EQ(left, MapObjectList{owned});
    map.PostFrame();
    map.CollectAll(left, 0, TOK::kAnyEnumFlags);
    // The second PostFrame has nothing to destroy, and the query appends to a list that already
    // holds owned, so it appears twice.
    EXPECT_EQ(left.size(), 2u);
}

TEST_F(MapTest, DestroyedObjectsLeaveTheAlwaysRenderableListAndThePendingSet)
{
    TOK::CMap& map = MakeMap(1600, 1600);
    GameObject* a = Place(Point(1, 1));
    GameObject* b = Place(Point(2, 2));
    GameObject* c = Place(Point(3, 3));
    // Flagging a twice lists it twice, in call order, while the pending set holds it once.
    for (GameObject* p : {a, b, a, c}) p->SetHierarchyFlags(TOK::gofAlwaysRenderable);
    EXPECT_EQ(map.GetAlwaysRenderable(), (MapObjectList{a, b, a, c}));
    delete c;
    EXPECT_EQ(map.TakePendingRenderObjects(), (MapObjectList{a, b})) << "each once, the destroyed one gone";
    EXPECT_TRUE(map.TakePendingRenderObjects().empty()) << "the hand-over empties the set";
    delete a;
    // Both entries of a have to go, or the list would keep a dead pointer.
    EXPECT_EQ(map.GetAlwaysRenderable(), MapObjectList{b}) << "taking the set leaves the list";
    b->SetHierarchyFlags(TOK::gofAlwaysRenderable);
    EXPECT_EQ(map.TakePendingRenderObjects(), MapObjectList{b});
}

// Counts destructions. At file scope a lambda without captures can reach it; nothing clears it
// between tests, so each one sets it to 0 first.
int s_iDestroyed = 0;

TEST_F(MapTest, InitDestroysEverythingHeld)
{
    s_iDestroyed = 0;
    TOK::g_objectHooks.pfnRemoveFromGroup = [](GameObject&) { ++s_iDestroyed; };
    TOK::CMap& map = MakeMap(3200, 3200);
    for (int i = 0; i < 5; ++i) Place(Point(700 * i, 300 * i));
    // Never placed, so it is the sixth object counted below, held only in the detached set.
    NewObject();
    // Starting the map anew has to empty the slots and the detached set alike.
    map.Init(Point(1600, 1600), 4);
    MapObjectList left;
    map.CollectAll(left, 0, TOK::kAnyEnumFlags);
    map.CollectDetached(left, 0, TOK::kAnyEnumFlags);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(s_iDestroyed, 6);
}

TEST_F(MapTest, ClearingAMapDestroysAttachedChildrenOnce)
{
    s_iDestroyed = 0;
    TOK::g_objectHooks.pfnRemoveFromGroup = [](GameObject&) { ++s_iDestroyed; };
    MakeMap(3200, 3200);
    GameObject* parent = Place(Point(100, 100));
    // One child lies in another slot than the parent and one on the same point, so clearing slot
    // by slot meets them both with the parent and apart from it.
    for (const Point& pt : {Point(2000, 2000), Point(100, 100)}) Attach(*parent, *Place(pt));
    // A child of the first child, so destruction has to pass down two levels; with the parent that
    // makes the 4 objects counted below.
    Attach(*parent->GetAttach(0), *Place(Point(3000, 10)));
    // As when a realm goes: its objects no longer find the map.
    TOK::IMap* pMap = m_pMap.release();
    m_session.m_pMain = nullptr;
    // The fixture gave up ownership above, so the map is deleted just once. Its objects can no
    // longer take themselves out of it as they die, so the map itself must not destroy a child
    // again that went with its parent.
    delete pMap;
    EXPECT_EQ(s_iDestroyed, 4) << "each once, the children with their parents";
}

} // namespace
