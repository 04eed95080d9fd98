// Decals as inner objects of game objects: made with their entity state's
// material and built where the object lies once it is placed, and dropped
// by a height edit near them so that the next render update builds them on
// the new ground.
#include <algorithm>
#include <vector>

#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Terrain/trDecalBuffers.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trTerrainDecal.h"
#include "GFX/Terrain/trTerrainDecals.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geTerrain.h"
#include "tests/GFX/GameObjectRenderFixture.h"
#include "tests/TOK/StillMap.h"

namespace {

// Hands every object it holds within the box to the enumerator.
class BoxMap final : public StillMap {
public:
    // Stands in for the map's own search. The test on x and y includes the borders and ignores z,
    // so a box of no height still finds objects.
    void EnumBox(const BAS::Box& box, TOK::IMapEnum& e) override
    {
        // The box is noted even when it holds no object, which lets a test check both that a
        // search took place and how far it reached.
        m_boxes.push_back(box);
        for (TOK::GameObject* p : m_objects)
            if (p->m_ptPos.x >= box.min.x && p->m_ptPos.x <= box.max.x && p->m_ptPos.y >= box.min.y &&
                p->m_ptPos.y <= box.max.y && (e.GetRequiredFlags() & ~8u) == 0 && e.OnObject(*p) == TOK::kEnumStop)
                return;
    }
    // The same bit that EnumBox lets an enumerator require; one that requires any other flag is
    // handed nothing.
    uint32_t GetEnumFlags(TOK::GameObject&) override { return 8; }

    std::vector<TOK::GameObject*> m_objects;
    std::vector<BAS::Box> m_boxes;
};

// Sets up the map data, terrain and hooks through which a game object gets a decal as its inner
// render object.
class TerrainDecalsTest : public GameObjectRenderTest {
protected:
    void SetUp() override
    {
        GameObjectRenderTest::SetUp();
        m_terrain.Resize(41, 41);
        m_data.pTerrain = &m_terrain;
        m_data.pMainMap = &m_map;
        // The shared frame state points into this fixture, so TearDown has to clear the pointer
        // again.
        GFX::GetFrameSubsystems().pMapData = &m_data;
        GFX::InstallTerrainDecalHooks();
    }

    void TearDown() override
    {
        // The objects and the decals they hold go while the hooks and the map data are still in
        // place.
        m_objects.clear();
        GFX::UninstallTerrainDecalHooks();
        GFX::GetFrameSubsystems().pMapData = nullptr;
        m_data.pTerrain = nullptr;
        m_data.pMainMap = nullptr;
        GameObjectRenderTest::TearDown();
    }

    // A 2 x 2 tile road at the point, held by the map.
    TOK::GameObject& NewRoad(BAS::Point pt)
    {
        // One entity serves all roads of a test. Its state's decal flag is what sets it apart from
        // an ordinary mesh such as the house.
        if (!m_pRoad) {
            m_pRoad = &NewEntity("Road", {{"idle", {{"tri.smsh"}}}});
            m_pRoad->m_pStates[0].m_bTerrainDecal = true;
            m_pRoad->m_pStates[0].m_nWidth = 400;
            m_pRoad->m_pStates[0].m_nHeight = 400;
        }
        TOK::GameObject& object = NewObject(*m_pRoad, pt);
        m_map.m_objects.push_back(&object);
        return object;
    }

    // The object's decal after a render update, null without one.
    GFX::TerrainDecalRenderObj* DrawDecal(TOK::GameObject& object)
    {
        // An object whose render object was dropped gets a new one here, so a second call after an
        // edit shows the rebuilt decal.
        if (!object.GetRenderObj()) Draw(object);
        auto* pHolder = GFX::GetGameRenderObj(&object);
        // The inner object is read only after this update, as the decal is built during it.
        pHolder->Update();
        auto* pInner = pHolder->GetInner();
        // The inner object may be an ordinary mesh, so its type id is checked before the cast.
        return pInner && pInner->GetTypeId() == GFX::kTerrainDecalRenderObjId
                   ? static_cast<GFX::TerrainDecalRenderObj*>(pInner)
                   : nullptr;
    }

    TOK::Terrain m_terrain;
    BoxMap m_map;
    GFX::MapRenderData m_data;
    TOK::Entity* m_pRoad = nullptr;
};

TEST_F(TerrainDecalsTest, ADecalStateGetsADecalWithItsMaterialBuiltWhereTheObjectLies)
{
    TOK::GameObject& road = NewRoad({2000, 3000, 0});
    GFX::TerrainDecalRenderObj* pDecal = DrawDecal(road);
    ASSERT_NE(pDecal, nullptr);
    EXPECT_NE(pDecal->GetMaterial(), nullptr) << "the first material of the state's first mesh";
    EXPECT_EQ(pDecal->GetVertices().size(), 25u);
    // The object lies at tile (10, 15), 2000 / 200 and 3000 / 200. The origin is three tiles
    // before that on both axes.
    EXPECT_EQ(pDecal->GetOriginX(), 7);
    EXPECT_EQ(pDecal->GetOriginY(), 12);
}

TEST_F(TerrainDecalsTest, AHeightEditDropsTheDecalsNearItAndTheyFollowTheNewGround)
{
    TOK::GameObject& near = NewRoad({2000, 2000, 0});
    // At x = 3900 this road lies exactly on the border of the widened box, 2900 + 1000. The house
    // below lies well inside it but is no decal.
    TOK::GameObject& edge = NewRoad({3900, 2000, 0});
    TOK::GameObject& far = NewRoad({6000, 6000, 0});
    TOK::GameObject& house = NewObject(NewEntity("House", {{"idle", {{"tri.smsh"}}}}), {2000, 2100, 0});
    m_map.m_objects.push_back(&house);
    for (TOK::GameObject* p : {&near, &edge, &far}) ASSERT_NE(DrawDecal(*p), nullptr);
    Draw(house);

    GFX::UpdateTerrainDecals(m_data, {{0, 0, 0}, {0, 0, 0}});
    EXPECT_TRUE(m_map.m_boxes.empty()) << "an empty box looks for nothing";

    std::fill(m_terrain.m_pVisibleHeight.begin(), m_terrain.m_pVisibleHeight.end(), uint16_t(1200));
    const BAS::Box edit{{1800, 1800, 0}, {2900, 2200, 0}};
    GFX::UpdateTerrainDecals(m_data, edit);
    ASSERT_EQ(m_map.m_boxes.size(), 1u);
    // The edit is widened by 1000 units on x and y, so 1800 becomes 800 and 2900 becomes 3900. Its
    // z stays as it was.
    EXPECT_EQ(m_map.m_boxes[0].min, BAS::Point(800, 800, 0));
    EXPECT_EQ(m_map.m_boxes[0].max, BAS::Point(3900, 3200, 0));
    EXPECT_EQ(near.GetRenderObj(), nullptr);
    EXPECT_EQ(edge.GetRenderObj(), nullptr) << "1000 units around the edit";
    EXPECT_NE(far.GetRenderObj(), nullptr);
    EXPECT_NE(house.GetRenderObj(), nullptr) << "not a decal";

    GFX::TerrainDecalRenderObj* pDecal = DrawDecal(near);
    ASSERT_NE(pDecal, nullptr);
    // Without vertices the loop below would pass without checking anything. The raw height 1200
    // plus 3 is 0x04B3; the mask leaves out alpha and blue.
    ASSERT_FALSE(pDecal->GetVertices().empty());
    // 1203: the low byte in red, the high one in green.
    for (const GFX::DecalVertex& v : pDecal->GetVertices()) EXPECT_EQ(v.uHeight & 0x00FFFF00u, 0xB30400u);
}

} // namespace
