/*
 * Turns map objects into billboard quads in one shared vertex buffer and draws them, checked on
 * the recording device. Each test writes an index and adds classes and objects, then calls Init,
 * which gives the classes their slots and sizes the patch table. An update then fills the patches
 * that the map's dirty box reaches, and Render draws the filled ones. Patches and buffer are
 * static state of BillboardObjects, so the order Init, update, Render matters.
 */
#include "GFX/UI/gfxBillboardObjects.h"

#include <cstring>

#include "GFX/Scene/gfxRenderView.h"
#include "GFX/UI/gfxBillboardVertex.h"
#include "tests/GFX/UI/BillboardFixture.h"
#include "tests/TOK/LogCapture.h"

using namespace GFX;

namespace {

class BillboardObjects_ : public BillboardFixture {
protected:
    void SetUp() override { StartBillboards("recording"); }

    // The shared buffer's vertices from the first one on.
    std::vector<BillboardVertex> Vertices(uint32_t uFirst, uint32_t uCount)
    {
        // Lock counts in bytes and a vertex takes 28, so vertex 16 starts at byte 448. If the
        // buffer can't be locked, the zeroed vertices are returned and the caller's comparisons
        // fail without a crash.
        std::vector<BillboardVertex> out(uCount);
        void* p = nullptr;
        IDirect3DVertexBuffer9* pBuffer = BillboardObjects::GetVertexBuffer();
        EXPECT_NE(pBuffer, nullptr);
        if (!pBuffer || FAILED(pBuffer->Lock(uFirst * 28, uCount * 28, &p, D3DLOCK_READONLY))) return out;
        std::memcpy(out.data(), p, uCount * 28);
        pBuffer->Unlock();
        return out;
    }

    // The 2 is the table's width with the default patch size, so (1, 1) is entry 3. After Init
    // with another patch size this index would be wrong.
    const BbPatchEntry& Patch(int32_t x, int32_t y) { return BillboardObjects::GetPatches()[size_t(y) * 2 + size_t(x)]; }
};

TEST_F(BillboardObjects_, OnlyAMapWithAnIndexHasBillboardsAndTheIndexGivesTheSlots)
{
    AddClass("Tree", true, 64);
    AddClass("Rock", true, 64);
    AddClass("Bush", true, 64);
    AddClass("Wall", false, 64);
    // A value the index doesn't hold: the Wall=3 line below would replace it if classes without
    // billboards were given slots.
    EntityOf("Wall").m_iBillboardIndex = 7;
    BillboardObjects::Init(m_terrain, m_map);
    EXPECT_FALSE(BillboardObjects::IsInitialised()) << "no index";

    WriteIndex("[BillboardMap]\nTree=5\nRock=many\nWall=3\n");
    BillboardObjects::Init(m_terrain, m_map);
    ASSERT_TRUE(BillboardObjects::IsInitialised());
    EXPECT_EQ(BillboardObjects::GetPatchesX(), 2);
    EXPECT_EQ(BillboardObjects::GetPatchesY(), 2);
    EXPECT_EQ(EntityOf("Tree").m_iBillboardIndex, 5);
    EXPECT_EQ(EntityOf("Rock").m_iBillboardIndex, 0) << "not a number";
    EXPECT_EQ(EntityOf("Bush").m_iBillboardIndex, 0) << "missing";
    EXPECT_EQ(EntityOf("Wall").m_iBillboardIndex, 7) << "no billboards for its class";

    // Three patches a billboard patch: 8 terrain patches make 3 a side, the last one short.
    g_varTerrainPatchesPerBbPatch.Set(3);
    BillboardObjects::Init(m_terrain, m_map);
    EXPECT_EQ(BillboardObjects::GetPatchesX(), 3);
    // The setting takes effect at the next Init. Zero counts as one terrain patch a side, which
    // gives 8 billboard patches for the 8 terrain patches.
    g_varTerrainPatchesPerBbPatch.Set(0);
    BillboardObjects::Init(m_terrain, m_map);
    EXPECT_EQ(BillboardObjects::GetPatchesX(), 8) << "a side below one patch is one";
}

TEST_F(BillboardObjects_, AnUpdateRebuildsThePatchesTheDirtyBoxReachesWhileSwitchedOn)
{
    WriteIndex("[BillboardMap]\nTree=5\n");
    AddClass("Tree", true, 64);
    AddClass("Walker", true, 64, true);
    AddClass("Near", true, -1);
    TOK::GameObject& tree = AddObject("Tree", {1000, 1000, 40});
    AddObject("Walker", {1500, 1500, 0});
    AddObject("Near", {1600, 1600, 0});
    TOK::GameObject& grounded = AddObject("Tree", {2000, 3000});
    AddObject("Tree", {20000, 20000, 0});
    BillboardObjects::Init(m_terrain, m_map);

    // An update while switched off must not take the dirty box, or the changes it records would be
    // lost once billboards are switched on again.
    g_varObjectBillboards.Set(0);
    UpdateAll();
    EXPECT_EQ(m_map.m_uTakes, 0u) << "switched off, the box stays in the map";
    g_varObjectBillboards.Set(1);

    // None of the objects stands inside this box. It only selects patches, and patch (0, 0), 12800
    // units a side, is rebuilt whole with the trees at 1000 and 2000.
    m_map.m_dirty = BAS::Box(BAS::Point(0, 0), BAS::Point(100, 100));
    BillboardObjects::Update();
    EXPECT_EQ(m_map.m_uRequired, TOK::efHasBillboard | TOK::efVisible);
    EXPECT_EQ(Patch(0, 0).uQuads, 2u) << "the animated and the negative fade are left out";
    EXPECT_EQ(Patch(1, 1).uQuads, 0u) << "outside the box";
    EXPECT_EQ(BillboardObjects::GetVertexCapacity(), 10240u);

    // The buffer holds the quads in filing order, from the patch's origin.
    std::vector<BillboardVertex> v = Vertices(Patch(0, 0).uFirstVertex, 8);
    // The same packing function makes the expected quad, so this checks the values handed to it:
    // slot 5 from the index, the class's fade of 64 and the object's own position, axis and
    // colour.
    BillboardVertex expected[4];
    MakeBillboardQuad({tree.m_ptPos, 0, tree.GetAxis(), 100, {0, 0, 100}, 100, 5, 64, tree.GetColor()}, {0, 0, 0},
                      expected);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::memcmp(&v[i], &expected[i], sizeof expected[i]), 0) << i;
    // A point on the ground stands on the terrain's surface (height 0 here).
    EXPECT_EQ(v[4].position[0], grounded.m_ptPos.x);
    // Vertex 4 opens the second quad. Its height is the ground's 0 plus the 100 of the sphere's
    // centre.
    EXPECT_EQ(v[4].position[2], 100);

    // A box reaching past the map rebuilds only the patches of the table.
    m_map.m_dirty = BAS::Box(BAS::Point(-50000, -50000), BAS::Point(90000, 90000));
    BillboardObjects::Update();
    EXPECT_EQ(Patch(0, 0).uQuads, 2u);
    EXPECT_EQ(Patch(1, 1).uQuads, 1u);
    EXPECT_EQ(Patch(1, 1).uFirstVertex, 16u) << "after the range of the first patch's four objects";
}

TEST_F(BillboardObjects_, TheBufferGrowsByAtLeastItsStepAndKeepsWhatItHeld)
{
    WriteIndex("[BillboardMap]\n");
    AddClass("Tree", true, 64);
    AddObject("Tree", {20000, 20000, 7});
    BillboardObjects::Init(m_terrain, m_map);
    UpdateAll();
    ASSERT_EQ(Patch(1, 1).uQuads, 1u);
    // Taken by value, because growing replaces the buffer this vertex is read from.
    const BillboardVertex before = Vertices(Patch(1, 1).uFirstVertex, 1)[0];
    for (int32_t i = 0; i < 3000; ++i) AddObject("Tree", {100 + i, 100, 0});
    // The box stays within patch (0, 0), so patch (1, 1) isn't rebuilt and its vertex can only
    // survive by being copied.
    m_map.m_dirty = BAS::Box(BAS::Point(0, 0), BAS::Point(100, 200));
    BillboardObjects::Update();
    EXPECT_EQ(Patch(0, 0).uQuads, 3000u);
    // 3000 quads need 12000 vertices, more than the usual step of 10240, so the buffer grows by
    // the full need.
    EXPECT_EQ(BillboardObjects::GetVertexCapacity(), 10240u + 12000u);
    const BillboardVertex after = Vertices(Patch(1, 1).uFirstVertex, 1)[0];
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "copied into the new buffer";
}

TEST_F(BillboardObjects_, APatchTakesAtMostTheQuadsSixteenBitIndicesReachAndSaysSoOnce)
{
    LogCapture log;
    WriteIndex("[BillboardMap]\n");
    AddClass("Tree", true, 64);
    // Sixteen bits index 65536 vertices, which at four a quad makes 16384 quads. The five objects
    // beyond that are dropped.
    for (uint32_t i = 0; i < kMaxBillboardQuads + 5; ++i) AddObject("Tree", {100, 100, 0});
    BillboardObjects::Init(m_terrain, m_map);
    UpdateAll();
    EXPECT_EQ(Patch(0, 0).uQuads, kMaxBillboardQuads);
    UpdateAll();
    EXPECT_EQ(log.Take("only the first 16384 are drawn").size(), 1u);
}

TEST_F(BillboardObjects_, EachBillboardPatchIsDrawnOnceAFrameForTheVisibleTerrain)
{
    WriteIndex("[BillboardMap]\n");
    AddClass("Tree", true, 64);
    AddObject("Tree", {1000, 1000, 0});
    AddObject("Tree", {1200, 1000, 0});
    AddObject("Tree", {20000, 20000, 0});
    BillboardObjects::Init(m_terrain, m_map);
    UpdateAll();

    struct IndexedDraw {
        uint32_t uElements;
        float afOffset[4];
    };
    std::vector<IndexedDraw> draws;
    m_pD3D->Config().drawObserver = [&](const Platform::D3D9::DrawState&, const Platform::D3D9::DrawCall& call) {
        IndexedDraw draw{call.uElements, {}};
        // The offset has to be read during the draw, since the next patch sets the same parameter
        // again.
        ID3DXEffect* pEffect = Cache().GetShader("GFX/bbobject.fx")->GetEffect();
        pEffect->GetFloatArray(pEffect->GetParameterByName(nullptr, "PatchOffset"), draw.afOffset, 4);
        if (call.bIndexed) draws.push_back(draw);
    };
    RenderView view;
    // With four terrain patches to a side, nodes (0, 0) and (1, 0) share billboard patch (0, 0),
    // while (4, 4) falls in (1, 1).
    view.visiblePatches = {{0, 0}, {1, 0}, {4, 4}, {2, 2}, {100, 100}};
    view.visiblePatches[2].iSize = 4;
    for (size_t i : {0u, 1u, 2u, 4u}) view.visiblePatches[i].uFlags = kPatchDrawn;

    BillboardObjects::Render(view);
    ASSERT_EQ(draws.size(), 2u) << "patch (0, 0) once for two nodes; the undrawn node and the one off the map none";
    // Six indices a quad: two trees make 12, the single one 6.
    EXPECT_EQ(draws[0].uElements, 12u);
    EXPECT_EQ(draws[0].afOffset[0], 0.0f);
    EXPECT_EQ(draws[1].uElements, 6u);
    EXPECT_EQ(draws[1].afOffset[0], 12800.0f);
    EXPECT_EQ(draws[1].afOffset[1], 12800.0f);

    draws.clear();
    g_varObjectBillboards.Set(0);
    BillboardObjects::Render(view);
    EXPECT_TRUE(draws.empty()) << "switched off";
}

} // namespace
