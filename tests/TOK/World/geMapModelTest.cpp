// Random steps on a small map against a plain list of every object, its
// flags and where it was last filed; every query kind is checked against a
// scan of that list with the area's own Contains.
#include <algorithm>
#include <memory>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "tests/TOK/MapFixture.h"
#include "TOK/World/geMapArea.h"
#include "TOK/World/geMapEnum.h"

using BAS::Box;
using BAS::Point;
using TOK::GameObject;
using TOK::MapObjectList;

namespace {

// Neither side is a multiple of the 1600-unit slot, so the last column and row reach past the
// map's edge.
constexpr int32_t kWidth = 7000, kHeight = 5000;
const uint32_t kBits[] = {0x1, 0x2, 0x4, 0x8, 0x40, 0x10000, 0x80000};

// One row of the model. bFiled says the object sits in some slot, which stays true after a move
// off the map; bDoomed marks it from DestroyDeferred until the next PostFrame. The pointer is not
// owned here.
struct ModelObject {
    GameObject* p;
    uint32_t uFlags;
    bool bFiled;
    bool bDoomed;
};

// Passes its masks through the virtual getters, the way Enum reads them, and returns 0 so that the
// walk never stops early.
class Recorder : public TOK::IMapEnum {
public:
    Recorder(uint32_t uRequired, uint32_t uAny) : m_uRequired(uRequired), m_uAny(uAny) {}
    int OnObject(GameObject& object) override
    {
        m_seen.push_back(&object);
        return 0;
    }
    uint32_t GetRequiredFlags() override { return m_uRequired; }
    uint32_t GetAnyFlags() override { return m_uAny; }
    uint32_t m_uRequired, m_uAny;
    MapObjectList m_seen;
};

class MapModelTest : public MapFixture {
protected:
    // Each bit comes up one time in three, so an object or a mask with no bits at all also occurs.
    uint32_t RandomBits()
    {
        uint32_t u = 0;
        for (uint32_t bit : kBits)
            if (m_rng() % 3 == 0) u |= bit;
        return u;
    }
    // Reaches 300 units past the map on both sides, so some moves and query centres land outside.
    int32_t Coord(int32_t iLimit) { return std::uniform_int_distribution<int32_t>(-300, iLimit + 300)(m_rng); }
    Point RandomPoint() { return Point(Coord(kWidth), Coord(kHeight)); }
    static bool Inside(const Point& pt) { return pt.x >= 0 && pt.y >= 0 && pt.x < kWidth && pt.y < kHeight; }
    // Needs a non-empty model. The reference is good only until a row is added or erased.
    ModelObject& Pick() { return m_model[m_rng() % m_model.size()]; }

    // Makes one random change to the map and the same change to the model. Of 100 draws, 15
    // create, 40 place, 8 detach, 12 set flags, 10 clear them, 10 defer destruction and 5 end the
    // frame; an empty model always creates.
    void Step(TOK::CMap& map)
    {
        const uint32_t uKind = m_rng() % 100;
        if (m_model.empty() || uKind < 15) {
            ModelObject o{NewObject(), 0, false, false};
            o.uFlags = RandomBits();
            o.p->SetEnumFlags(o.uFlags);
            m_model.push_back(o);
            return;
        }
        ModelObject& o = Pick();
        // A doomed pick ends the step with nothing done, even when the draw was for PostFrame.
        if (o.bDoomed) return;
        if (uKind < 55) {
            const Point pt = RandomPoint();
            o.p->PlaceAt(pt);
            // Or-ed in, not assigned: a move outside leaves a filed object in its old slot and an
            // unfiled one detached.
            o.bFiled |= Inside(pt);
        } else if (uKind < 63) {
            o.p->DetachFromMap();
            o.bFiled = false;
        } else if (uKind < 75) {
            const uint32_t u = RandomBits();
            o.p->SetEnumFlags(u);
            o.uFlags |= u;
        } else if (uKind < 85) {
            const uint32_t u = RandomBits();
            o.p->ClearEnumFlags(u);
            o.uFlags &= ~u;
        } else if (uKind < 95) {
            map.DestroyDeferred(*o.p);
            o.bDoomed = true;
            // A deferred object leaves the area queries at once, though its flags stay readable
            // until PostFrame.
            o.bFiled = false;
        } else {
            map.PostFrame();
            // PostFrame destroys the deferred objects, so their rows go in the same step, before
            // anything reads the dead pointers.
            std::erase_if(m_model, [](const ModelObject& m) { return m.bDoomed; });
        }
    }

    // Orders by address, since the model and the map list objects in different orders. Repeats are
    // kept, so an object reported twice shows up as a difference.
    static MapObjectList Sorted(MapObjectList list)
    {
        std::sort(list.begin(), list.end());
        return list;
    }

    // Objects standing inside the map are the ones whose place a query tests.
    MapObjectList Expected(const TOK::IMapArea* pArea, uint32_t uRequired, uint32_t uAny) const
    {
        // With a null area every filed object counts, wherever it stands; with an area, only those
        // standing on the map and inside it.
        MapObjectList out;
        for (const ModelObject& o : m_model)
            if (o.bFiled && TOK::PassesEnumMasks(o.uFlags, uRequired, uAny) &&
                (!pArea || (Inside(o.p->m_ptPos) && pArea->Contains(o.p->m_ptPos))))
                out.push_back(o.p);
        return Sorted(out);
    }

    // Drops found objects that stand off the map. Such an object can still be reported from its
    // old slot, and the model makes no prediction about it.
    MapObjectList Standing(const MapObjectList& found) const
    {
        MapObjectList out;
        for (GameObject* p : found)
            if (Inside(p->m_ptPos)) out.push_back(p);
        return Sorted(out);
    }

    void CheckQueries(TOK::CMap& map)
    {
        // Leaves 0, 0x1, 0x40 or 0x41 as required bits, so few enough that matches remain. The
        // added 0x2 below keeps the other mask from being 0.
        const uint32_t uRequired = m_rng() % 2 ? RandomBits() & 0x41 : 0;
        const uint32_t uAny = m_rng() % 2 ? TOK::kAnyEnumFlags : RandomBits() | 0x2;
        const Point a = RandomPoint(), b = RandomPoint();
        const int32_t r = std::uniform_int_distribution<int32_t>(0, 3000)(m_rng);
        const TOK::CMapAreaCircle circle(a, r);
        const TOK::CMapAreaLine line(a, b, r / 3);
        // The random corners come in any order; Min and Max turn them into a proper box.
        const TOK::CMapAreaBox box(Box(Point::Min(a, b), Point::Max(a, b)));
        const TOK::IMapArea* areas[] = {&circle, &line, &box};
        // Entries: the objects of the list in its order, with the flags they are filed with.
        const auto checkEntries = [&](const TOK::MapEntryList& entries, const MapObjectList& objects) {
            // A failed ASSERT leaves only this lambda, before the loop could run past the shorter
            // list; the later queries are still checked.
            ASSERT_EQ(entries.size(), objects.size());
            for (size_t i = 0; i < entries.size(); ++i) {
                EXPECT_EQ(entries[i].pObject, objects[i]);
                EXPECT_EQ(entries[i].uFlags, map.GetEnumFlags(*entries[i].pObject));
            }
        };
        for (const TOK::IMapArea* pArea : areas) {
            MapObjectList found;
            map.Collect(pArea, found, uRequired, uAny);
            EXPECT_EQ(Standing(found), Expected(pArea, uRequired, uAny));
            Recorder e(uRequired, uAny);
            map.Enum(pArea, e);
            // Compared with the raw list, not the standing part, so Enum and Collect must also
            // agree on objects that stand off the map.
            EXPECT_EQ(Sorted(e.m_seen), Sorted(found));
            TOK::MapEntryList entries;
            map.CollectEntries(pArea, entries, uRequired, uAny);
            checkEntries(entries, found);
        }
        MapObjectList found;
        // The three calls append to one list without removing repeats: an object in all three
        // areas has to appear three times, as it does in the expected list.
        map.CollectCircle(a, r, found, uRequired, uAny);
        map.CollectLine(a, b, r / 3, found, uRequired, uAny);
        map.CollectBox(Box(Point::Min(a, b), Point::Max(a, b)), found, uRequired, uAny);
        MapObjectList expected = Expected(&circle, uRequired, uAny);
        // The casts give the braced list one common element type, without which the loop would not
        // compile.
        for (const TOK::IMapArea* pArea : {static_cast<const TOK::IMapArea*>(&line), static_cast<const TOK::IMapArea*>(&box)}) {
            const MapObjectList more = Expected(pArea, uRequired, uAny);
            expected.insert(expected.end(), more.begin(), more.end());
        }
        EXPECT_EQ(Standing(found), Sorted(expected));

        MapObjectList inCircle;
        map.CollectCircle(a, r, inCircle, uRequired, uAny);
        TOK::MapEntryList entries;
        map.CollectCircleEntries(a, r, entries, uRequired, uAny);
        checkEntries(entries, inCircle);

        MapObjectList all;
        map.CollectAll(all, uRequired, uAny);
        EXPECT_EQ(Sorted(all), Expected(nullptr, uRequired, uAny));
        // The list still holds the circle's entries, which would otherwise come before the new
        // ones.
        entries.clear();
        map.CollectEntries(nullptr, entries, uRequired, uAny);
        checkEntries(entries, all);
        MapObjectList detached, expectedDetached;
        map.CollectDetached(detached, uRequired, uAny);
        for (const ModelObject& o : m_model)
            if (!o.bFiled && !o.bDoomed && TOK::PassesEnumMasks(o.uFlags, uRequired, uAny))
                expectedDetached.push_back(o.p);
        EXPECT_EQ(Sorted(detached), Sorted(expectedDetached));
        // Doomed objects are included here and in the list below: the map must still hold them and
        // know their flags.
        for (const ModelObject& o : m_model) EXPECT_EQ(map.GetEnumFlags(*o.p), o.uFlags);
        MapObjectList held, expectedHeld;
        map.ListObjects(held);
        for (const ModelObject& o : m_model) expectedHeld.push_back(o.p);
        EXPECT_EQ(Sorted(held), Sorted(expectedHeld));
    }

    // Checks that each object knows its index in its slot and that the slot's union has every bit
    // of its entries. Extra bits pass: a stale 0x11 over a single entry of 0x1 is allowed, a
    // missing bit is not.
    static void CheckSlots(TOK::CMap& map)
    {
        for (const TOK::CMapSlot& slot : map.GetSlots()) {
            uint32_t uUnion = 0;
            for (size_t i = 0; i < slot.m_entries.size(); ++i) {
                EXPECT_EQ(slot.m_entries[i].pObject->m_idxMapSlot, int16_t(i));
                uUnion |= slot.m_entries[i].uFlags;
            }
            EXPECT_EQ(slot.m_uUnionFlags & uUnion, uUnion);
        }
    }

    // Steps and queries draw from this one generator, so adding a draw anywhere changes the whole
    // sequence after it.
    std::mt19937 m_rng{2024};
    std::vector<ModelObject> m_model;
};

TEST_F(MapModelTest, EveryQueryAgreesWithAScanOfTheModel)
{
    TOK::CMap& map = MakeMap(kWidth, kHeight);
    for (int i = 0; i < 6000; ++i) {
        Step(map);
        // Checks 120 times in all, first with the single object made by step 0.
        if (i % 50 == 0) {
            CheckQueries(map);
            CheckSlots(map);
            // The helpers' EXPECTs do not end the test, so it stops here and names the step after
            // which map and model first differed.
            if (HasFailure()) FAIL() << "after step " << i;
        }
    }
}

} // namespace
