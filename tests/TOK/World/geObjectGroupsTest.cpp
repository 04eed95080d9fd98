// Object groups: the rings against a plain model under random forming,
// dissolving, destruction and renumbering; broken rings; no tables; the
// script functions and methods; groups written into a dump and read back
// through PlaceAndInit2.
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/TOK/World/MethodRowFixture.h"
#include "TOK/App/edEditor.h"
#include "TOK/App/edGroupTables.h"
#include "TOK/World/geObjList.h"
#include "TOK/World/geObjectGroups.h"

namespace {

using namespace TOK;
using BAS::Point;

// Installs its own group tables through g_pGroupTables, the global that grouping works on, so
// every test starts with no rings.
class ObjectGroupsTest : public MethodRowFixture {
protected:
    void SetUp() override
    {
        MethodRowFixture::SetUp();
        g_pGroupTables = &m_tables;
        Run("DefineClass('Rock', {'CObject'}, {no_luaobject = true}) game.ReloadStaticClasses()");
    }

    void TearDown() override
    {
        // Objects are destroyed while the tables are still installed, because an object's
        // destructor takes it out of its ring there.
        DeleteObjects();
        g_pGroupTables = nullptr;
        MethodRowFixture::TearDown();
    }

    // Names the objects g0, g1 and so on, which is how the script rows refer to them, and spaces
    // them 100 apart along x. Another call starts again at g0.
    std::vector<GameObject*> MakeObjects(size_t n)
    {
        std::vector<GameObject*> objects;
        for (size_t i = 0; i < n; ++i) {
            const std::string name = "g" + std::to_string(i);
            objects.push_back(&Make(name.c_str(), Point(100 + 100 * int32_t(i), 100, 0), ""));
        }
        return objects;
    }

    // The list holds handles, not pointers, so an object deleted later turns into a stale entry
    // instead of a dangling pointer.
    static ObjList ListOf(const std::vector<GameObject*>& objects)
    {
        ObjList list;
        for (GameObject* p : objects) list.Append(p->GetHandle());
        return list;
    }

    // Collects the ring in link order, starting with the object itself: in the ring a, b, c,
    // asking b gives b, c, a. An object without a group gives an empty result.
    static std::vector<GameObject*> Members(const GameObject& object)
    {
        std::vector<GameObject*> members;
        const BAS::RCPtr<GameObject::IGroupEnum> pEnum = object.EnumGroup();
        while (pEnum->Next()) members.push_back(pEnum->Current());
        EXPECT_EQ(pEnum->Current(), nullptr) << "an ended enumeration has no current member";
        return members;
    }

    EDIT::GroupTables m_tables;
};

// The rings as lists of members in link order.
std::vector<std::string> SortedLines(const std::string& strText)
{
    // Sorting makes the comparison independent of the order in which objects were written. Only
    // text closed by a newline counts: "b\na\n" gives a and b, while a tail after the last newline
    // is dropped.
    std::vector<std::string> lines;
    size_t uStart = 0;
    for (size_t u; (u = strText.find('\n', uStart)) != std::string::npos; uStart = u + 1)
        lines.push_back(strText.substr(uStart, u - uStart));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A simple stand for the real rings. An object is in at most one ring and no ring is empty; where
// a vector begins has no meaning, since From rotates it.
struct RingModel {
    std::vector<std::vector<GameObject*>> rings;

    std::vector<GameObject*>* RingOf(GameObject* p)
    {
        for (auto& ring : rings)
            if (std::find(ring.begin(), ring.end(), p) != ring.end()) return &ring;
        return nullptr;
    }
    // Forming and ungrouping act on whole rings: one listed member is enough to dissolve the ring
    // for all of its members.
    void Dissolve(GameObject* p)
    {
        std::erase_if(rings, [p](const std::vector<GameObject*>& r) { return std::find(r.begin(), r.end(), p) != r.end(); });
    }
    // Takes out one member and keeps the others linked in their order. A ring of one stays; only
    // an empty ring is dropped.
    void Leave(GameObject* p)
    {
        if (auto* pRing = RingOf(p)) std::erase(*pRing, p);
        std::erase_if(rings, [](const std::vector<GameObject*>& r) { return r.empty(); });
    }
    // The members from p on, in link order.
    std::vector<GameObject*> From(GameObject* p)
    {
        auto* pRing = RingOf(p);
        if (!pRing) return {};
        std::vector<GameObject*> out(pRing->begin(), pRing->end());
        // Brings p to the front without changing the cyclic order: {a, b, c} from c becomes {c, a,
        // b}.
        std::rotate(out.begin(), std::find(out.begin(), out.end(), p), out.end());
        return out;
    }
    // GenerateGroupIDs: rings numbered by their lowest handle.
    std::map<GameObject*, int32_t> Numbers()
    {
        // Sorts a copy, so the model itself keeps its order.
        std::vector<std::vector<GameObject*>> sorted = rings;
        const auto lowest = [](const std::vector<GameObject*>& r) {
            uint32_t u = UINT32_MAX;
            for (GameObject* p : r) u = std::min(u, p->GetHandle().m_value);
            return u;
        };
        // With handles {5, 2} in one ring and {3} in another, the lowest are 2 and 3, so the first
        // ring gets 0 and the second 1. Objects without a ring are absent from the result, which
        // the caller reads as -1.
        std::sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) { return lowest(a) < lowest(b); });
        std::map<GameObject*, int32_t> numbers;
        for (size_t i = 0; i < sorted.size(); ++i)
            for (GameObject* p : sorted[i]) numbers[p] = int32_t(i);
        return numbers;
    }
};

// Applies up to 300 random operations to the real tables and to RingModel alike, and compares the
// two after each. The model updates must therefore mirror the effect of the real call, including
// the order of members.
TEST_F(ObjectGroupsTest, RingsFollowAPlainModel)
{
    std::vector<GameObject*> live = MakeObjects(12);
    RingModel model;
    // The fixed seed makes a failing step come up again on the next run.
    std::mt19937 random(40);
    const auto compare = [&](int iStep) {
        const std::map<GameObject*, int32_t> numbers = model.Numbers();
        for (GameObject* p : live) {
            EXPECT_EQ(p->IsGrouped(), model.RingOf(p) != nullptr) << "step " << iStep;
            EXPECT_EQ(Members(*p), model.From(p)) << "step " << iStep;
        }
        // Numbers exist only between generating and cleaning up. The rings must survive both,
        // which the comparison after the next step would reveal.
        m_tables.GenerateGroupIDs();
        for (GameObject* p : live) {
            const auto it = numbers.find(p);
            EXPECT_EQ(m_tables.GetGroupID(*p), it == numbers.end() ? -1 : it->second) << "step " << iStep;
        }
        m_tables.CleanupGroupIDs();
    };
    for (int iStep = 0; iStep < 300 && !live.empty(); ++iStep) {
        std::vector<GameObject*> pick = live;
        std::shuffle(pick.begin(), pick.end(), random);
        // Picks between one and five objects, fewer when fewer are alive. The shuffle above makes
        // both the choice and the ring order random.
        pick.resize(1 + random() % std::min<size_t>(pick.size(), 5));
        ObjList list = ListOf(pick);
        // Out of eight values three form a group, one ungroups, one destroys an object and three
        // renumber.
        switch (random() % 8) {
        case 0:
        case 1:
        case 2: {
            GroupObjectList(list);
            // Old rings are dissolved before the new one is added; the other way round the new
            // ring would be removed as well.
            for (GameObject* p : pick) model.Dissolve(p);
            model.rings.push_back(pick);
            break;
        }
        case 3:
            UngroupObjectList(list);
            for (GameObject* p : pick) model.Dissolve(p);
            break;
        case 4: {
            // Destroyed: the destructor takes it out of its ring.
            GameObject* p = pick.front();
            // The model forgets the pointer before the object is deleted, since a later object
            // could be given the same address.
            model.Leave(p);
            std::erase(live, p);
            // The fixture deletes what is left in m_objects, so the object must be taken out to
            // avoid a second delete.
            std::erase(m_objects, p);
            delete p;
            // Keeps at least four objects alive, so there is enough left to form groups from.
            if (live.size() < 4) {
                std::vector<GameObject*> more = MakeObjects(1);
                live.push_back(more.front());
            }
            break;
        }
        default: {
            // Renumbered: numbers written, rings dropped, rebuilt from the
            // numbers in an order of their own.
            m_tables.GenerateGroupIDs();
            std::vector<std::pair<GameObject*, int32_t>> assigned;
            // The numbers are copied out here because cleaning up discards them.
            for (GameObject* p : live) assigned.push_back({p, m_tables.GetGroupID(*p)});
            m_tables.CleanupGroupIDs();
            ObjList all = ListOf(live);
            UngroupObjectList(all);
            std::shuffle(assigned.begin(), assigned.end(), random);
            // Members join in the order they are assigned, so the shuffled order becomes the link
            // order. Objects with -1 are left out of the model because that number gives them no
            // ring.
            std::map<int32_t, std::vector<GameObject*>> rebuilt;
            for (const auto& [p, iGroup] : assigned) {
                m_tables.AssignObjectGroup(*p, iGroup);
                if (iGroup != -1) rebuilt[iGroup].push_back(p);
            }
            m_tables.CleanupGroupIDs();
            model.rings.clear();
            for (auto& [iGroup, ring] : rebuilt) model.rings.push_back(ring);
            break;
        }
        }
        compare(iStep);
        // One wrong link would spoil the later steps too, so the run ends at the first step that
        // fails.
        if (HasFailure()) return;
    }
}

TEST_F(ObjectGroupsTest, FormingDissolvingAndLeaving)
{
    std::vector<GameObject*> o = MakeObjects(4);
    GameObject *a = o[0], *b = o[1], *c = o[2], *d = o[3];
    ObjList abc = ListOf({a, b, c});
    GroupObjectList(abc);
    EXPECT_EQ(Members(*b), (std::vector<GameObject*>{b, c, a}));
    ObjList bd = ListOf({b, d});
    // Taking b into a new group dissolves a, b, c completely, so a and c end up without a group
    // rather than as a pair.
    GroupObjectList(bd);
    EXPECT_FALSE(a->IsGrouped()) << "the first group is dissolved whole";
    EXPECT_FALSE(c->IsGrouped());
    EXPECT_EQ(Members(*d), (std::vector<GameObject*>{d, b}));
    // A listed object twice joins once.
    ObjList twice = ListOf({a, b, a, c});
    GroupObjectList(twice);
    EXPECT_EQ(Members(*a), (std::vector<GameObject*>{a, b, c}));
    EXPECT_FALSE(d->IsGrouped());
    ObjList justA = ListOf({a});
    // Naming one member dissolves the whole ring, in contrast to RemoveFromGroup below, which
    // takes out just the given object.
    UngroupObjectList(justA);
    EXPECT_FALSE(b->IsGrouped());
    GroupObjectList(abc);
    RemoveFromGroup(b->GetHandle());
    EXPECT_EQ(Members(*a), (std::vector<GameObject*>{a, c}));
    RemoveFromGroup(c->GetHandle());
    EXPECT_TRUE(a->IsGrouped()) << "a group of one stays grouped";
    EXPECT_EQ(Members(*a), std::vector<GameObject*>{a});
}

TEST_F(ObjectGroupsTest, AStaleHandleInTheListIsClearedAndSkipped)
{
    std::vector<GameObject*> o = MakeObjects(2);
    ObjList list = ListOf(o);
    // Removed from the fixture's list before the delete, leaving a stale handle at index 1 of the
    // object list.
    std::erase(m_objects, o[1]);
    delete o[1];
    GroupObjectList(list);
    EXPECT_EQ(Members(*o[0]), std::vector<GameObject*>{o[0]});
    EXPECT_EQ(list[1].m_value, 0u);
}

TEST_F(ObjectGroupsTest, BrokenRingsEndEveryWalk)
{
    std::vector<GameObject*> o = MakeObjects(4);
    GameObject *a = o[0], *b = o[1], *c = o[2], *d = o[3];
    // A chain without its closing link, and a loop that misses its start.
    m_tables.SetObjectGroup(*a, b);
    m_tables.SetObjectGroup(*b, c);
    EXPECT_EQ(Members(*a), (std::vector<GameObject*>{a, b, c}));
    m_tables.GenerateGroupIDs();
    EXPECT_NE(m_tables.GetGroupID(*a), -1);
    EXPECT_NE(m_tables.GetGroupID(*b), -1);
    EXPECT_EQ(m_tables.GetGroupID(*c), -1) << "no entry of its own";
    m_tables.CleanupGroupIDs();
    // The links now run a, b, c, d and back to c. A walk that waited to meet a again would not
    // end, so the number of entries has to bound it.
    m_tables.SetObjectGroup(*c, d);
    m_tables.SetObjectGroup(*d, c);
    EXPECT_LE(Members(*a).size(), 5u) << "no more steps than the entries";
    RemoveFromGroup(a->GetHandle());
    EXPECT_FALSE(a->IsGrouped());
    ObjList list = ListOf({b});
    // Starts at b, outside the c and d loop, and still has to clear the entries of all that can be
    // reached.
    UngroupObjectList(list);
    for (GameObject* p : o) EXPECT_FALSE(p->IsGrouped());
    // A member destroyed while there were no tables leaves a stale link.
    m_tables.SetObjectGroup(*a, b);
    m_tables.SetObjectGroup(*b, a);
    // Without the tables the destructor of b cannot unlink it, so a keeps a link to a handle that
    // no longer resolves.
    g_pGroupTables = nullptr;
    std::erase(m_objects, b);
    delete b;
    g_pGroupTables = &m_tables;
    EXPECT_EQ(Members(*a), std::vector<GameObject*>{a});
    RemoveFromGroup(a->GetHandle());
    EXPECT_FALSE(a->IsGrouped());
}

TEST_F(ObjectGroupsTest, NumbersRebuildRings)
{
    std::vector<GameObject*> o = MakeObjects(4);
    GameObject *x = o[0], *y = o[1], *z = o[2], *w = o[3];
    // The first assignment of 7 starts a ring and the following ones join it in order, giving x,
    // y, z.
    for (GameObject* p : {x, y, z}) m_tables.AssignObjectGroup(*p, 7);
    m_tables.AssignObjectGroup(*w, 3);
    // Assigning -1 does not take w out of the ring that number 3 gave it; it is still a group of
    // one below.
    m_tables.AssignObjectGroup(*w, -1);
    EXPECT_EQ(m_tables.GetGroupID(*x), 7);
    EXPECT_EQ(m_tables.GetGroupID(*y), -1) << "only the first of a number is kept";
    m_tables.CleanupGroupIDs();
    EXPECT_EQ(Members(*x), (std::vector<GameObject*>{x, y, z}));
    EXPECT_EQ(Members(*w), std::vector<GameObject*>{w});
    // Cleaning up drops the number but leaves the ring built from it.
    EXPECT_EQ(m_tables.GetGroupID(*x), -1);
}

TEST_F(ObjectGroupsTest, ScriptFunctionsAndMethods)
{
    MakeObjects(3);
    // Rows run in order and build on each other: a group is formed, numbered, cleaned up and
    // dissolved, and then rebuilt from equal numbers. The last rows are bad calls, each with its
    // fallback result and the report it must write. Lua counts from 1, so from g1 the third member
    // of g0, g1, g2 is g0.
    CheckAll({
        {"o.IsGrouped(g0)", "false", ""},
        {"#o.GetObjectsInGroup(g0)", "0", ""},
        {"game.Group(game.objlist:new{g0, g1, g2})", "", ""},
        {"o.IsGrouped(g1)", "true", ""},
        {"o.GetObjectsInGroup(g1)[3] == g0", "true", ""},
        {"o.GetObjectsInGroup(g1).userdatatype__", "objlist", ""},
        {"o.GetGroupID(g2)", "-1", ""},
        {"game.GenerateGroupIDs()", "", ""},
        {"o.GetGroupID(g2)", "0", ""},
        {"game.CleanupGroupIDs()", "", ""},
        {"game.Ungroup(game.objlist:new{g2})", "", ""},
        {"o.IsGrouped(g0)", "false", ""},
        {"o.SetGroupID(g0, 5)", "", ""},
        {"o.SetGroupID(g2, 5)", "", ""},
        {"game.CleanupGroupIDs()", "", ""},
        {"o.GetObjectsInGroup(g2)[2] == g0", "true", ""},
        {"game.Group({g0})", "", "objlist"},
        {"game.Ungroup()", "", kCountReport},
        {"o.IsGrouped()", "false", kCountReport},
        {"o.GetGroupID()", "false", kCountReport},
        {"o.SetGroupID(g0)", "", kCountReport},
        {"o.GetObjectsInGroup()", "", kCountReport},
    });
}

TEST_F(ObjectGroupsTest, WithoutTablesGroupsAreInert)
{
    MakeObjects(2);
    g_pGroupTables = nullptr;
    CheckAll({
        {"game.Group(game.objlist:new{g0, g1})", "", ""},
        {"o.IsGrouped(g0)", "false", ""},
        {"o.SetGroupID(g0, 1)", "", ""},
        {"game.GenerateGroupIDs()", "", ""},
        {"o.GetGroupID(g0)", "-1", ""},
        {"#o.GetObjectsInGroup(g0)", "0", ""},
        {"game.CleanupGroupIDs()", "", ""},
    });
    // The fixture's tables still exist but were not installed, so none of the calls above may have
    // reached them.
    EXPECT_EQ(m_tables.GetRingEntryCount(), 0u);
}

TEST_F(ObjectGroupsTest, GroupsGoThroughADumpAndPlaceAndInit)
{
    Run("game.PlaceAndInit('Rock', point(200, 300, 10), 0, 100, nil)\n"
        "game.PlaceAndInit('Rock', point(400, 300, 10), 0, 100, nil)\n"
        "game.PlaceAndInit('Rock', point(600, 300, 10), 0, 100, nil)");
    MapObjectList placed;
    m_pMain->CollectAll(placed, 0, 0xFFFFFFFF);
    ASSERT_EQ(placed.size(), 3u);
    // The order of collection is not relied on; sorting by x gives index 0, 1 and 2 for 200, 400
    // and 600.
    std::sort(placed.begin(), placed.end(), [](GameObject* a, GameObject* b) { return a->m_ptPos.x < b->m_ptPos.x; });
    // Groups the two outer rocks and leaves the middle one alone, so the dump holds both kinds of
    // object.
    ObjList pair = ListOf({placed[2], placed[0]});
    GroupObjectList(pair);
    // The dump writes group numbers, so they must be generated before it and cleaned up after it.
    Run("game.GenerateGroupIDs() dump = game.__DumpObjPropsForSave() game.CleanupGroupIDs()");
    const std::string strDump = Global("dump");
    // The only group gets number 0, which closes the line of a grouped object.
    EXPECT_NE(strDump.find(",0)\n"), std::string::npos) << strDump;
    // The originals are removed first, so the three objects found after loading can only come from
    // the dump.
    for (GameObject* p : placed) delete p;

    // The dump is a script of calls to l, so l must exist before the text is run. The cleanup at
    // the end discards the numbers through which the members found each other.
    Run("function l(c, ...) game.PlaceAndInit2(c, ...) end\n"
        "assert(loadstring(dump))()\n"
        "game.CleanupGroupIDs()");
    MapObjectList loaded;
    m_pMain->CollectAll(loaded, 0, 0xFFFFFFFF);
    ASSERT_EQ(loaded.size(), 3u);
    std::sort(loaded.begin(), loaded.end(), [](GameObject* a, GameObject* b) { return a->m_ptPos.x < b->m_ptPos.x; });
    EXPECT_TRUE(loaded[0]->IsGrouped());
    EXPECT_FALSE(loaded[1]->IsGrouped());
    EXPECT_EQ(Members(*loaded[0]).size(), 2u);
    // In a ring of two the last member seen from the first rock is its partner.
    EXPECT_EQ(Members(*loaded[0]).back(), loaded[2]);
    Run("game.GenerateGroupIDs() again = game.__DumpObjPropsForSave() game.CleanupGroupIDs()");
    EXPECT_EQ(SortedLines(Global("again")), SortedLines(strDump)) << "the dump repeats";
    for (GameObject* p : loaded) delete p;
}

} // namespace
