// Terrain decals on the recording device: the first draw's repack, a later
// decal written into its own range, a full buffer grown by the next draw, a
// device loss, what is submitted and drawn, and the answers of the render
// object. The shared state is process-wide; each test starts it afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "GFX/Render/reMaterial.h"
#include "GFX/Terrain/trDecalBuffers.h"
#include "GFX/Terrain/trTerrainDecal.h"
#include "TOK/World/geTerrain.h"
#include "tests/GFX/RenderQueueFixture.h"

namespace {

using GFX::DecalVertex;
using GFX::TerrainDecalRenderObj;

// Each test works on a 41 x 41 vertex map of flat ground with one material shared by all its
// decals. The decals themselves join a process-wide list and share one pair of buffers.
class Decals : public RenderQueueFixture {
protected:
    void SetUp() override
    {
        RenderQueueFixture::SetUp();
        // An earlier test may have left buffers, ranges or rebuild flags behind, so the shared
        // state is dropped before the first decal is built.
        GFX::ShutdownDecals();
        GFX::ResetMaterialVariantTable();
        m_pMaterial = BAS::RCPtr<GFX::Material>(new GFX::Material);
        m_pMaterial->SetShaders("Q.fx");
        m_terrain.Resize(41, 41);
        // Both height grids get the same raw 500, which is 5 m at a hundredth of a metre a step.
        std::fill(m_terrain.m_pVisibleHeight.begin(), m_terrain.m_pVisibleHeight.end(), uint16_t(500));
        std::fill(m_terrain.m_pHeight.begin(), m_terrain.m_pHeight.end(), uint16_t(500));
    }

    void TearDown() override
    {
        // The decals go first: destroying one unlinks it from the shared list and frees its
        // ranges, which has to happen while that state still stands. The fixture's device goes
        // last.
        m_decals.clear();
        GFX::ShutdownDecals();
        // The variables outlive the test. One test sets both sizes to 0 and another hides decals,
        // so the values that the other tests count on are put back here.
        GFX::g_varDecalsNumVertices.Set(10240);
        GFX::g_varDecalsNumIndices.Set(20480);
        GFX::g_varHideDecals.Set(0);
        m_pMaterial = nullptr;
        GFX::ResetMaterialVariantTable();
        RenderQueueFixture::TearDown();
    }

    // A square decal of the side in tiles centred on the vertex.
    TerrainDecalRenderObj& NewDecal(int32_t iTiles, int32_t x, int32_t y)
    {
        // Each decal sits behind its own pointer because the shared list links decals by address.
        // The references handed out also stay valid when the vector grows.
        TerrainDecalRenderObj& decal = *m_decals.emplace_back(std::make_unique<TerrainDecalRenderObj>());
        decal.SetMaterial(m_pMaterial);
        Place(decal, iTiles, x, y);
        return decal;
    }

    void Place(TerrainDecalRenderObj& decal, int32_t iTiles, int32_t x, int32_t y)
    {
        // Tiles and vertices become world units at 200 each: (2, 10, 10) is a square of 400 units
        // centred on (2000, 2000). The map's vertices run from 0 to 40, so a centre at -10 is well
        // off it.
        decal.BuildGeometry(m_terrain, iTiles * 200, iTiles * 200, x * 200, y * 200, 0, 0, 100);
    }

    // What the draw asks of the decal, which repacks first.
    static void AskForGeometry(TerrainDecalRenderObj& decal)
    {
        uint32_t uVertices, uStart, uCount, uType, uFirst;
        GFX::IndexBuffer* pIndices;
        GFX::VertexBuffer* pVertices;
        // The values returned are dropped; the calls matter for the repack they set off.
        decal.GetOp(0)->GetIndexData(&uVertices, &pIndices, &uStart, &uCount, &uType);
        decal.GetOp(0)->GetVertexData(&pVertices, &uFirst);
    }

    // The decal's ranges of the shared buffers hold its copies.
    static void ExpectUploaded(const TerrainDecalRenderObj& decal)
    {
        GFX::DecalBuffers& s = GFX::GetDecalBuffers();
        // The starts are cast to unsigned below, so a decal without a range must stop the check
        // here and not be used as an offset.
        ASSERT_NE(decal.m_iVertexStart, GFX::kNoDecalRange);
        ASSERT_NE(decal.m_iIndexStart, GFX::kNoDecalRange);
        const std::vector<DecalVertex>& vertices = decal.GetVertices();
        const std::vector<uint16_t>& indices = decal.GetIndices();
        // The two locks order their arguments differently: start and count come first for
        // vertices, but after the leading zero for indices.
        const void* pV = s.pVertices->Lock(uint32_t(decal.m_iVertexStart), uint32_t(vertices.size()), 0);
        ASSERT_NE(pV, nullptr);
        EXPECT_EQ(std::memcmp(pV, vertices.data(), vertices.size() * sizeof(DecalVertex)), 0);
        s.pVertices->Unlock();
        const void* pI = s.pIndices->Lock(0, uint32_t(decal.m_iIndexStart), uint32_t(indices.size()));
        ASSERT_NE(pI, nullptr);
        EXPECT_EQ(std::memcmp(pI, indices.data(), indices.size() * sizeof(uint16_t)), 0);
        s.pIndices->Unlock();
    }

    TOK::Terrain m_terrain;
    BAS::RCPtr<GFX::Material> m_pMaterial;
    std::vector<std::unique_ptr<TerrainDecalRenderObj>> m_decals;
};

// With no buffer to write to, a build only keeps its own copies. The first request for geometry
// then creates the buffers and places every decal on the list, whichever decal asked.
TEST_F(Decals, TheFirstDecalsWaitForTheRepackOfTheFirstDraw)
{
    TerrainDecalRenderObj& a = NewDecal(2, 10, 10);
    TerrainDecalRenderObj& b = NewDecal(4, 20, 20);
    GFX::DecalBuffers& s = GFX::GetDecalBuffers();
    // Building gave neither decal a range, and the buffers do not exist yet.
    EXPECT_EQ(a.m_iVertexStart, GFX::kNoDecalRange);
    EXPECT_EQ(b.m_iIndexStart, GFX::kNoDecalRange);
    EXPECT_EQ(s.pVertices, nullptr);

    AskForGeometry(a);
    EXPECT_FALSE(s.bRebuildVertices);
    EXPECT_FALSE(s.bRebuildIndices);
    EXPECT_EQ(s.vertexRanges.GetTotalSize(), 10240u) << "at least gfx.DecalsNumVertices";
    EXPECT_EQ(s.indexRanges.GetTotalSize(), 20480u);
    EXPECT_EQ(b.m_iVertexStart, 0) << "the newest decal heads the list";
    // The ranges are packed without gaps in list order, so a starts exactly where b's vertices and
    // indices end.
    EXPECT_EQ(a.m_iVertexStart, int32_t(b.GetVertices().size()));
    EXPECT_EQ(a.m_iIndexStart, int32_t(b.GetIndices().size()));
    ExpectUploaded(a);
    ExpectUploaded(b);
}

TEST_F(Decals, ALaterBuildWritesOnlyItsOwnRange)
{
    TerrainDecalRenderObj& a = NewDecal(2, 10, 10);
    AskForGeometry(a);
    // The buffers exist by now, so this build takes a range and uploads at once. No draw is needed
    // before the contents are checked.
    TerrainDecalRenderObj& b = NewDecal(4, 20, 20);
    EXPECT_EQ(b.m_iVertexStart, int32_t(a.GetVertices().size())) << "first fit after the one in use";
    ExpectUploaded(a);
    ExpectUploaded(b);

    // Moved and grown: the old range goes back, a new one holds the new copy.
    Place(a, 6, 15, 30);
    // Two ranges for two decals: had the move kept a's old range, there would be three.
    EXPECT_EQ(GFX::GetDecalBuffers().vertexRanges.GetUsedCount(), 2u);
    EXPECT_FALSE(GFX::GetDecalBuffers().bRebuildVertices);
    ExpectUploaded(a);
    ExpectUploaded(b);
}

TEST_F(Decals, AFullBufferIsGrownByTheNextDraw)
{
    // With both minimum sizes at 0, the buffers get what the listed decals need plus the fixed
    // headroom, so a large decal can overflow them.
    GFX::g_varDecalsNumVertices.Set(0);
    GFX::g_varDecalsNumIndices.Set(0);
    TerrainDecalRenderObj& a = NewDecal(2, 10, 10);
    AskForGeometry(a);
    GFX::DecalBuffers& s = GFX::GetDecalBuffers();
    EXPECT_EQ(s.vertexRanges.GetTotalSize(), a.GetVertices().size() + GFX::kDecalVertexHeadroom);
    EXPECT_EQ(s.indexRanges.GetTotalSize(), a.GetIndices().size() + GFX::kDecalIndexHeadroom);

    TerrainDecalRenderObj& big = NewDecal(30, 20, 20);
    // The case rests on this: only a decal larger than the headroom is sure not to fit beside a.
    ASSERT_GT(big.GetVertices().size(), GFX::kDecalVertexHeadroom);
    // A failed fit moves nothing right away. It flags both buffers for a rebuild and leaves the
    // new decal without a range until the next draw.
    EXPECT_TRUE(s.bRebuildVertices);
    EXPECT_TRUE(s.bRebuildIndices);
    EXPECT_EQ(big.m_iVertexStart, GFX::kNoDecalRange);

    // Asking for a is enough to bring in the large decal. The headroom is added afresh on top of
    // both decals' sizes.
    AskForGeometry(a);
    EXPECT_EQ(s.vertexRanges.GetTotalSize(),
              a.GetVertices().size() + big.GetVertices().size() + GFX::kDecalVertexHeadroom);
    ExpectUploaded(a);
    ExpectUploaded(big);
}

TEST_F(Decals, ADeviceLossReleasesTheBuffersAndTheNextDrawRepacks)
{
    TerrainDecalRenderObj& a = NewDecal(2, 10, 10);
    TerrainDecalRenderObj& b = NewDecal(3, 5, 30);
    AskForGeometry(a);
    // The fixture has a scene open, as the D3D_OK shows. It is closed before the device is lost
    // and opened again after the reset.
    ASSERT_EQ(GFX::g_pD3DDevice->EndScene(), D3D_OK);
    Device().LoseDevice();
    ASSERT_TRUE(m_pRenderDevice->Reset());
    ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
    GFX::DecalBuffers& s = GFX::GetDecalBuffers();
    EXPECT_EQ(s.pVertices, nullptr);
    EXPECT_EQ(s.pIndices, nullptr);
    EXPECT_TRUE(s.bRebuildVertices && s.bRebuildIndices);
    for (const TerrainDecalRenderObj* p : {&a, &b}) {
        EXPECT_EQ(p->m_iVertexStart, GFX::kNoDecalRange);
        EXPECT_EQ(p->m_iIndexStart, GFX::kNoDecalRange);
        // These copies in main memory are the only source for refilling the buffers, since the
        // device's contents are gone.
        EXPECT_FALSE(p->GetVertices().empty()) << "the copies stay";
    }

    // Only b is asked, yet a must be back in the buffers too: the repack serves the whole list.
    AskForGeometry(b);
    ExpectUploaded(a);
    ExpectUploaded(b);
}

// Each case but the first takes away one condition, so an empty queue can be put down to that
// condition alone.
TEST_F(Decals, OnlyADecalWithGeometryAndMaterialIsSubmittedWhileDecalsShow)
{
    const struct {
        const char* szWhat;
        bool bHidden, bMaterial, bOnMap;
        uint32_t uQueued;
    } cases[] = {
        {"shown", false, true, true, 1},
        {"hidden", true, true, true, 0},
        {"no material", false, false, true, 0},
        {"off the map", false, true, false, 0},
    };
    for (const auto& c : cases) {
        GFX::g_varHideDecals.Set(c.bHidden ? 1 : 0);
        TerrainDecalRenderObj& decal = NewDecal(2, c.bOnMap ? 10 : -10, 10);
        // The material is removed after the build, so the decal still has its geometry and only
        // the missing material can keep it out of the queue.
        if (!c.bMaterial) decal.SetMaterial(nullptr);
        // Decals of earlier cases stay alive, but only this one is submitted. Clearing the queue
        // makes the count this case's own.
        m_queue.Clear();
        m_queue.SetShaderSlot(GFX::kSlotMain);
        decal.Submit(&m_queue);
        EXPECT_EQ(m_queue.GetOpCount(), c.uQueued) << c.szWhat;
        if (c.bHidden) { EXPECT_FALSE(decal.GetVertices().empty()) << "hiding keeps the geometry"; }
    }
}

TEST_F(Decals, TheDrawIsOneStripFromTheDecalsRanges)
{
    TerrainDecalRenderObj& a = NewDecal(2, 10, 10);
    TerrainDecalRenderObj& b = NewDecal(2, 30, 30);
    m_queue.Clear();
    m_queue.SetShaderSlot(GFX::kSlotMain);
    Draws();
    a.Submit(&m_queue);
    m_queue.FlushOpaque(false);
    // The repack put b, the head of the list, first: a's 46 indices follow b's.
    ASSERT_EQ(b.GetIndices().size(), 46u);
    // In Direct3D's argument order this is a triangle strip with base vertex 0, lowest index 0, 25
    // vertices, first index 46 and 44 triangles, which is 46 indices less 2. As the base vertex is
    // 0, a's vertex start of 25 reaches the device by another way than this call.
    EXPECT_EQ(Draws(), std::vector<std::string>{"DrawIndexedPrimitive(5, 0, 0, 25, 46, 44) = S_OK"});
    EXPECT_EQ(a.m_iVertexStart, 25);
}

TEST_F(Decals, TheRenderObjectAnswersFromItsGeometry)
{
    TerrainDecalRenderObj& decal = NewDecal(2, 10, 10);
    decal.SetSortValue(0x12345);
    uint64_t uKey = 0;
    decal.GetOp(0)->GetSortKey(&uKey);
    // The sort value 0x12345 shows up in the low half of the key, under an upper half of
    // 0x31415925.
    EXPECT_EQ(uKey, 0x3141592500012345ull);
    EXPECT_EQ(decal.GetTypeId(), 0x2BBu);
    EXPECT_FALSE(decal.GetOp(0)->IsTransparent());
    EXPECT_EQ(decal.GetOp(0)->GetVertexDecl(), GFX::GetDecalVertexDecl());
    EXPECT_NE(GFX::GetDecalVertexDecl(), nullptr);

    // Flat ground at 5 m: heights + 3 cm, the box 10 cm above and below.
    const float* pBox = decal.GetLocalBox();
    // Two tiles are 400 units or 4 m, so the box reaches 2 m to each side of the decal's centre.
    // Heights are relative to the ground at 5 m.
    const float expected[6] = {-2.0f, -2.0f, 0.03f - 0.1f, 2.0f, 2.0f, 0.03f + 0.1f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(pBox[i], expected[i], 1e-5f) << i;
    EXPECT_NEAR(decal.GetLocalSphere()[2], 0.03f, 1e-5f);
    // The radius is the distance to a corner in the plane, the root of 2² + 2². The box's 10 cm of
    // height are not counted in.
    EXPECT_NEAR(decal.GetLocalSphere()[3], std::sqrt(8.0f), 1e-5f);
    BAS::Point ptMin, ptMax;
    EXPECT_TRUE(decal.GetBoundingBox(ptMin, ptMax));
    // This box is in whole units of a centimetre. The upper corner is 2 m and 0.13 m exactly,
    // while the lower one comes out one unit inside -200 and -7.
    EXPECT_EQ(ptMin, BAS::Point(-199, -199, -6));
    EXPECT_EQ(ptMax, BAS::Point(200, 200, 13));
    // The counter is shared by all render objects, so only its growth across the rebuild says
    // something.
    const uint64_t nChanges = TOK::RenderObjBoxChanges();
    Place(decal, 1, 10, 10);
    EXPECT_GT(TOK::RenderObjBoxChanges(), nChanges) << "boxes kept from the old geometry are asked again";

    decal.SetDistanceValue(12.5f);
    EXPECT_EQ(decal.GetOp(0)->GetDistance(), 12.5f);
}

TEST_F(Decals, ADestroyedDecalLeavesTheListAndGivesItsRangesBack)
{
    TerrainDecalRenderObj& a = NewDecal(2, 10, 10);
    NewDecal(2, 20, 20);
    AskForGeometry(a);
    GFX::DecalBuffers& s = GFX::GetDecalBuffers();
    EXPECT_EQ(s.vertexRanges.GetUsedCount(), 2u);
    // This destroys the second decal, which headed the list. The first must become the head, with
    // no neighbour on either side.
    m_decals.pop_back();
    EXPECT_EQ(s.pHead, &a);
    EXPECT_EQ(a.m_pNext, nullptr);
    EXPECT_EQ(a.m_pPrev, nullptr);
    EXPECT_EQ(s.vertexRanges.GetUsedCount(), 1u);
    EXPECT_EQ(s.indexRanges.GetUsedCount(), 1u);
}

} // namespace
