// Trails on the recording device with a test owner: which spots become
// columns, the fixed-step sampling, the ring and its draw, hiding, slots
// going back to the pool, and the shared state's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Textures/reTextureManager.h"
#include "tests/GFX/Scene/TrailFixture.h"

namespace {

using GFX::TrailRenderObj;

// The line the recording device logs for an indexed draw. After three fixed arguments come the
// vertex count, the first index and the number of triangles.
std::string Draw(uint32_t uVertices, uint32_t uStart, uint32_t uPrimitives)
{
    return "DrawIndexedPrimitive(4, 0, 0, " + std::to_string(uVertices) + ", " + std::to_string(uStart) + ", " +
           std::to_string(uPrimitives) + ") = S_OK";
}

// Fixture that adds a ready three-column trail, the shape most tests use, and a way to see the
// draws of a single submission.
class Trails : public TrailFixture {
protected:
    // The parent with spots Body, Trail1, Trail2, Trail3, Tip; a trail on Trail1.
    TrailRenderObj& ThreeColumnTrail(int32_t iLength = 10)
    {
        // The attach spot 1 is "Trail1", so the columns are the spots 1, 2 and 3, while "Body" and
        // "Tip" stay out.
        TOK::GameObject& parent = m_pScene->NewParent({"Body", "Trail1", "Trail2", "Trail3", "Tip"});
        return m_pScene->NewTrail(&parent, 1, iLength);
    }

    // The draws of the trail's submission, in the main slot.
    std::vector<std::string> Submitted(GFX::IRenderObj& trail)
    {
        m_queue.Clear();
        m_queue.SetShaderSlot(GFX::kSlotMain);
        // Reading the draws also takes them out of the log. This call drops older ones, so the
        // return value holds those of this submission alone.
        Draws();
        trail.Submit(&m_queue);
        m_queue.FlushOpaque(false);
        return Draws();
    }
};

TEST_F(Trails, ColumnsComeFromTheNumberedSpotsOrTheEndpoint)
{
    // A row gives the parent's spots, the attach spot and the trail's members. The digits are cut
    // from the attach spot's name and the numbers searched from 1 up to the first gap, so
    // attaching to "Trail3" still gives Trail1, Trail2, Trail3 in that order. An endpoint replaces
    // the search with the pair of attach spot and endpoint. Fewer than two different columns make
    // no ribbon.
    struct Case {
        const char* szWhat;
        std::vector<const char*> spots;
        int16_t iAttach;
        std::map<std::string, int32_t> members;
        std::vector<int32_t> columns;  // empty: no set-up
    };
    // Each trail that is set up keeps its slot while the scene holds it. Four rows succeed, so the
    // pool must have at least four slots.
    GFX::g_varMaxTrails.Set(8);
    const Case cases[] = {
        {"three numbered spots", {"Body", "Trail1", "Trail2", "Trail3", "Tip"}, 1, {}, {1, 2, 3}},
        {"any digits end the attach name", {"Trail1", "Trail2", "Body", "Trail3"}, 3, {}, {0, 1, 3}},
        {"only the first numbered spot", {"Trail1", "Tip"}, 0, {}, {}},
        {"a gap ends the search", {"Trail1", "Trail3"}, 0, {}, {}},
        {"an endpoint", {"Trail1", "Tip"}, 0, {{"endpoint", 1}}, {0, 1}},
        {"an endpoint on the attach spot", {"Trail1", "Tip"}, 0, {{"endpoint", 0}}, {}},
        {"an endpoint past the spots", {"Trail1", "Tip"}, 0, {{"endpoint", 2}}, {}},
        {"an endpoint wins over numbered spots", {"Trail1", "Trail2", "Tip"}, 0, {{"endpoint", 2}}, {0, 2}},
    };
    for (const Case& c : cases) {
        TOK::GameObject& parent = m_pScene->NewParent(c.spots);
        TrailRenderObj& trail = m_pScene->NewTrail(&parent, c.iAttach, 10, c.members);
        // Failure has to be reported by the return value and must leave no slot taken, or the pool
        // would drain through trails that never draw.
        EXPECT_EQ(trail.Init(m_pScene->ObjectOf(trail)), !c.columns.empty()) << c.szWhat;
        if (c.columns.empty()) {
            EXPECT_EQ(trail.GetSlot(), -1) << c.szWhat;
            continue;
        }
        std::vector<int32_t> columns;
        for (uint32_t i = 0; i < trail.GetColumns(); ++i) columns.push_back(trail.GetSpot(i));
        EXPECT_EQ(columns, c.columns) << c.szWhat;
    }
}

TEST_F(Trails, ASetUpWithoutParentOrEntityFailsAndIsRetried)
{
    TrailRenderObj& loose = m_pScene->NewTrail(nullptr, 1);
    Advance(loose, 100);
    EXPECT_EQ(loose.GetSlot(), -1);

    TOK::GameObject& parent = m_pScene->NewParent({"Body", "Trail1", "Trail2"});
    TrailRenderObj& trail = m_pScene->NewTrail(&parent, 1);
    TOK::Entity* pEntity = parent.GetStaticClassInfo()->entity;
    // The entity is taken away only for one advance and put back, to show that a failed set-up
    // leaves the trail able to try again.
    parent.GetStaticClassInfo()->entity = nullptr;
    Advance(trail, 100);
    EXPECT_EQ(trail.GetSlot(), -1) << "a parent without entity";
    parent.GetStaticClassInfo()->entity = pEntity;
    Advance(trail, 110);
    EXPECT_EQ(trail.GetSlot(), 0) << "set up at the next advance";
    // The successful advance also starts the sampling clock, so no samples are owed for the time
    // before the set-up.
    EXPECT_EQ(trail.GetLastSampleTime(), 110u);
}

TEST_F(Trails, NoSlotsMeanNoTrails)
{
    for (int32_t iMaxTrails : {0, -3}) {
        // The shared state is built once from the variables, so it has to be dropped before a new
        // count can take effect. A negative count must act like zero and not turn into a huge
        // unsigned size.
        GFX::ResetTrails();
        GFX::g_varMaxTrails.Set(iMaxTrails);
        TrailRenderObj& trail = ThreeColumnTrail();
        Advance(trail, 100);
        Advance(trail, 200);
        EXPECT_EQ(GFX::GetTrailSlotCount(), 0) << iMaxTrails;
        EXPECT_EQ(GFX::GetTrailVertexBuffer(), nullptr) << iMaxTrails;
        EXPECT_EQ(trail.GetSlot(), -1) << iMaxTrails;
        EXPECT_TRUE(Submitted(trail).empty()) << iMaxTrails;
    }
}

TEST_F(Trails, SamplesAtAFixedStepPosingTheParentAtEach)
{
    // A sampling time of 0 would never get past the owed time. The step has a lower bound of 5 ms,
    // which the sample times 1005, 1010 and so on show.
    GFX::g_varTrailSamplingTime.Set(0);
    TrailRenderObj& trail = ThreeColumnTrail();
    TestOwner& owner = TrailScene::Owner(*m_pScene->ObjectOf(trail).GetParent());
    Advance(trail, 1000);
    EXPECT_EQ(trail.GetRowCount(), 0u) << "the first advance only starts the clock";
    Advance(trail, 1040);
    // The parent is posed at each sample's own time, not eight times at 1040, so a fast movement
    // gives a curve however long the frame was.
    EXPECT_EQ(owner.m_poses, (std::vector<uint32_t>{1005, 1010, 1015, 1020, 1025, 1030, 1035, 1040}));
    EXPECT_EQ(owner.m_uUpdates, 8u);
    EXPECT_EQ(owner.m_uPrepares, 8u);
    EXPECT_EQ(trail.GetRowCount(), 8u);
    Advance(trail, 1044);
    EXPECT_EQ(trail.GetRowCount(), 8u) << "no step is due yet";
    // The clock stays at the last sample, not at the current time. The 4 ms left over count
    // towards the next step, so the spacing does not depend on the frame rate.
    EXPECT_EQ(trail.GetLastSampleTime(), 1040u);

    // Row 7, the newest: phase 7 / 9; the spots at their sample time.
    const std::vector<GFX::TrailVertex> row = Row(trail, 7);
    ASSERT_EQ(row.size(), 3u);
    for (uint32_t c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(row[c].x, 10.40f);
        EXPECT_FLOAT_EQ(row[c].y, float(c + 1));
        EXPECT_FLOAT_EQ(row[c].z, 10.0f);
        // Texture coordinates are integers with 2048 for 1. The ring has ten rows, so row 7 has u
        // = 7 / 9 x 2048 = 1592 after cutting. Three columns spread v over 0, 1024 and 2048.
        EXPECT_EQ(row[c].u, int16_t(7.0f / 9.0f * 2048.0f));
        EXPECT_EQ(row[c].v, int16_t(c * 1024));
    }
    EXPECT_FLOAT_EQ(trail.GetPhase(), 7.0f / 9.0f);
    // The scale is the ring's nine row steps over the seven that the eight rows span, which
    // stretches a trail still growing to the full fade.
    EXPECT_FLOAT_EQ(trail.GetLengthScale(), 9.0f / 7.0f);
    const float* pSphere = trail.GetLocalSphere();
    EXPECT_EQ(std::vector<float>(pSphere, pSphere + 4), (std::vector<float>{1, 2, 3, 8}));
    const float* pBox = trail.GetLocalBox();
    EXPECT_EQ(std::vector<float>(pBox, pBox + 6), (std::vector<float>{-3, -4, -5, 5, 4, 3}));
}

TEST_F(Trails, AFullRingMovesItsHeadAndDrawsFromIt)
{
    TrailRenderObj& trail = ThreeColumnTrail(4);
    EXPECT_EQ(Submitted(trail), std::vector<std::string>{}) << "not set up";
    // The first advance starts the clock at 100, and each further 10 ms adds a row: 110 is row 0,
    // 120 row 1.
    Advance(trail, 100);
    Advance(trail, 110);
    EXPECT_EQ(trail.GetRowCount(), 1u);
    EXPECT_TRUE(Submitted(trail).empty()) << "one row is no strip";
    EXPECT_FLOAT_EQ(trail.GetLengthScale(), 0.0f) << "not divided by zero rows";
    Advance(trail, 120);
    EXPECT_EQ(Submitted(trail), std::vector<std::string>{Draw(6, 0, 4)}) << "two rows: (C - 1) x 6 indices";
    EXPECT_FLOAT_EQ(trail.GetLengthScale(), 9.0f);

    // Samples 130, 140 and 150 make five in all for a trail of four rows, so the head moves on to
    // row 1. The trail's length limits what is drawn; the ring itself has more rows, so row 4 is
    // free and row 0 is not overwritten yet.
    Advance(trail, 150);
    EXPECT_EQ(trail.GetHead(), 1u) << "the fifth sample";
    EXPECT_EQ(trail.GetRowCount(), 4u);
    EXPECT_FLOAT_EQ(trail.GetPhase(), 4.0f / 9.0f);
    EXPECT_FLOAT_EQ(Row(trail, 4)[0].x, 1.50f) << "written to ring row 4";
    EXPECT_FLOAT_EQ(Row(trail, 0)[0].x, 1.10f) << "the oldest row is left, not drawn";
    uint32_t uVertices = 0, uStart = 0, uCount = 0, uType = 0;
    GFX::IndexBuffer* pIndices = nullptr;
    trail.GetOp(0)->GetIndexData(&uVertices, &pIndices, &uStart, &uCount, &uType);
    // A pair of rows takes (columns - 1) x 6 = 12 indices, so a strip that starts at row 1 starts
    // at index 12. Its three pairs give 36 indices, or 12 triangles.
    EXPECT_EQ(uStart, 2u * 1 * 6);
    EXPECT_EQ(uCount, 2u * 3 * 6) << "three row pairs";
    EXPECT_EQ(uVertices, 3u * 5) << "rows 1 to 4 are reached";
    EXPECT_EQ(Submitted(trail), std::vector<std::string>{Draw(15, 12, 12)});

    // By now there are ten samples, 110 to 200, and the newest four begin at row 10 - 4 = 6.
    Advance(trail, 200);
    EXPECT_EQ(trail.GetHead(), 6u);
    trail.GetOp(0)->GetIndexData(&uVertices, &pIndices, &uStart, &uCount, &uType);
    EXPECT_EQ(uVertices, 3u * 10) << "past the ring's end every row may be reached";
}

TEST_F(Trails, ARowThatCannotBeLockedIsReportedAndNotCounted)
{
    TrailRenderObj& trail = ThreeColumnTrail();
    Advance(trail, 100);
    Advance(trail, 110);
    GFX::VertexBuffer& vb = *GFX::GetTrailVertexBuffer();
    // A buffer without an offset cannot be locked, which makes exactly the sample at 120 fail. The
    // offset is put back right after.
    vb.m_uOffset = GFX::kNoOffset;
    m_log.Take("");
    Advance(trail, 120);
    vb.m_uOffset = 0;
    EXPECT_EQ(m_log.Take("VertexBuffer lock failed").size(), 1u);
    EXPECT_EQ(trail.GetRowCount(), 1u) << "no row of stale vertices is drawn";
    // The failed sample still moves the clock, so it is not repeated at the next advance. Its row
    // is used by the sample at 130, hence x = 1.30 in row 1.
    EXPECT_EQ(trail.GetLastSampleTime(), 120u);
    Advance(trail, 130);
    EXPECT_EQ(trail.GetRowCount(), 2u);
    EXPECT_FLOAT_EQ(Row(trail, 1)[0].x, 1.30f) << "the next sample takes the row";
}

TEST_F(Trails, HidingStopsTheDrawNotTheSampling)
{
    TrailRenderObj& trail = ThreeColumnTrail();
    Advance(trail, 100);
    Advance(trail, 120);
    GFX::g_varHideTrails.Set(1);
    EXPECT_TRUE(Submitted(trail).empty());
    // Sampling goes on while hidden, so the trail is complete when shown again: three rows of
    // three vertices and two pairs of four triangles, without a gap.
    Advance(trail, 130);
    EXPECT_EQ(trail.GetRowCount(), 3u);
    GFX::g_varHideTrails.Set(0);
    EXPECT_EQ(Submitted(trail), std::vector<std::string>{Draw(9, 0, 8)});
}

TEST_F(Trails, TheOperationDrawsWithTheTrailShaderAndItsTwoParameters)
{
    TrailRenderObj& trail = ThreeColumnTrail();
    ASSERT_TRUE(trail.Init(m_pScene->ObjectOf(trail)));
    GFX::IRenderOp& op = *trail.GetOp(0);
    ASSERT_NE(GFX::GetTrailShader(), nullptr);
    EXPECT_EQ(GFX::GetTrailShader()->GetName(), "shaders/GFX/trail.fx");
    EXPECT_NE(GFX::GetTrailShader()->GetEffect(), nullptr) << "the bundled effect builds";
    EXPECT_EQ(op.GetShader(GFX::kSlotMain), GFX::GetTrailShader());
    EXPECT_EQ(op.GetShader(GFX::kSlotNoShadow), GFX::GetTrailShader());
    // No shader in the shadow map and depth slots means the trail takes no part in those passes.
    EXPECT_EQ(op.GetShader(GFX::kSlotShadowmap), nullptr);
    EXPECT_EQ(op.GetShader(GFX::kSlotZPass), nullptr);
    ASSERT_EQ(op.GetBindingCount(), 2u);
    EXPECT_STREQ(op.GetBinding(0).name.c_str(), "Phase");
    EXPECT_STREQ(op.GetBinding(1).name.c_str(), "LengthScale");
    for (uint32_t i = 0; i < 2; ++i) EXPECT_NE(op.GetBinding(i).handles[GFX::kSlotMain], nullptr);
    // The two levels answer differently on purpose of the queue: the operation is reported as not
    // transparent and so comes out with FlushOpaque, as Submitted relies on, while the object as a
    // whole is transparent.
    EXPECT_FALSE(op.IsTransparent()) << "filed under its shader";
    EXPECT_TRUE(trail.IsTransparent());
    EXPECT_TRUE(trail.IsNoShadowCast());
    EXPECT_EQ(trail.GetTypeId(), 0x2BAu);
    EXPECT_EQ(op.GetVertexDecl(), GFX::GetTrailVertexDecl());

    static_cast<GFX::IRenderObj&>(trail).SetShaderFlags(0x50);
    EXPECT_EQ(op.GetContextFlags(), 0x50u);
    EXPECT_EQ(op.GetShader(GFX::kSlotMain), GFX::GetTrailShader()) << "flags choose no other shader";

    uint64_t uKey = 0;
    op.GetSortKey(&uKey);
    // The key handed out must be the stored one, and not zero, as the queue sorts by it.
    EXPECT_EQ(uKey, op.GetStoredSortKey());
    EXPECT_NE(uKey, 0u);
}

TEST_F(Trails, TheTextureIsTheClassesOrNone)
{
    // The content is no image. That is enough, because the test compares texture indices and never
    // needs the pixels.
    MakeFile("ribbon.dds", "x");
    // The manager must exist before Init, which looks up the class's texture through it.
    GFX::CreateTextureManager();
    TOK::GameObject& parent = m_pScene->NewParent({"Trail1", "Trail2"});
    TrailRenderObj& textured = m_pScene->NewTrail(&parent, 0, 10, {}, {{"texture", "ribbon.dds"}});
    TrailRenderObj& plain = m_pScene->NewTrail(&parent, 0);
    ASSERT_TRUE(textured.Init(m_pScene->ObjectOf(textured)));
    ASSERT_TRUE(plain.Init(m_pScene->ObjectOf(plain)));
    // Asking for the same name again finds the entry made by Init, so equal indices show that the
    // trail registered this very file.
    const int32_t iRibbon = GFX::g_pTextureManager->FindOrAddTexture("ribbon.dds", GFX::TextureKind::Standalone);
    EXPECT_GE(iRibbon, 0);
    EXPECT_EQ(textured.GetMaterial().m_textures[GFX::kMapDiffuse], iRibbon);
    EXPECT_EQ(plain.GetMaterial().m_textures[GFX::kMapDiffuse], -1);
    GFX::DestroyTextureManager();
}

TEST_F(Trails, TheIndexRingIsLaidOutTwice)
{
    // Three rows make a ring of three row pairs: 0-1, 1-2 and 2-0. The buffer holds 2 x (3 - 1) =
    // 4 of them, the pair 0-1 once more at the end. A strip of all three rows starting at row 2
    // can then run 2-0, 0-1 in one unbroken range, so a wrapped trail needs no second draw.
    GFX::g_varMaxTrailLength.Set(3);
    GFX::InitTrails();
    GFX::IndexBuffer* pBuffer = GFX::GetTrailIndexBuffer(2);
    ASSERT_NE(pBuffer, nullptr);
    ASSERT_EQ(pBuffer->m_uCount, 24u);
    const auto* p = static_cast<const uint16_t*>(pBuffer->Lock(0, 0, 24));
    const std::vector<uint16_t> indices(p, p + 24);
    pBuffer->Unlock();
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4,
                                              4, 5, 1, 4, 1, 0, 0, 1, 3, 0, 3, 2}));
    EXPECT_EQ(GFX::GetTrailIndexBuffer(2), pBuffer) << "built once";
}

TEST_F(Trails, SlotsGoBackToThePoolWithTheirTrails)
{
    // Two slots for three trails, so the third has to fail until one is given back.
    GFX::g_varMaxTrails.Set(2);
    TOK::GameObject& first = m_pScene->NewParent({"Trail1", "Trail2"});
    TOK::GameObject& second = m_pScene->NewParent({"Trail1", "Trail2"});
    TrailRenderObj& a = m_pScene->NewTrail(&first, 0);
    TrailRenderObj& b = m_pScene->NewTrail(&second, 0);
    TrailRenderObj& c = m_pScene->NewTrail(&second, 0);
    EXPECT_TRUE(a.Init(m_pScene->ObjectOf(a)));
    EXPECT_TRUE(b.Init(m_pScene->ObjectOf(b)));
    EXPECT_FALSE(c.Init(m_pScene->ObjectOf(c))) << "all slots taken";
    EXPECT_EQ(c.GetSlot(), -1);
    const int32_t iFreed = a.GetSlot();
    // Deleting the game object destroys its trail too, and that returns the slot. The number is
    // read before, since the trail is gone afterwards.
    delete &m_pScene->ObjectOf(a);
    Advance(c, 100);
    EXPECT_EQ(c.GetSlot(), iFreed);
}

TEST_F(Trails, TheRingAndTheBufferAreBounded)
{
    struct Case {
        int32_t iLength;
        uint32_t uRows;
    };
    // Rows are held between 2, the fewest that give a strip, and 8192. The vertex buffer has room
    // for 4 slots of 8 columns each, whatever number of columns a trail uses.
    for (const Case& c : {Case{0, 2}, Case{1, 2}, Case{3, 3}, Case{100000, 8192}}) {
        GFX::ResetTrails();
        GFX::g_varMaxTrailLength.Set(c.iLength);
        GFX::InitTrails();
        EXPECT_EQ(GFX::GetTrailRows(), c.uRows) << c.iLength;
        EXPECT_EQ(GFX::GetTrailVertexBuffer()->m_uCount, 4 * c.uRows * 8) << c.iLength;
    }
    // The largest ring indexes below 65536 within its slot.
    GFX::IndexBuffer* pBuffer = GFX::GetTrailIndexBuffer(8);
    ASSERT_NE(pBuffer, nullptr);
    const auto* p = static_cast<const uint16_t*>(pBuffer->Lock(0, 0, pBuffer->m_uCount));
    // The loop ended with the largest ring, 8192 rows of 8 columns. Its highest index is 65535,
    // the last a 16-bit index can hold, which is where the row limit comes from.
    EXPECT_EQ(*std::max_element(p, p + pBuffer->m_uCount), 8192 * 8 - 1);
    pBuffer->Unlock();

    GFX::ResetTrails();
    // 2^20 slots x 8192 rows x 8 columns x 16 bytes a vertex is 2^40. The product has to be formed
    // in 64 bits, or it would wrap to a small size that looks acceptable.
    GFX::g_varMaxTrails.Set(1 << 20);
    GFX::g_varMaxTrailLength.Set(8192);
    m_log.Take("");
    GFX::InitTrails();
    EXPECT_EQ(GFX::GetTrailSlotCount(), 0) << "2^40 bytes are refused";
    EXPECT_EQ(m_log.Take("Trails").size(), 1u);
    EXPECT_FALSE(m_pRenderDevice->IsDeviceFailed()) << "nothing asked of the device";
    TrailRenderObj& trail = ThreeColumnTrail();
    EXPECT_FALSE(trail.Init(m_pScene->ObjectOf(trail)));
}

TEST_F(Trails, ARefusedBufferMakesNoTrails)
{
    // The first resource asked of the device is refused, which is the vertex buffer: 4 slots x 10
    // rows x 8 columns x 16 bytes = 5120.
    m_pD3D->Config().uFailCreationAt = 1;
    m_log.Take("");
    GFX::InitTrails();
    EXPECT_EQ(GFX::GetTrailSlotCount(), 0);
    EXPECT_EQ(GFX::GetTrailVertexBuffer(), nullptr);
    std::vector<std::string> lines = m_log.Take("");
    std::erase(lines, "");
    EXPECT_EQ(lines, std::vector<std::string>{"[DX9 Error] failed to allocate IDirect3DVertexBuffer9 (5120 bytes) "
                                              "'D3DERR_OUTOFVIDEOMEMORY'."})
        << "the creation's own report alone";
    // The refusal was provoked, so the device's failure mark is cleared before the fixture takes
    // the device down.
    m_pRenderDevice->ClearDeviceFailed();
}

TEST_F(Trails, ShutdownFreesEverythingAndStartsNoTrailAfterwards)
{
    TrailRenderObj& before = ThreeColumnTrail();
    ASSERT_TRUE(before.Init(m_pScene->ObjectOf(before)));
    // The pointer is kept across the shutdown. The buffer object remains readable but has lost its
    // storage and count, so a holder finds it empty.
    GFX::IndexBuffer* pBuffer = GFX::GetTrailIndexBuffer(3);
    GFX::ShutdownTrails();
    EXPECT_EQ(GFX::GetTrailSlotCount(), 0);
    EXPECT_EQ(GFX::GetTrailVertexBuffer(), nullptr);
    EXPECT_EQ(GFX::GetTrailVertexDecl(), nullptr);
    EXPECT_EQ(GFX::GetTrailShader(), nullptr);
    EXPECT_EQ(pBuffer->m_uOffset, GFX::kNoOffset);
    EXPECT_EQ(pBuffer->m_uCount, 0u);
    TrailRenderObj& after = ThreeColumnTrail();
    // Unlike ResetTrails, after which the next set-up builds the shared state again, a shutdown is
    // final: later trails get no slot.
    EXPECT_FALSE(after.Init(m_pScene->ObjectOf(after)));
}

TEST_F(Trails, AttachedTrailsAdvanceWithTheirParent)
{
    TOK::GameObject& parent = m_pScene->NewParent({"Trail1", "Trail2"});
    TrailRenderObj& trail = m_pScene->NewTrail(&parent, 0);
    // The child has a trail as its render object but a class that is no trail. The advance goes by
    // the class, so this child must be left out.
    auto* pOther = new TOK::GameObject(new FakeClassInstance(*m_pScene->m_infos.front(), {}, {}), false);
    auto* pOtherRender = new TrailRenderObj;
    pOther->m_pRenderObj = pOtherRender;
    parent.Attach(*pOther, 0);
    // The first advance only starts the clock, so the later one to 320 brings the two samples 310
    // and 320.
    GFX::AdvanceAttachedTrails(parent, 300);
    EXPECT_EQ(trail.GetLastSampleTime(), 300u);
    EXPECT_EQ(pOtherRender->GetLastSampleTime(), 0u) << "a child whose render kind is not trail";
    GFX::AdvanceAttachedTrails(parent, 320);
    EXPECT_EQ(trail.GetRowCount(), 2u);
}

// As the game draws it: the trail object's game render object makes the
// trail, the parent's game render object is posed for it and answers the
// spots of the parent's default state, and the holder submits the strip.
TEST_F(Trails, InTheGameATrailRibbonsTheSpotsOfItsParent)
{
    TOK::GameObject& parent = m_pScene->NewParent({"Trail1", "Trail2"}, false);
    TOK::Entity& entity = *parent.GetEntity();
    // Spot positions are relative to the parent and in hundredths of a metre: 300 + 60 gives z =
    // 3.6 and 300 + 120 gives z = 4.2.
    entity.m_pSpots[0].m_ptPos = {0, 0, 60};
    entity.m_pSpots[1].m_ptPos = {0, 0, 120};
    parent.m_ptPos = BAS::Point(1000, 2000, 300);
    parent.SetRenderObj(new GFX::GameRenderObj(parent, 0));

    auto& info = *m_pScene->m_infos.emplace_back(std::make_unique<TOK::StaticClassInfo>());
    // The class flag makes the holder create a trail as its inner object; the test never creates
    // one itself.
    info.is_TrailObject = true;
    info.trail_length = 10;
    auto* pTrail = new TOK::GameObject(new FakeClassInstance(info, {}, {}), false);
    auto* pHolder = new GFX::GameRenderObj(*pTrail, 0);
    pTrail->SetRenderObj(pHolder);
    parent.Attach(*pTrail, 0);
    for (const uint32_t t : {1000u, 1010u, 1020u}) GFX::AdvanceAttachedTrails(parent, t);

    auto* pInner = dynamic_cast<TrailRenderObj*>(pHolder->GetInner());
    ASSERT_NE(pInner, nullptr);
    ASSERT_EQ(pInner->GetRowCount(), 2u);
    for (uint32_t uRow = 0; uRow < 2; ++uRow) {
        const std::vector<GFX::TrailVertex> row = Row(*pInner, uRow);
        for (uint32_t c = 0; c < 2; ++c) {
            EXPECT_FLOAT_EQ(row[c].x, 10.0f);
            EXPECT_FLOAT_EQ(row[c].y, 20.0f);
            EXPECT_FLOAT_EQ(row[c].z, c == 0 ? 3.6f : 4.2f) << "row " << uRow;
        }
    }
    // Two rows of two columns are four vertices and one quad. The draw comes through the holder,
    // so its Submit has to pass on to the inner trail.
    EXPECT_EQ(Submitted(*pHolder), std::vector<std::string>{Draw(4, 0, 2)});
}

// Many owed steps pose the parent only as often as the ring keeps rows, and
// draw the same strip as stepping through every one.
TEST_F(Trails, OwedStepsPastTheCapacityAreCountedNotPosed)
{
    // The jump is tried from an empty trail and from one that already has two rows, since the
    // skipped steps must be added to the right count in both cases.
    for (const uint32_t uStart : {0u, 2u}) {
        GFX::ResetTrails();
        TrailRenderObj& stepped = ThreeColumnTrail(4);
        TrailRenderObj& jumped = ThreeColumnTrail(4);
        for (TrailRenderObj* pTrail : {&stepped, &jumped}) {
            Advance(*pTrail, 1000);
            Advance(*pTrail, 1000 + 10 * uStart);
        }
        TestOwner& owner = TrailScene::Owner(*m_pScene->ObjectOf(jumped).GetParent());
        owner.m_poses.clear();
        for (uint32_t t = 1000 + 10 * uStart; t <= 1230; t += 10) Advance(stepped, t);
        // 1235 lies between two steps, so both trails end at the sample of 1230. Only the last
        // four owed steps can remain in a trail of four rows, and only those need the parent
        // posed.
        Advance(jumped, 1235);
        EXPECT_EQ(owner.m_poses, (std::vector<uint32_t>{1200, 1210, 1220, 1230})) << uStart;
        EXPECT_EQ(jumped.GetLastSampleTime(), stepped.GetLastSampleTime());
        EXPECT_EQ(jumped.GetHead(), stepped.GetHead()) << uStart;
        EXPECT_EQ(jumped.GetRowCount(), stepped.GetRowCount());
        EXPECT_EQ(jumped.GetPhase(), stepped.GetPhase());
        EXPECT_EQ(jumped.GetLengthScale(), stepped.GetLengthScale());
        for (uint32_t r = 0; r < jumped.GetRowCount(); ++r) {
            // The 23 samples go on past the ten rows, so the last four, numbers 19 to 22, lie in
            // the rows 9, 0, 1 and 2.
            const uint32_t uRow = (jumped.GetHead() + r) % GFX::GetTrailRows();
            const std::vector<GFX::TrailVertex> a = Row(stepped, uRow), b = Row(jumped, uRow);
            // The comparison is byte for byte and includes u, which comes from the ring row. It
            // fails if the jump does not count the steps it left out.
            EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(GFX::TrailVertex)), 0) << uStart << " row " << uRow;
        }
    }
}

} // namespace
