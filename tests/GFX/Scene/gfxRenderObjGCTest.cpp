// The deferred deletion: how much of each list one step sweeps, which
// render objects it reclaims, and that nothing is left pointing at one.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GFX/Scene/gfxRenderObjGC.h"
#include "tests/GFX/CountedRenderObj.h"
#include "tests/GFX/TrailObjects.h"

namespace {

// Checks a collector that keeps render objects in two lists: live ones still held by a game
// object, and detached ones handed over to it. Tests fill the lists through TrackLive and
// AddDetached, run Collect with a chosen frame number or CollectAll, then compare the destroyed
// count with the list sizes and with how many game objects still hold a render object. Both
// helpers pass the same counter, m_iDestroyed, to the render objects they make.
class RenderObjGC : public testing::Test {
protected:
    ~RenderObjGC() override
    {
        // These hooks are static, so without the reset a lambda set by one test would still act in
        // the next.
        GFX::RenderObjGC::SetParticlesFinishedTest(nullptr);
        GFX::RenderObjGC::SetTerrainRemoval(nullptr);
    }

    // Objects holding a tracked render object each, last drawn in that frame.
    void TrackLive(size_t uCount, uint32_t uLastDrawn)
    {
        for (size_t i = 0; i < uCount; ++i) {
            auto& object = *m_objects.emplace_back(std::make_unique<TOK::GameObject>(new FakeClassInstance(m_info, {}, {}), false));
            auto* pRenderObj = new CountedRenderObj(&m_iDestroyed);
            pRenderObj->m_uLastDrawnFrame = uLastDrawn;
            object.SetRenderObj(pRenderObj);
            m_gc.Track(object, *pRenderObj);
        }
    }

    CountedRenderObj& AddDetached(uint32_t uLastDrawn, uint32_t uTypeId = GFX::kStaticMeshRenderObjId)
    {
        auto pRenderObj = std::make_unique<CountedRenderObj>(&m_iDestroyed, uTypeId);
        pRenderObj->m_uLastDrawnFrame = uLastDrawn;
        // The reference is taken before the move gives up ownership, and it is valid until the
        // collector destroys the object.
        CountedRenderObj& added = *pRenderObj;
        m_gc.Add(std::move(pRenderObj));
        return added;
    }

    size_t HoldingRenderObj() const
    {
        size_t n = 0;
        for (const auto& pObject : m_objects) n += pObject->GetRenderObj() != nullptr;
        return n;
    }

    TOK::StaticClassInfo m_info;
    // The render objects keep its address, so it is declared ahead of m_objects and m_gc and
    // outlives both.
    int m_iDestroyed = 0;
    // Destroyed after the collector, as a realm outlives its renderer's lists.
    std::vector<std::unique_ptr<TOK::GameObject>> m_objects;
    GFX::RenderObjGC m_gc;
};

TEST_F(RenderObjGC, OneStepSweepsAShortListWholeAndALongOneInSixtyFourths)
{
    // Below 64 entries one step takes the whole list; from 64 on it takes a sixty-fourth, rounded
    // down, so 700 / 64 gives 10.
    struct Case {
        size_t uCount;
        int iReclaimedByOneStep;
    } const cases[] = {{1, 1}, {10, 10}, {63, 63}, {64, 1}, {640, 10}, {700, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uCount);
        // Last drawn in frame 1 and swept at frame 1000, every entry is stale, so the destroyed
        // count equals the length of the sweep.
        TrackLive(c.uCount, 1);
        m_iDestroyed = 0;
        m_gc.Collect(1000);
        EXPECT_EQ(m_iDestroyed, c.iReclaimedByOneStep);
        EXPECT_EQ(m_gc.GetLiveCount(), c.uCount - size_t(c.iReclaimedByOneStep));
        EXPECT_EQ(HoldingRenderObj(), m_gc.GetLiveCount());
        // Flushes the remainder so the next case starts from empty lists; this raises
        // m_iDestroyed, hence the reset before each measured step.
        m_gc.CollectAll();
        m_objects.clear();
    }
}

TEST_F(RenderObjGC, ReclaimsWhatWasNotDrawnForMoreThanTwoHundredFrames)
{
    // The limit is strict: 300 - 100 = 200 stays, 301 - 100 = 201 goes. With 5000 at frame 10 an
    // unsigned difference would wrap to a huge age, yet the object must stay.
    struct Case {
        uint32_t uLastDrawn, uFrame;
        bool bReclaimed;
    } const cases[] = {{100, 300, false}, {100, 301, true}, {0, 200, false}, {0, 201, true}, {5000, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uLastDrawn << " at " << c.uFrame);
        TrackLive(1, c.uLastDrawn);
        AddDetached(c.uLastDrawn);
        m_iDestroyed = 0;
        m_gc.Collect(c.uFrame);
        // A detached object never drawn waits for the full flush.
        const bool bDetachedGoes = c.bReclaimed && c.uLastDrawn != 0;
        EXPECT_EQ(m_gc.GetLiveCount(), c.bReclaimed ? 0u : 1u);
        EXPECT_EQ(m_gc.GetDetachedCount(), bDetachedGoes ? 0u : 1u);
        EXPECT_EQ(m_iDestroyed, int(c.bReclaimed) + int(bDetachedGoes));
        EXPECT_EQ(HoldingRenderObj(), m_gc.GetLiveCount());
        m_gc.CollectAll();
        m_objects.clear();
    }
}

TEST_F(RenderObjGC, AFinishedParticleSystemGoesAtOnceAnActiveOneOnlyWhenStale)
{
    // Zero opacity stands in for a finished particle system.
    GFX::RenderObjGC::SetParticlesFinishedTest([](GFX::IRenderObj& r) { return r.GetOpacity() == 0.0f; });
    CountedRenderObj& finished = AddDetached(1000, GFX::kParRenderObjId);
    finished.SetOpacity(0.0f);
    AddDetached(1000, GFX::kParRenderObjId);
    // Finished but never drawn: it still goes in the first step, unlike other detached objects
    // whose last drawn frame is 0.
    AddDetached(0, GFX::kParRenderObjId).SetOpacity(0.0f);
    m_gc.Collect(1000);
    EXPECT_EQ(m_iDestroyed, 2);
    EXPECT_EQ(m_gc.GetDetachedCount(), 1u);
    // The active system is now 1201 - 1000 = 201 frames old, one past the limit.
    m_gc.Collect(1201);
    EXPECT_EQ(m_iDestroyed, 3);
}

TEST_F(RenderObjGC, TheLastEntryMovesIntoAHoleWithItsSlot)
{
    TrackLive(3, 900);
    // Only the first entry becomes stale at frame 1000 (age 999); the other two are 100 frames
    // old.
    static_cast<GFX::IRenderObj*>(m_objects[0]->GetRenderObj())->m_uLastDrawnFrame = 1;
    auto& last = static_cast<CountedRenderObj&>(*m_objects[2]->GetRenderObj());
    m_gc.Collect(1000);
    EXPECT_EQ(m_iDestroyed, 1);
    EXPECT_EQ(m_objects[0]->GetRenderObj(), nullptr);
    EXPECT_EQ(last.m_iCollectorIndex, 0);
    // Works through the updated slot 0; with the old index 2 it would point past the two entries
    // left.
    m_gc.Untrack(last);
    EXPECT_EQ(m_gc.GetLiveCount(), 1u);
    EXPECT_EQ(last.m_iCollectorIndex, GFX::kNotCollected);
}

TEST_F(RenderObjGC, TrackAddAndUntrackKeepEveryObjectInOneListOnce)
{
    TrackLive(2, 1);
    auto& first = static_cast<GFX::IRenderObj&>(*m_objects[0]->GetRenderObj());
    m_gc.Track(*m_objects[0], first);
    EXPECT_EQ(m_gc.GetLiveCount(), 2u);
    CountedRenderObj& detached = AddDetached(5);
    CountedRenderObj* pSame = &detached;
    // A second owner of the same pointer, so the refusal must also not delete the object, which
    // the list still holds.
    m_gc.Add(std::unique_ptr<GFX::IRenderObj>(pSame));
    EXPECT_EQ(m_gc.GetDetachedCount(), 1u) << "a second Add is refused";
    m_gc.Untrack(detached);
    EXPECT_EQ(m_gc.GetDetachedCount(), 1u) << "Untrack is for the live list";
    m_gc.Untrack(*m_objects[1]);
    EXPECT_EQ(m_gc.GetLiveCount(), 1u);
    EXPECT_NE(m_objects[1]->GetRenderObj(), nullptr) << "forgetting destroys nothing";
    // A live one handed over as detached leaves the live list.
    m_gc.Add(std::unique_ptr<GFX::IRenderObj>(&first));
    // The collector owns the render object now, so the game object must drop its pointer or both
    // would lay claim to it.
    m_objects[0]->m_pRenderObj = nullptr;
    EXPECT_EQ(m_gc.GetLiveCount(), 0u);
    EXPECT_EQ(m_gc.GetDetachedCount(), 2u);
}

TEST_F(RenderObjGC, CollectAllEmptiesBothListsAndTakesDetachedObjectsOffTheTerrain)
{
    // Static so that the lambda can count without a capture, and zeroed because it outlives a
    // single run.
    static int s_iRemovedFromTerrain;
    s_iRemovedFromTerrain = 0;
    GFX::RenderObjGC::SetTerrainRemoval([](GFX::IRenderObj&) { ++s_iRemovedFromTerrain; });
    TrackLive(70, 5000);
    AddDetached(0);
    AddDetached(5000);
    m_gc.CollectAll();
    // 70 live and 2 detached; the terrain hook runs for the 2 detached ones alone.
    EXPECT_EQ(m_iDestroyed, 72);
    EXPECT_EQ(s_iRemovedFromTerrain, 2);
    EXPECT_EQ(HoldingRenderObj(), 0u);
    EXPECT_EQ(m_gc.GetLiveCount() + m_gc.GetDetachedCount(), 0u);
}

} // namespace
