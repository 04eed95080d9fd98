// The grass renderer's slots over frames: the order in which slots are
// taken and reused, the two kinds of release, device loss, a change of the
// slot sizes, hiding and showing, and the capacities of odd sizes.
#include <gtest/gtest.h>

#include <string>

#include "Platform/D3D9/D3D9Resources.h"
#include "tests/GFX/Terrain/GrassFixture.h"

using Platform::D3D9::ResourceKind;

namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

// Follows the pool of grass slots through a frame cycle: cells are planted, Frame opens a frame,
// Visit bakes or revisits a cell, and Maintain does the work held over between frames. SlotCells
// gives the cell held by each slot in creation order, with kFree for an empty one, so most checks
// compare the whole pool at once.
class GrassRendererTest : public GrassFixture {
protected:
    // Cells (0, 0) and (1, 0) in both slots, in frame 1.
    void BakeTwoCells()
    {
        PlantRow(0, 0, 2);
        PlantRow(1, 0, 2);
        // Both visits fall in one frame, so the slot just baked for (0, 0) is not yet stale and
        // (1, 0) has to get a slot of its own.
        Frame(1);
        Visit(0, 0);
        Visit(1, 0);
        // A failed ASSERT returns from this helper alone; the calling test would still run on.
        ASSERT_EQ(SlotCells(), (Cells{{0, 0}, {1, 0}}));
    }
};

// The steps share one renderer, so each expected pool is also the starting state of the next step.
// The order of the table matters.
TEST_F(GrassRendererTest, SlotsAreTakenFreeFirstThenFirstStaleThenNew)
{
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) PlantRow(x, y, 2);
    struct Step {
        uint32_t uFrame;
        // Read only on a step that opens a new frame; on other steps the value has no effect.
        std::pair<int32_t, int32_t> cell;
        // Frame at which the objects of slot 1 were last drawn, 0 for none.
        uint32_t uDrawnSlot1;
        Cells expected;
    };
    const Step steps[] = {
        {1, {0, 0}, 0, {{0, 0}}},
        // No free slot and none stale in this frame: the pool grows.
        {1, {1, 0}, 0, {{0, 0}, {1, 0}}},
        // The pool is full: the cell gets nothing this time.
        {1, {0, 1}, 0, {{0, 0}, {1, 0}}},
        // Both are stale now; the first in creation order is reused.
        {2, {0, 1}, 0, {{0, 1}, {1, 0}}},
        {2, {0, 0}, 0, {{0, 1}, {0, 0}}},
        // Slot 1 was drawn in frame 3, so slot 0 is the stale one.
        {3, {1, 1}, 3, {{1, 1}, {0, 0}}},
        // Both were used in frame 3.
        {3, {1, 0}, 0, {{1, 1}, {0, 0}}},
    };
    uint32_t uFrame = 0;
    for (const Step& step : steps) {
        // Starting from frame 0 makes the first step open frame 1. Steps with an unchanged frame
        // number skip Maintain and Frame, so slots filled earlier in that frame still count as in
        // use.
        if (step.uFrame != uFrame) {
            // The draw is faked by writing the frame number straight into the objects. This
            // happens before Frame(3), so slot 1 already counts as used when (1, 1) looks for a
            // slot. Slot 1 must exist by then, which the steps of frame 1 see to.
            if (step.uDrawnSlot1)
                for (GFX::GrassRenderObj* pObject : m_pRenderer->GetSlots()[1]->objects)
                    pObject->m_uLastDrawnFrame = step.uDrawnSlot1;
            m_pRenderer->Maintain();
            Frame(uFrame = step.uFrame);
        }
        Visit(step.cell.first, step.cell.second);
        EXPECT_EQ(SlotCells(), step.expected) << "frame " << step.uFrame << ", cell " << step.cell.first << ", "
                                              << step.cell.second;
    }
}

TEST_F(GrassRendererTest, NoSlotsMeansNoGrass)
{
    GFX::g_varDefaultGrassSlots.Set(0);
    GFX::g_varMaxGrassSlots.Set(0);
    MakeRenderer();
    PlantRow(0, 0, 2);
    Frame(1);
    Visit(0, 0);
    EXPECT_TRUE(m_pRenderer->GetSlots().empty());
    EXPECT_TRUE(m_pQuadTree->ObjectsAt(0, 0).empty());
}

TEST_F(GrassRendererTest, AChangedCellLetsGoAtOnceAndItsObjectsDieAtTheNextMaintain)
{
    PlantRow(0, 0, 2);
    Frame(1);
    Visit(0, 0);
    ASSERT_EQ(m_pQuadTree->ObjectsAt(0, 0).size(), 1u);

    // The change is noted on the terrain and picked up by the next Frame, which also empties the
    // list of changed cells. By then the slot is free and the quad tree no longer lists the
    // object, but the object itself waits as pending until Maintain.
    TOK::MarkGrassCellChanged(m_terrain, 0, 0);
    Frame(2);
    EXPECT_EQ(SlotCells(), Cells{kFree});
    EXPECT_TRUE(m_pQuadTree->ObjectsAt(0, 0).empty());
    EXPECT_EQ(m_pRenderer->GetPendingDeleteCount(), 1u);
    EXPECT_TRUE(m_terrain.m_vecGrassChanged.empty());
    m_pRenderer->Maintain();
    EXPECT_EQ(m_pRenderer->GetPendingDeleteCount(), 0u);

    // A release that is not deferred leaves nothing pending.
    Visit(0, 0);
    m_pRenderer->ReleaseCell(0, 0, false);
    EXPECT_EQ(SlotCells(), Cells{kFree});
    EXPECT_EQ(m_pRenderer->GetPendingDeleteCount(), 0u);
    EXPECT_TRUE(m_pQuadTree->ObjectsAt(0, 0).empty());
}

TEST_F(GrassRendererTest, DeviceLossFreesEverySlotAndItsBuffersUntilTheNextBake)
{
    BakeTwoCells();
    // Counted after the bake, so both slots' buffers are included. The checks below use
    // differences because the count covers the whole device.
    const uint32_t uVertexBuffers = Device().CountLive(ResourceKind::VertexBuffer);
    const uint32_t uIndexBuffers = Device().CountLive(ResourceKind::IndexBuffer);

    m_pRenderer->OnDeviceLost();
    EXPECT_TRUE(m_pRenderer->OnDeviceReset(2));
    EXPECT_EQ(SlotCells(), (Cells{kFree, kFree}));
    // The slots themselves survive the loss, and the reset does not bring their buffers back; a
    // bake does that for the slot it fills.
    for (const auto& pSlot : m_pRenderer->GetSlots()) EXPECT_FALSE(pSlot->bBuffersCreated);
    EXPECT_EQ(Device().CountLive(ResourceKind::VertexBuffer), uVertexBuffers - 2);
    EXPECT_EQ(Device().CountLive(ResourceKind::IndexBuffer), uIndexBuffers - 2);
    EXPECT_TRUE(m_pQuadTree->ObjectsAt(1, 0).empty());

    // Cell (1, 0) was in slot 1 before, but now takes slot 0, the first free one.
    Visit(1, 0);
    EXPECT_EQ(SlotCells(), (Cells{{1, 0}, kFree}));
    EXPECT_TRUE(m_pRenderer->GetSlots()[0]->bBuffersCreated);
    EXPECT_EQ(m_pQuadTree->ObjectsAt(1, 0).size(), 1u);
}

TEST_F(GrassRendererTest, ASizeChangeDropsAllGrassForNewSlotsAtTheNextMaintain)
{
    BakeTwoCells();
    GFX::g_varGrassVertexBufferSize.Set(2);
    // The new size takes effect here: the pool of two shrinks to a single empty slot. Its capacity
    // is 2 * 1024 / 24 = 85 whole vertices, and its buffers wait for a bake.
    m_pRenderer->Maintain();
    ASSERT_EQ(SlotCells(), Cells{kFree});
    EXPECT_FALSE(m_pRenderer->GetSlots()[0]->bBuffersCreated);
    EXPECT_EQ(m_pRenderer->GetSlots()[0]->uVertexCapacity, 2u * 1024 / 24);
    EXPECT_TRUE(m_pQuadTree->ObjectsAt(0, 0).empty());
    Visit(0, 0);
    EXPECT_EQ(VerticesOf(0, 0), 6u);
}

TEST_F(GrassRendererTest, FarCellsHideAndComeBackWithoutABake)
{
    GFX::g_varGrassFadeRangeMax.Set(10);
    PlantRow(0, 0, 2);
    Frame(1);
    Visit(0, 0, 5.0f);
    const GFX::GrassSlot* pSlot = SlotOf(0, 0);
    ASSERT_NE(pSlot, nullptr);
    ASSERT_EQ(pSlot->objects.size(), 1u);
    GFX::GrassRenderObj* pObject = pSlot->objects[0];
    struct Case {
        float fDistance;
        bool bHidden;
    };
    // The limit is inclusive: with a maximum of 10, distance 11 hides the cell and exactly 10
    // shows it.
    for (const Case& c : {Case{11.0f, true}, Case{20.0f, true}, Case{9.0f, false}, Case{10.0f, false}}) {
        Visit(0, 0, c.fDistance);
        EXPECT_EQ(pSlot->bHidden, c.bHidden) << c.fDistance;
        EXPECT_EQ(pObject->m_iVisible, c.bHidden ? 0 : 1) << c.fDistance;
        // The same object pointer and an unchanged vertex count show that hiding keeps the baked
        // data.
        EXPECT_EQ(pSlot->objects, std::vector<GFX::GrassRenderObj*>{pObject});
        EXPECT_EQ(pSlot->uVerticesUsed, 6u);
    }
    EXPECT_FLOAT_EQ(pObject->GetDistance(), 10.0f);
}

TEST_F(GrassRendererTest, SlotCapacitiesStayWithinSixteenBitIndicesAndNegativeSizesGiveNone)
{
    struct Case {
        int32_t iVertexKb, iIndexKb;
        uint32_t uVertices, uIndices;
    };
    // A vertex takes 24 bytes and an index 2, so 1 KB holds 42 vertices (1024 / 24, rounded down)
    // or 512 indices. 1536 KB gives exactly 65536 vertices, the most a 16-bit index can address;
    // larger sizes are cut to that.
    for (const Case& c : {Case{-5, -1, 0, 0}, Case{0, 0, 0, 0}, Case{1, 1, 42, 512}, Case{1536, 2, 65536, 1024},
                          Case{1537, 2, 65536, 1024}, Case{2000000, 2, 65536, 1024}}) {
        const GFX::GrassSlot slot(c.iVertexKb, c.iIndexKb);
        EXPECT_EQ(slot.uVertexCapacity, c.uVertices) << c.iVertexKb;
        EXPECT_EQ(slot.uIndexCapacity, c.uIndices) << c.iIndexKb;
        EXPECT_EQ(slot.cpuVertices.size(), c.uVertices);
    }
}

TEST_F(GrassRendererTest, ClassesThatDrawAlikeShareAnObjectAndEachObjectDrawsItsRange)
{
    BAS::RCPtr<GFX::Material> pTwin(new GFX::Material());
    BAS::RCPtr<GFX::Material> pTwoSided(new GFX::Material());
    pTwoSided->m_uFlags |= GFX::Material::kTwoSided;
    m_pRenderer->AddClassEntry(pTwin.Get(), TinyMesh());
    m_pRenderer->AddClassEntry(pTwoSided.Get(), TinyMesh());
    // A class without a material still takes its number, so the class numbers packed into the
    // tufts keep matching, but it has no mesh and adds no material.
    m_pRenderer->AddClassEntry(nullptr, TinyMesh());
    const auto& classes = m_pRenderer->GetClasses();
    ASSERT_EQ(classes.size(), 4u);
    EXPECT_EQ(m_pRenderer->GetMaterials().size(), 2u);
    EXPECT_EQ(classes[1].uMaterial, classes[0].uMaterial);
    EXPECT_NE(classes[2].uMaterial, classes[0].uMaterial);
    EXPECT_EQ(classes[3].pMesh, nullptr);

    // Both classes of the shared material land in one object.
    Plant(0, 0, Packed(10, 10, 0));
    Plant(0, 0, Packed(20, 20, 1));
    Plant(0, 0, Packed(30, 30, 2));
    Plant(0, 0, Packed(40, 40, 3));
    Frame(1);
    Visit(0, 0);
    const GFX::GrassSlot* pSlot = SlotOf(0, 0);
    ASSERT_NE(pSlot, nullptr);
    ASSERT_EQ(pSlot->objects.size(), 2u);
    EXPECT_EQ(pSlot->objects[0]->GetIndexEnd() - pSlot->objects[0]->GetFirstIndex(), 6u);
    EXPECT_EQ(pSlot->objects[1]->GetIndexEnd() - pSlot->objects[1]->GetFirstIndex(), 3u);
    EXPECT_TRUE(pSlot->objects[1]->GetOwnMaterial().HasFlag(GFX::Material::kTwoSided));

    // Each object draws its own index range from the slot's first vertex,
    // culled as its material says.
    GFX::GrassRenderObj& second = *pSlot->objects[1];
    uint32_t uVertices = 0, uStart = 0, uCount = 0, uType = 0;
    GFX::IndexBuffer* pIndices = nullptr;
    second.GetIndexData(&uVertices, &pIndices, &uStart, &uCount, &uType);
    // The vertex count runs up to the end of this object's vertices, 3 tufts * 3 = 9, while its
    // indices start at 6, behind those of the first object.
    EXPECT_EQ(uVertices, 9u);
    EXPECT_EQ(uStart, 6u);
    EXPECT_EQ(uCount, 3u);
    EXPECT_EQ(uType, uint32_t(D3DPT_TRIANGLELIST));
    EXPECT_EQ(pIndices, &pSlot->indices);
    EXPECT_NE(second.GetVertexDecl(), nullptr);
    EXPECT_NE(second.GetShaderFlags() & GFX::kContextHeightFog, 0u);
    ASSERT_GT(second.GetOwnMaterial().GetVariantCount(), 0u);
    EXPECT_TRUE(std::string(second.GetOwnMaterial().GetVariantName(0).c_str()).starts_with("GFX/Grass.fx|SINGLE_PASS"));
    for (GFX::GrassRenderObj* pObject : pSlot->objects) {
        pObject->OnBeforeDraw(nullptr);
        uint32_t uCull = 0;
        // The cull mode is device state that the next object overwrites, so it is read back right
        // after each OnBeforeDraw.
        GFX::g_pD3DDevice->GetRenderState(D3DRS_CULLMODE, &uCull);
        EXPECT_EQ(uCull, uint32_t(pObject == &second ? D3DCULL_NONE : D3DCULL_CCW));
    }
}

TEST(GrassFadeCoef, AMaximumNotAboveTheMinimumFadesNothing)
{
    struct Case {
        int32_t iMin, iMax;
        float a;
    };
    // The factor is 1 / (max² - min²): 10 to 20 gives 1 / (400 - 100) = 1 / 300. The squares
    // decide, so -20 to 10 gives 0 as well, since 100 - 400 is negative.
    for (const Case& c : {Case{0, 0, 0.0f}, Case{10, 10, 0.0f}, Case{10, 5, 0.0f}, Case{-20, 10, 0.0f},
                          Case{0, 10, 0.01f}, Case{10, 20, 1.0f / 300.0f}}) {
        const D3DXVECTOR4 coef = GFX::GrassFadeCoef(c.iMin, c.iMax, 6, 2.0f);
        EXPECT_FLOAT_EQ(coef.y, c.a) << c.iMin << " " << c.iMax;
        // With this offset, x + y * d² is 0 at the minimum distance and 1 at the maximum: for 10
        // to 20, -100 / 300 + 400 / 300 = 1.
        EXPECT_FLOAT_EQ(coef.x, -float(c.iMin) * float(c.iMin) * c.a);
        EXPECT_FLOAT_EQ(coef.z, 3.0f);
    }
}

} // namespace
