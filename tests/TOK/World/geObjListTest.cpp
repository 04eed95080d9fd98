// Object lists hold handles: walking skips and clears stale entries without
// shortening the list; saving writes stale entries as 0.
#include <memory>
#include <vector>

#include "tests/TOK/ObjectFixture.h"
#include "tests/TOK/PersistBytes.h"
#include "TOK/World/geObjList.h"

namespace {

using namespace TOK;

class ObjListTest : public ObjectFixture {
protected:
    // Takes the list by non-const reference because walking changes it: a stale entry met on the
    // way is set to 0. Positions are returned instead of objects, so a test can see which slots
    // were skipped.
    std::vector<size_t> Walk(ObjList& list)
    {
        std::vector<size_t> visited;
        for (ObjList::ValidIterator it(list, 0); !it.AtEnd(); ++it) visited.push_back(it.Index());
        return visited;
    }
};

TEST_F(ObjListTest, WalkSkipsAndClearsStaleEntries)
{
    std::unique_ptr<GameObject> a(CreateGameObject("CObject"));
    std::unique_ptr<GameObject> b(CreateGameObject("CObject"));
    std::unique_ptr<GameObject> c(CreateGameObject("CObject"));
    ObjList list;
    for (GameObject* p : {a.get(), b.get(), c.get()}) list.Append(p->m_handle);
    list.Append(Handle());
    // The slots now hold a, stale b, c and the null handle. The walk yields 0 and 2, and the size
    // stays 4 because clearing a slot does not close the gap.
    b.reset();
    EXPECT_EQ(Walk(list), (std::vector<size_t>{0, 2}));
    EXPECT_EQ(list.Size(), 4u);
    EXPECT_EQ(list[1].m_value, 0u);

    a.reset();
    Handle outside = Handle::Make(1000, 0);
    list.Append(outside);
    EXPECT_EQ(Walk(list), (std::vector<size_t>{2}));
    EXPECT_EQ(list[0].m_value, 0u);
    EXPECT_EQ(list[4].m_value, 0u);
    ObjList empty;
    EXPECT_TRUE(Walk(empty).empty());
}

TEST_F(ObjListTest, SavedAndLoaded)
{
    std::unique_ptr<GameObject> a(CreateGameObject("CObject"));
    std::unique_ptr<GameObject> b(CreateGameObject("CObject"));
    ObjList list;
    list.m_uExtra = 9;
    list.Append(a->m_handle);
    list.Append(b->m_handle);
    const Handle kept = a->m_handle;
    b.reset();
    const std::string bytes = SaveBytes([&](BAS::IPersistStream& s) { list.Persist(s); });
    // Layout: m_uExtra, the entry count, then one value per entry. No walk has run since b was
    // destroyed, so the 0 in its place comes from saving itself.
    EXPECT_EQ(bytes, U32Bytes(9) + U32Bytes(2) + U32Bytes(kept.m_value) + U32Bytes(0));

    ObjList loaded;
    // An entry already in the list must be replaced by loading: the size expected below is 2, not
    // 3.
    loaded.Append(Handle::Make(-5, 5));
    LoadBytes(bytes, [&](BAS::IPersistStream& s) { loaded.Persist(s); });
    EXPECT_EQ(loaded.m_uExtra, 9u);
    ASSERT_EQ(loaded.Size(), 2u);
    EXPECT_EQ(loaded[0], kept);
    EXPECT_EQ(loaded[1].m_value, 0u);
    EXPECT_EQ(loaded[0].GetObject(), a.get());

    ObjList none;
    EXPECT_EQ(SaveBytes([&](BAS::IPersistStream& s) { none.Persist(s); }), U32Bytes(0) + U32Bytes(0));
    // The count promises a million entries but no data follows, so loading has to throw.
    EXPECT_ANY_THROW(LoadBytes(U32Bytes(0) + U32Bytes(1000000), [&](BAS::IPersistStream& s) { none.Persist(s); }));
}

TEST_F(ObjListTest, ListsComeBackThroughTheFactory)
{
    ObjList list;
    list.Append(Handle());
    const std::string bytes = SaveBytes([&](BAS::IPersistStream& s) { s.PersistObject(&list); });
    std::unique_ptr<BAS::IPersistent> pRead;
    LoadBytes(bytes, [&](BAS::IPersistStream& s) {
        // Passing null asks the stream to create the object from what was saved; the cast below
        // confirms that an ObjList came back.
        pRead.reset(s.PersistObject(nullptr));
        s.TakeObject(pRead.get());
    });
    auto* pList = dynamic_cast<ObjList*>(pRead.get());
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->Size(), 1u);
}

} // namespace
