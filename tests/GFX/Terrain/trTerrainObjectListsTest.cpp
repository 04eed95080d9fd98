/*
 * Checks how the terrain quadtree files standing objects under the patch they stand on. Every
 * filed object carries a slot that packs its list index, patch x and patch y, and that slot must
 * agree with the list holding it. A long random run of moves and removals is compared after each
 * step with a plain map from object to patch. The other tests take the borders by hand: positions
 * that are no usable number, a full list, and slots left over from a tree that is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Terrain/trTerrainQuadTree.h"
#include "tests/GFX/Terrain/StandingObject.h"
#include "tests/GFX/Terrain/TerrainGrids.h"

namespace {

using GFX::TerrainQuadTree;

// The defaulted comparison lets a whole patch be compared in one assertion.
struct Patch {
    int32_t x, y;
    bool operator==(const Patch&) const = default;
};

// 257 vertices: 16 patches a side, 512 m.
class ObjectLists : public ::testing::Test {
protected:
    ObjectLists() : m_pTerrain(TerrainGrids::RandomTerrain(257, 257, 1, 0.0)), m_tree(*m_pTerrain) {}

    // Every list entry's slot names its place; every modelled object is
    // where the model has it, and nothing else is listed.
    void ExpectListsMatch(const std::map<StandingObject*, Patch>& model)
    {
        size_t uListed = 0;
        // The lists are read under the tree's own lock, held for the whole walk.
        BAS::ScopedLock lock(&m_tree.Lock());
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                const auto& list = m_tree.ObjectsAt(x, y);
                for (size_t i = 0; i < list.size(); ++i) {
                    // The third object (index 2) of patch (3, 4) must have slot 0x00020304. An
                    // object listed twice would fail here, as its one slot cannot name two places.
                    ASSERT_EQ(list[i]->GetTerrainSlot(), uint32_t(i) << 16 | uint32_t(x) << 8 | uint32_t(y));
                    // The cast holds because the tests file nothing but StandingObjects.
                    const auto it = model.find(static_cast<StandingObject*>(list[i]));
                    ASSERT_NE(it, model.end()) << "listed, not filed";
                    ASSERT_EQ(it->second, (Patch{x, y}));
                }
                uListed += list.size();
            }
        // Each entry was found in the model at its patch and none is listed twice, so equal counts
        // mean that no modelled object is missing.
        ASSERT_EQ(uListed, model.size());
    }

    // Declared before the tree on purpose: members are built in this order, and the tree is built
    // from the terrain.
    std::unique_ptr<TOK::Terrain> m_pTerrain;
    TerrainQuadTree m_tree;
};

TEST_F(ObjectLists, FollowAModelThroughRandomMovesAndRemovals)
{
    std::vector<std::unique_ptr<StandingObject>> objects(40);
    for (auto& pObject : objects) pObject = std::make_unique<StandingObject>();
    std::map<StandingObject*, Patch> model;
    std::mt19937 random(3);
    // Positions off the map on every side, and a few patches only, so lists grow long.
    std::uniform_real_distribution<float> position(-60.0f, 580.0f), crowded(100.0f, 160.0f);
    std::uniform_int_distribution<size_t> pick(0, objects.size() - 1);
    for (int32_t iStep = 0; iStep < 2000; ++iStep) {
        StandingObject& object = *objects[pick(random)];
        // Every fifth step removes an object, which may not be filed at that moment. That must be
        // harmless and leave it without a slot.
        if (iStep % 5 == 4) {
            m_tree.RemoveObject(object);
            model.erase(&object);
            EXPECT_EQ(object.GetTerrainSlot(), GFX::kNoTerrainSlot);
        } else {
            // Odd steps stay between 100 and 160 m, which is patches 3 and 4 on each axis. Four
            // lists thus take half of the moves and removals often hit the middle of a list.
            const bool bCrowded = iStep % 2;
            const float fX = bCrowded ? crowded(random) : position(random);
            const float fY = bCrowded ? crowded(random) : position(random);
            const uint32_t uBefore = object.GetTerrainSlot();
            m_tree.AddObject(object, fX, fY);
            // A patch is 32 m wide and positions off the map go to the border: -60 m gives patch 0
            // and 580 m gives 18, clamped to 15.
            const Patch patch{std::clamp(int32_t(std::trunc(fX / 32.0f)), 0, 15),
                              std::clamp(int32_t(std::trunc(fY / 32.0f)), 0, 15)};
            if (model.count(&object) && model[&object] == patch) {
                EXPECT_EQ(object.GetTerrainSlot(), uBefore) << "a move within the patch changes nothing";
            }
            model[&object] = patch;
        }
        ExpectListsMatch(model);
        // A fatal assertion in the helper only leaves the helper, so the loop is ended here.
        if (HasFatalFailure()) return;
    }
}

TEST_F(ObjectLists, PositionsThatAreNoNumberGoToTheFirstPatch)
{
    StandingObject object;
    // Converting such values straight to an integer is undefined in C++, so the tree cannot rely
    // on a plain cast. NaN goes to patch 0 and the huge y to the last patch, 15.
    m_tree.AddObject(object, std::nanf(""), 1.0e30f);
    EXPECT_EQ(object.GetTerrainSlot(), 0u << 8 | 15u);
    m_tree.AddObject(object, -1.0e30f, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(object.GetTerrainSlot(), 0u);
}

TEST_F(ObjectLists, AFullListTakesNoMore)
{
    std::vector<StandingObject> objects(GFX::kMaxObjectsPerPatch + 1);
    for (StandingObject& object : objects) m_tree.AddObject(object, 40.0f, 40.0f);
    EXPECT_EQ(m_tree.ObjectsAt(1, 1).size(), GFX::kMaxObjectsPerPatch);
    // The last object taken has index 0xFFFD, so a list holds 0xFFFE objects. The one after it is
    // refused and gets no slot.
    EXPECT_EQ(objects[GFX::kMaxObjectsPerPatch - 1].GetTerrainSlot(), 0xFFFDu << 16 | 1u << 8 | 1u);
    EXPECT_EQ(objects.back().GetTerrainSlot(), GFX::kNoTerrainSlot);
    // The object left out still files elsewhere.
    m_tree.AddObject(objects.back(), 80.0f, 40.0f);
    EXPECT_EQ(objects.back().GetTerrainSlot(), 2u << 8 | 1u);
}

TEST_F(ObjectLists, SlotsOfAnEarlierTreeCountAsNone)
{
    StandingObject object, other;
    {
        TerrainQuadTree earlier(*m_pTerrain);
        // The earlier tree ends with this block, but the object keeps the slot it was given.
        earlier.AddObject(object, 100.0f, 100.0f);
    }
    m_tree.AddObject(other, 100.0f, 100.0f);
    // Same patch, same index: still not this tree's entry.
    ASSERT_EQ(object.GetTerrainSlot(), other.GetTerrainSlot());
    // The stale slot names the very place where the other object is filed. Removing by slot alone
    // would take out the wrong object.
    m_tree.RemoveObject(object);
    EXPECT_EQ(object.GetTerrainSlot(), GFX::kNoTerrainSlot);
    ASSERT_EQ(m_tree.ObjectsAt(3, 3).size(), 1u);
    EXPECT_EQ(m_tree.ObjectsAt(3, 3)[0], &other);
    {
        TerrainQuadTree earlier(*m_pTerrain);
        earlier.AddObject(object, 100.0f, 130.0f);
    }
    m_tree.AddObject(object, 100.0f, 130.0f);
    EXPECT_EQ(m_tree.ObjectsAt(3, 4).size(), 1u) << "filed, though its slot named the patch";
    m_tree.RemoveObject(object);
    m_tree.RemoveObject(other);
}

} // namespace
