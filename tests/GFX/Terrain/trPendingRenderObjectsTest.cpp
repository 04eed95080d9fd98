// The render objects of the objects a map holds pending: made once for each
// object still alive that has none, never for a destroyed one, and the map's
// always-renderable list is left as it was.
#include <algorithm>

#include "GFX/Terrain/trCollectVisible.h"
#include "tests/GFX/GameObjectRenderFixture.h"
#include "tests/TOK/StillMap.h"

namespace {

// Keeps the two lists as the map does: marking appends to both, a destroyed
// object leaves both, taking the pending set empties it alone.
class PendingMap final : public StillMap {
public:
    void Mark(TOK::GameObject& object)
    {
        m_always.push_back(&object);
        if (std::find(m_pending.begin(), m_pending.end(), &object) == m_pending.end()) m_pending.push_back(&object);
    }
    void Forget(TOK::GameObject& object)
    {
        std::erase(m_always, &object);
        std::erase(m_pending, &object);
    }
    TOK::MapObjectList TakePendingRenderObjects() override { return std::exchange(m_pending, {}); }
    const TOK::MapObjectList& Always() const { return m_always; }

    void AddAlwaysRenderable(TOK::GameObject& object) override { Mark(object); }

private:
    TOK::MapObjectList m_always, m_pending;
};

class PendingRenderObjectsTest : public GameObjectRenderTest {};

TEST_F(PendingRenderObjectsTest, EachLivePendingObjectGetsOneRenderObjectOnce)
{
    TOK::Entity& house = NewEntity("House", {{"idle", {{"tri.smsh"}}}});
    TOK::GameObject& a = NewObject(house);
    TOK::GameObject& b = NewObject(house);
    TOK::GameObject& c = NewObject(house, {0, -5000, 0});
    c.m_gofFlags |= TOK::gofAlwaysRenderable;
    GFX::GameRenderObj& own = Draw(b);
    TOK::GameObject& doomed = NewObject(house);
    PendingMap map;
    for (TOK::GameObject* p : {&a, &b, &c, &a, &doomed}) map.Mark(*p);
    map.Forget(doomed);
    m_objects.pop_back();

    GFX::CreatePendingRenderObjects(map);
    ASSERT_NE(a.GetRenderObj(), nullptr);
    EXPECT_EQ(b.GetRenderObj(), &own) << "one it had is kept";
    ASSERT_NE(c.GetRenderObj(), nullptr) << "always renderable, out of view";
    EXPECT_EQ(map.Always(), (TOK::MapObjectList{&a, &b, &c, &a}));
    EXPECT_TRUE(map.TakePendingRenderObjects().empty());

    TOK::IRenderObj* pFirst = a.GetRenderObj();
    map.Mark(a);
    GFX::CreatePendingRenderObjects(map);
    EXPECT_EQ(a.GetRenderObj(), pFirst) << "marked again, made once";
    EXPECT_EQ(map.Always().size(), 5u);
}

} // namespace
