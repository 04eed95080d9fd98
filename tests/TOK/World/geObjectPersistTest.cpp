// Saved game objects: round trips of the record with and without its own
// extension, handles, attach trees, and damaged streams that must fail
// cleanly and leave what was read safe to destroy.
#include <memory>
#include <string>
#include <vector>

#include "tests/TOK/ObjectFixture.h"
#include "tests/LeakCheck.h"
#include "tests/TOK/PersistBytes.h"
#include "TOK/World/geHandle.h"
#include "TOK/Script/luaClassInstance.h"

namespace {

using namespace TOK;
using BAS::Point;

// CreateTracked is registered as a plain function and has no fixture to write to, so this points
// it at the running test's m_made. It must be set before the first load, because CreateTracked
// uses it unchecked.
std::vector<GameObject*>* s_pMade = nullptr;

// Delegates to the usual creator and notes the result, so children made in the middle of a load
// are recorded as well as the root that Load returns.
BAS::IPersistent* CreateTracked()
{
    auto* p = static_cast<GameObject*>(CreateDefaultGameObject());
    s_pMade->push_back(p);
    return p;
}

class ObjectPersistTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        StartSession();
        s_pMade = &m_made;
        BAS::GetPersistFactory()->Register(BAS::PersistCode("gobj"), CreateTracked);
    }

    // Loaded objects go first, while the session of the base fixture still stands. The usual
    // creator must be registered again before s_pMade becomes null, or a later load of a "gobj"
    // would push through a null pointer.
    void TearDown() override
    {
        DestroyLoaded();
        BAS::GetPersistFactory()->Register(BAS::PersistCode("gobj"), CreateDefaultGameObject);
        s_pMade = nullptr;
        ObjectFixture::TearDown();
    }

    // Roots first; their children go with them.
    void DestroyLoaded()
    {
        // Each pass deletes one root with its whole tree and strikes that tree from m_made, so the
        // list shrinks until it is empty.
        while (!m_made.empty()) {
            auto it = std::find_if(m_made.begin(), m_made.end(), [](GameObject* p) { return !p->GetParent(); });
            // Leaves the function when only objects with parents remain, as in a closed ring.
            // Otherwise the end iterator would be dereferenced below.
            ASSERT_NE(it, m_made.end()) << "every loaded object hangs on another";
            std::vector<GameObject*> tree{*it};
            // The tree is gathered before the delete, while the attach lists can still be read.
            // The loop goes by index because push_back may move the vector's storage while it
            // grows.
            for (size_t i = 0; i < tree.size(); ++i)
                for (GameObject* pChild : tree[i]->GetEx().m_attaches) tree.push_back(pChild);
            delete *it;
            // The pointers in tree dangle by now, so they are only compared and not followed.
            std::erase_if(m_made, [&tree](GameObject* p) { return std::find(tree.begin(), tree.end(), p) != tree.end(); });
        }
    }

    // The handle table, when wanted, goes ahead of the object. Load reads in the same order, so
    // both calls need the same bWithTable.
    std::string Save(GameObject& object, bool bWithTable = true)
    {
        return SaveBytes([&](BAS::IPersistStream& s) {
            if (bWithTable) g_pHandleManager->Persist(s);
            s.PersistObject(&object);
        });
    }

    // Returns the root only; its children are reached through it or through m_made. The caller
    // does not delete the result, since DestroyLoaded does.
    GameObject* Load(const std::string& strBytes, bool bWithTable = true)
    {
        GameObject* pLoaded = nullptr;
        const size_t uMadeBefore = m_made.size();
        try {
            LoadBytes(strBytes, [&](BAS::IPersistStream& s) {
                if (bWithTable) g_pHandleManager->Persist(s);
                BAS::PersistOwnedAs(s, pLoaded);
            });
        } catch (...) {
            // The stream destroyed what the failed load made.
            m_made.resize(uMadeBefore);
            // Passed on so that ExpectFails can see it. Objects from earlier loads stay in m_made,
            // because only entries past uMadeBefore were cut off.
            throw;
        }
        return pLoaded;
    }

    static GameObject* Make(const Point& pt)
    {
        GameObject* p = CreateGameObject("CObject");
        p->PlaceAt(pt);
        return p;
    }

    std::vector<GameObject*> m_made;
};

TEST_F(ObjectPersistTest, BareObjectBeforeLoading)
{
    std::unique_ptr<GameObject> p(GameObject::CreateBare());
    EXPECT_EQ(p->m_nState, -1);
    EXPECT_EQ(p->m_ptPos, Point(0, 0));
    EXPECT_EQ(p->GetAxis(), Point(0, 0, 4096));
    EXPECT_EQ(p->m_handle.m_value, 0u);
    EXPECT_TRUE(p->HasDefaultExtension());
    EXPECT_EQ(p->GetClassInstance(), nullptr);
}

TEST_F(ObjectPersistTest, RoundTripWithoutExtension)
{
    GameObject* p = Make(Point(100, 200, 300));
    p->SetAngle(600, 0, 0);
    p->m_nScale = 150;
    p->m_nState = 2;
    p->m_colorModifier = 0x11223344;
    p->m_gofFlags = gofPermanent;
    const Handle h = p->m_handle;
    ASSERT_TRUE(p->HasDefaultExtension());
    const std::string bytes = Save(*p);
    // The original has to go before the load, since a handle whose slot holds a live object is not
    // given to the copy.
    delete p;
    GameObject* q = Load(bytes);
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->HasDefaultExtension());
    EXPECT_STREQ(q->GetClass().c_str(), "CObject");
    EXPECT_EQ(q->m_ptPos, Point(100, 200, 300));
    EXPECT_EQ(q->GetAngle(), 600);
    EXPECT_EQ(q->m_nScale, 150);
    EXPECT_EQ(q->m_nState, 2);
    EXPECT_EQ(q->m_colorModifier, 0x11223344u);
    // Loading adds the change bits to the saved gofPermanent, which is why they are masked out
    // before the bytes are compared below.
    EXPECT_EQ(q->m_gofFlags, gofPermanent | gofAllChanged);
    EXPECT_EQ(q->m_handle, h);
    EXPECT_EQ(Handle(h).GetObject(), q);
    // Saved again without the change bits, the loaded object gives the same bytes.
    q->m_gofFlags &= ~gofAllChanged;
    EXPECT_EQ(Save(*q), bytes);
}

TEST_F(ObjectPersistTest, RoundTripWithExtension)
{
    GameObject* p = Make(Point(0, 0, 0));
    p->SetPos(Point(1000, 0, 0), 10, 500);
    p->SetColor(0xFF00FF00);
    p->SetMaterialId(BAS::StringKey("Shiny"));
    p->SetSIModulation(40);
    // Writes through m_pEx directly, which needs an extension of the object's own; the timed
    // SetPos above has already given it one.
    p->m_pEx->m_nPlayer = -2;
    p->m_pEx->m_pSoundState.reset(new ObjectSoundState{BAS::StringKey("Hum"), 5, 6, 7});
    const std::string bytes = Save(*p);
    delete p;
    GameObject* q = Load(bytes);
    ASSERT_NE(q, nullptr);
    const GameObjectEx& ex = q->GetEx();
    EXPECT_EQ(ex.m_ptPrevPos, Point(0, 0, 0));
    EXPECT_EQ(ex.m_timePos, 10);
    EXPECT_EQ(ex.m_timePosDelta, 500);
    EXPECT_EQ(ex.m_color, 0xFF00FF00u);
    EXPECT_STREQ(ex.m_idMaterial.c_str(), "Shiny");
    EXPECT_EQ(ex.m_siModulation, 40);
    EXPECT_EQ(ex.m_nPlayer, -2);
    ASSERT_NE(ex.m_pSoundState, nullptr);
    EXPECT_STREQ(ex.m_pSoundState->m_sound.c_str(), "Hum");
    EXPECT_EQ(ex.m_pSoundState->m_tLoopEnd, 7);
    EXPECT_EQ(ex.m_cacheOrientationTime, -1);
    // The blend starts at 10 and lasts 500, so 260 is halfway: 250 / 500 of 1000 gives 500.
    EXPECT_EQ(q->GetVisualPos(260), Point(500, 0, 0));
}

TEST_F(ObjectPersistTest, ShapeShifterKeepsItsSpot)
{
    AddEntity("Hook", false);
    GameObject* parent = Make(Point(0, 0, 0));
    GameObject* child = Make(Point(5, 5, 5));
    child->BindEntity(BAS::StringKey("Hook"), true);
    Hang(*parent, *child, 3);
    const std::string bytes = Save(*parent);
    delete parent;
    GameObject* q = Load(bytes);
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->GetNumAttaches(), 1);
    GameObject* c = q->GetAttach(0);
    EXPECT_EQ(c->GetParent(), q);
    EXPECT_EQ(c->GetAttachSpot(), 3) << "restored after binding reset it";
    ASSERT_NE(c->GetEntity(), nullptr);
    EXPECT_STREQ(c->GetEntity()->m_name.c_str(), "Hook");
}

TEST_F(ObjectPersistTest, StaleAndClaimedHandlesAreDropped)
{
    GameObject* p = Make(Point(0, 0, 0));
    const std::string bytes = Save(*p, false);
    const Handle h = p->m_handle;
    // The slot still holds the live object: the loaded copy may not claim it.
    GameObject* q = Load(bytes, false);
    // The bytes were saved without the handle table, and p still answers to h, so the copy ends up
    // with the null handle.
    EXPECT_EQ(q->m_handle.m_value, 0u);
    EXPECT_EQ(Handle(h).GetObject(), p);
    delete p;
    // Now the slot is free.
    GameObject* r = Load(bytes, false);
    // A free slot is not enough: h went stale when p was deleted, so this copy gets no handle
    // either.
    EXPECT_EQ(r->m_handle.m_value, 0u);
}

TEST_F(ObjectPersistTest, ReportOfTheSharedDefault)
{
    EXPECT_FALSE(ReportObjectMembers(GetPristineExtension()));
    EXPECT_TRUE(m_log.Take("member is different").empty());
    GetDefaultExtension().m_color = 5;
    EXPECT_TRUE(ReportObjectMembers(GetPristineExtension()));
    // The default extension is shared by all objects without their own, so the colour is put back
    // before anything else can read it.
    GetDefaultExtension().m_color = 0xFFFFFFFF;
    const std::vector<std::string> lines = m_log.Take("member is different");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\tm_color member is different"), std::string::npos) << lines[0];
}

// One object with its own extension and one child: the offsets of the
// fields the damaged streams below change.
class DamagedStreamTest : public ObjectPersistTest {
protected:
    std::string SaveTree()
    {
        GameObject* parent = Make(Point(0, 0, 0));
        GameObject* child = Make(Point(1, 1, 1));
        Hang(*parent, *child, 0);
        const std::string bytes = Save(*parent, false);
        delete parent;
        return bytes;
    }

    void ExpectFails(const std::string& strBytes)
    {
        EXPECT_THROW(Load(strBytes, false), BAS::Exception);
        // Clears whatever a load that unexpectedly succeeded left behind, so one failing case does
        // not disturb the next.
        DestroyLoaded();
    }
};

TEST_F(DamagedStreamTest, EveryTruncationFails)
{
    const std::string bytes = SaveTree();
    for (size_t n = 0; n < bytes.size(); ++n) ExpectFails(bytes.substr(0, n));
    // The uncut bytes must load, which shows that the failures above come from the missing tail
    // and not from a bad record.
    ASSERT_NE(Load(bytes, false), nullptr);
    EXPECT_FALSE(LeaksFound());
}

TEST_F(DamagedStreamTest, HugeCountsMeetTheEnd)
{
    const std::string bytes = SaveTree();
    // Every 32-bit field in turn set to a huge value: a text length or a
    // list count that size must run out of input.
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
        std::string damaged = bytes;
        damaged.replace(at, 4, U32Bytes(0xFFFFFFF0u));
        // Both outcomes are accepted, since the four bytes may belong to a plain value such as a
        // coordinate. An exception of another type still fails the test.
        try {
            Load(damaged, false);
        } catch (const BAS::Exception&) {
        }
        DestroyLoaded();
    }
    EXPECT_FALSE(LeaksFound());
}

TEST_F(DamagedStreamTest, LinksThatLoopOrDisagreeFail)
{
    // A parent naming itself.
    GameObject* self = Make(Point(0, 0, 0));
    self->EnsureExtension();
    self->m_pEx->m_pParent = self;
    std::string bytes = Save(*self, false);
    // In each case here the false link is undone before the delete, because destruction follows
    // these links.
    self->m_pEx->m_pParent = nullptr;
    delete self;
    ExpectFails(bytes);

    // Two objects listing each other.
    GameObject* a = Make(Point(0, 0, 0));
    GameObject* b = Make(Point(0, 0, 0));
    Hang(*a, *b, -1);
    Hang(*b, *a, -1);
    bytes = Save(*a, false);
    // Cuts the ring down to a plain tree with a as its root, so deleting a takes b along exactly
    // once.
    b->m_pEx->m_attaches.clear();
    a->m_pEx->m_pParent = nullptr;
    delete a;
    ExpectFails(bytes);

    // A class instance naming another object as its owner.
    GameObject* named = Make(Point(0, 0, 0));
    GameObject* other = Make(Point(0, 0, 0));
    named->GetClassInstance()->SetOwner(other);
    bytes = Save(*named, false);
    named->GetClassInstance()->SetOwner(named);
    delete named;
    delete other;
    ExpectFails(bytes);

    // A child listed under a parent it does not name.
    GameObject* p = Make(Point(0, 0, 0));
    GameObject* c = Make(Point(0, 0, 0));
    p->EnsureExtension();
    p->m_pEx->m_attaches.push_back(c);
    bytes = Save(*p, false);
    // c names no parent, so it is taken off the list and deleted by itself; left there, it would
    // be destroyed twice.
    p->m_pEx->m_attaches.clear();
    delete p;
    delete c;
    ExpectFails(bytes);
    EXPECT_FALSE(LeaksFound());
}

} // namespace
