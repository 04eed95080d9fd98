// The render queue on the recording device: what it refuses, the order it
// draws each list in, the states around the flushes, batching and passes,
// read call for call from the device's log.
#include <gtest/gtest.h>

#include <functional>

#include "GFX/Device/reGpuClass.h"
#include "GFX/Render/reMaterial.h"
#include "tests/GFX/RenderQueueFixture.h"

namespace {

using Lines = std::vector<std::string>;

// Builds the log line of one successful draw. Draw(4, 13, 2) gives "DrawIndexedPrimitive(4, 0, 0,
// 4, 13, 2) = S_OK". The base vertex is fixed at 0 because the queue moves the stream offset for a
// first vertex instead.
std::string Draw(uint32_t uVertices, uint32_t uStart, uint32_t uPrimitives, uint32_t uType = 4)
{
    return "DrawIndexedPrimitive(" + std::to_string(uType) + ", 0, 0, " + std::to_string(uVertices) + ", " +
           std::to_string(uStart) + ", " + std::to_string(uPrimitives) + ") = S_OK";
}

// Builds the log line of one render state with the enum as its number. Tests use it as a whole
// expected line and also as a filter for Timeline.
std::string State(D3DRENDERSTATETYPE state, uint32_t uValue)
{
    return "SetRenderState(" + std::to_string(state) + ", " + std::to_string(uValue) + ") = S_OK";
}

// Tests read the draw order from the parameter calls, whose lines carry the operation's number in
// m_ops, the shader name and the slot. Reading the log also takes the lines out, so a loop over
// cases sees only what its own case added.
class RenderQueue : public RenderQueueFixture {
protected:
    // The operation names of the parameter calls, in order.
    Lines ParamCalls() { return Timeline({"SetParams", "SetBatchParams", "SetInstanceParams"}); }
};

// One row of the refusal table. uAccepted is 0 or 1 and stands both for the entries after AddOp
// and for the draws of all three flushes together.
struct Refusal {
    const char* szCase;
    int32_t iSlot;
    bool bEnabled, bShader, bTransparent;
    float fDistance;
    uint32_t uAccepted;
};

TEST_F(RenderQueue, RefusesWhatItCannotDraw)
{
    // A limit of 8 is far above the single entry of each case, so a z pass row can fail only in
    // AddOp.
    GFX::g_varZPassRenderOps.Set(8);
    // The ratio is size over distance with a size of 1: 1 / 4 = 0.25 is refused and 1 / 1.5 = 0.67
    // is taken. The transparent z pass row has a ratio of 10, so its refusal can't come from its
    // size.
    const Refusal cases[] = {
        {"slot never set", GFX::kNoShaderSlot, true, true, false, 1.0f, 0},
        {"disabled", 0, false, true, false, 1.0f, 0},
        {"no shader in the slot", 0, true, false, false, 1.0f, 0},
        {"main slot", 0, true, true, false, 1.0f, 1},
        {"transparent in the main slot", 0, true, true, true, 1.0f, 1},
        {"z pass, ratio 0.25", 3, true, true, false, 4.0f, 0},
        {"z pass, ratio 0.67", 3, true, true, false, 1.5f, 1},
        {"z pass, transparent", 3, true, true, true, 0.1f, 0},
        {"z pass, no size at no distance", 3, true, true, false, 0.0f, 0},
    };
    for (const Refusal& c : cases) {
        // A new queue for each row keeps the slot and the entries of the row before out of this
        // one.
        GFX::RenderQueue queue;
        queue.SetShaderSlot(c.iSlot);
        TestOp& op = NewOp(c.bShader ? Shader() : nullptr, c.fDistance);
        op.SetEnabled(c.bEnabled);
        op.bTransparent = c.bTransparent;
        // Size and distance are both zero here, where a plain division would give 0 / 0, not a
        // number. The row expects a refusal.
        if (c.fDistance == 0.0f) op.SetSize(0.0f);
        queue.AddOp(&op);
        EXPECT_EQ(queue.GetOpCount(), c.uAccepted) << c.szCase;
        // All three flushes run whatever the slot is. A total of one draw shows that an accepted
        // entry sits in one list only and isn't drawn twice.
        queue.FlushZPass();
        queue.FlushOpaque(false);
        queue.FlushTransparent();
        EXPECT_EQ(Draws().size(), c.uAccepted == 0 ? 0u : 1u) << c.szCase;
    }
}

TEST_F(RenderQueue, OpaqueByKeyThenNearerFirstAndTiesInSubmissionOrder)
{
    GFX::g_varZPassRenderOps.Set(8);
    GFX::Shader* pShader = Shader();
    struct Row {
        uint64_t uKey;
        float fDepth;
    };
    // Key 1 holds operations 1, 2 and 4 at depths 9, 3 and 3, so 2 and 4 come first as a tie and
    // then 1. Key 2 holds 0 and 3, tied at depth 1. That gives 2, 4, 1, 0, 3.
    const Row rows[] = {{2, 1.0f}, {1, 9.0f}, {1, 3.0f}, {2, 1.0f}, {1, 3.0f}};
    for (const Row& row : rows) NewOp(pShader, row.fDepth).uSortKey = row.uKey;
    struct Case {
        int32_t iSlot;
        Lines expected;
    };
    // Slots 0 and 2 sort by key and depth. Slot 1 ignores both and keeps the order of the AddOp
    // calls.
    const Case cases[] = {
        {0, {"2", "4", "1", "0", "3"}},
        {2, {"2", "4", "1", "0", "3"}},
        {1, {"0", "1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        m_queue.Clear();
        m_queue.SetShaderSlot(c.iSlot);
        // The queue takes pointers and m_ops keeps the operations, so the same five can be added
        // again after each Clear.
        for (auto& pOp : m_ops) m_queue.AddOp(pOp.get());
        m_queue.FlushOpaque(false);
        Lines names;
        // "SetParams " is ten characters long, so this takes the operation's number. It reads a
        // single digit and works for fewer than ten operations.
        for (const std::string& line : ParamCalls()) names.push_back(line.substr(10, 1));
        EXPECT_EQ(names, c.expected) << "slot " << c.iSlot;
    }
}

TEST_F(RenderQueue, TransparentBackToFrontWithTiesInSubmissionOrder)
{
    GFX::Shader* pShader = Shader();
    // Depths 5, 10, 10 belong to operations 0, 1, 2. The two far ones draw first in the order they
    // were added, then 0.
    for (float fDepth : {5.0f, 10.0f, 10.0f}) NewOp(pShader, fDepth).bTransparent = true;
    m_queue.SetShaderSlot(0);
    for (auto& pOp : m_ops) m_queue.AddOp(pOp.get());
    m_queue.FlushOpaque(false);
    EXPECT_TRUE(Draws().size() == 0) << "transparent entries wait for their own flush";
    m_queue.FlushTransparent();
    const Lines expected = {State(D3DRS_ALPHABLENDENABLE, 1), "SetParams 1 shaders/Q.fx 0", "SetParams 2 shaders/Q.fx 0",
                            "SetParams 0 shaders/Q.fx 0"};
    // The filter holds the whole line that switches blending on, so the line that switches it off
    // after the flush isn't listed.
    EXPECT_EQ(Timeline({"SetParams", State(D3DRS_ALPHABLENDENABLE, 1)}), expected);
}

TEST_F(RenderQueue, ZPassDrawsOnlyTheLargestLooking)
{
    GFX::Shader* pShader = Shader();
    // With a size of 1, a distance of 1 / ratio gives that ratio. The distances are about 1.67,
    // 0.5, 1.11 and 0.67, so nearer first means 1, 3, 2, 0.
    for (float fRatio : {0.6f, 2.0f, 0.9f, 1.5f}) NewOp(pShader, 1.0f / fRatio);
    // Setting the slot once is enough: Clear drops the entries but keeps the slot, otherwise the
    // AddOp calls in the loop would be refused.
    m_queue.SetShaderSlot(3);
    struct Case {
        int32_t iKept;
        Lines expected;
    };
    // Drawn by key, then nearer first: equal keys here, so the depth decides.
    const Case cases[] = {{2, {"1", "3"}}, {0, {}}, {8, {"1", "3", "2", "0"}}};
    for (const Case& c : cases) {
        GFX::g_varZPassRenderOps.Set(c.iKept);
        m_queue.Clear();
        for (auto& pOp : m_ops) m_queue.AddOp(pOp.get());
        // The limit is applied in FlushZPass and not in AddOp: all four entries are counted even
        // where the limit is 0 and nothing is drawn.
        EXPECT_EQ(m_queue.GetOpCount(), 4u);
        m_queue.FlushZPass();
        Lines names;
        for (const std::string& line : ParamCalls()) names.push_back(line.substr(10, 1));
        EXPECT_EQ(names, c.expected) << c.iKept;
    }
}

TEST_F(RenderQueue, StateSequencesAroundTheFlushes)
{
    GFX::Shader* pPlain = Shader();
    GFX::Shader* pInstanced = Shader("INSTANCES 4");
    // What each non-empty flush leaves behind, in this order: stencil off, depth writes on,
    // blending and alpha testing off. Code that draws after the queue can start from these values.
    const Lines trailer = {State(D3DRS_STENCILENABLE, 0),   State(D3DRS_STENCILFUNC, D3DCMP_ALWAYS),
                           State(D3DRS_STENCILPASS, 1),     State(D3DRS_ZWRITEENABLE, 1),
                           State(D3DRS_ALPHABLENDENABLE, 0), State(D3DRS_ALPHATESTENABLE, 0)};
    const Lines biasReset = {State(D3DRS_DEPTHBIAS, 0), State(D3DRS_SLOPESCALEDEPTHBIAS, 0)};
    // The bucket lines come before the shader begins. The rest of the expected log is the same for
    // each case and is put together in the loop.
    struct Case {
        const char* szCase;
        GFX::Shader* pShader;
        bool bBlended;
        Lines bucket;
    };
    // Fading turns depth writes off, and stencil and blending on. The two fading rows differ in
    // blend factors and alpha reference: the instanced shader blends by source alpha with a
    // reference of 8, the plain one keeps 0x80.
    const Case cases[] = {
        {"opaque", pPlain, false,
         {State(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL), State(D3DRS_STENCILENABLE, 0),
          State(D3DRS_STENCILFUNC, D3DCMP_ALWAYS), State(D3DRS_STENCILPASS, 1), State(D3DRS_ZWRITEENABLE, 1),
          State(D3DRS_ALPHABLENDENABLE, 0), State(D3DRS_ALPHAREF, 0x80)}},
        {"fading", pPlain, true,
         {State(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL), State(D3DRS_STENCILENABLE, 1),
          State(D3DRS_STENCILFUNC, D3DCMP_ALWAYS), State(D3DRS_STENCILPASS, 3), State(D3DRS_STENCILREF, 0),
          State(D3DRS_ZWRITEENABLE, 0), State(D3DRS_ALPHABLENDENABLE, 1), State(D3DRS_SRCBLEND, 14),
          State(D3DRS_DESTBLEND, 15), State(D3DRS_ALPHAREF, 0x80)}},
        {"fading instanced", pInstanced, true,
         {State(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL), State(D3DRS_STENCILENABLE, 1),
          State(D3DRS_STENCILFUNC, D3DCMP_ALWAYS), State(D3DRS_STENCILPASS, 3), State(D3DRS_STENCILREF, 0),
          State(D3DRS_ZWRITEENABLE, 0), State(D3DRS_ALPHABLENDENABLE, 1), State(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA),
          State(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), State(D3DRS_ALPHAREF, 8)}},
    };
    for (const Case& c : cases) {
        m_queue.Clear();
        m_queue.SetShaderSlot(0);
        m_queue.AddOp(&NewOp(c.pShader));
        // The argument alone chooses between the opaque and the fading states; the operation is
        // built the same way in each case.
        m_queue.FlushOpaque(c.bBlended);
        Lines expected = c.bucket;
        expected.insert(expected.end(), {"SetProgram() = S_OK", "SetStreamSource(0, 0, 12) = S_OK",
                                         "SetIndices() = S_OK", "SetVertexDeclaration() = S_OK"});
        // Operations pile up in m_ops over the cases, so the newest one has the number size - 1.
        expected.push_back("SetParams " + std::to_string(m_ops.size() - 1) + " " + c.pShader->GetName() + " 0");
        expected.push_back(Draw(4, 0, 2));
        expected.insert(expected.end(), biasReset.begin(), biasReset.end());
        expected.insert(expected.end(), trailer.begin(), trailer.end());
        EXPECT_EQ(Timeline(), expected) << c.szCase;
    }
    m_queue.Clear();
    // With no entries even the closing states are left out, so an empty flush costs no device
    // calls.
    m_queue.FlushOpaque(false);
    EXPECT_TRUE(Timeline().empty()) << "an empty queue sets nothing";
}

TEST_F(RenderQueue, EachShaderBegunOnceAFlushInBucketOrder)
{
    GFX::Shader* pFirst = Shader();
    GFX::Shader* pSecond = Shader("PASSES 1");
    // The expected order rests on the shader fetched first having the lower bucket index, so this
    // is checked before anything is drawn.
    ASSERT_LT(pFirst->GetBucketIndex(), pSecond->GetBucketIndex());
    m_queue.SetShaderSlot(0);
    // Operations 0 and 2 use pSecond, 1 and 3 use pFirst. Grouped by bucket, and in the order
    // added within each, they draw as 1, 3, 0, 2.
    for (GFX::Shader* pShader : {pSecond, pFirst, pSecond, pFirst}) m_queue.AddOp(&NewOp(pShader));
    m_queue.FlushOpaque(false);
    EXPECT_EQ(ParamCalls(), (Lines{"SetParams 1 shaders/Q.fx 0", "SetParams 3 shaders/Q.fx 0",
                                   "SetParams 0 shaders/Q.fx|PASSES 1 0", "SetParams 2 shaders/Q.fx|PASSES 1 0"}));
    // Clear empties the buckets without removing them, so a shader keeps its bucket from one
    // filling of the queue to the next.
    const size_t uBuckets = m_queue.GetBucketCount();
    m_queue.Clear();
    EXPECT_EQ(m_queue.GetBucketCount(), uBuckets);
    EXPECT_EQ(m_queue.GetOpCount(), 0u);
}

TEST_F(RenderQueue, EveryPassDrawsEveryEntryAgain)
{
    GFX::Shader* pShader = Shader("PASSES 2");
    ASSERT_EQ(pShader->GetPassCount(), 2u);
    m_queue.SetShaderSlot(1);
    m_queue.AddOp(&NewOp(pShader));
    m_queue.AddOp(&NewOp(pShader));
    m_queue.FlushOpaque(false);
    const std::string strName = pShader->GetName();
    // The passes run inside each entry: both passes of operation 0, then both of operation 1. Each
    // pass begins its program and sets the parameters again, while the buffers and the declaration
    // are set once because the two entries share them.
    const Lines expected = {"SetProgram() = S_OK", "SetStreamSource(0, 0, 12) = S_OK", "SetIndices() = S_OK",
                            "SetVertexDeclaration() = S_OK", "SetParams 0 " + strName + " 1", Draw(4, 0, 2),
                            "SetProgram() = S_OK", "SetParams 0 " + strName + " 1", Draw(4, 0, 2),
                            "SetProgram() = S_OK", "SetParams 1 " + strName + " 1", Draw(4, 0, 2),
                            "SetProgram() = S_OK", "SetParams 1 " + strName + " 1", Draw(4, 0, 2)};
    EXPECT_EQ(Timeline({"SetProgram", "SetStream", "SetIndices", "SetVertexDecl", "SetParams", "Draw"}), expected);
}

TEST_F(RenderQueue, StreamsFollowTheRangesAndAreSetOnlyOnAChange)
{
    GFX::VertexBuffer& vb = NewVertexBuffer(64);
    GFX::IndexBuffer& ib = NewIndexBuffer(64);
    // Ranges within the same buffers, at byte offsets as a range list gives them.
    GFX::VertexBuffer ranged;
    ranged.Attach(16, 120, 12, vb.m_pBuffer);
    GFX::IndexBuffer rangedIndices;
    // The two Attach methods order their arguments differently: the index range takes its byte
    // offset first, the vertex range takes it second.
    rangedIndices.Attach(20, ib.m_pBuffer, 16);
    GFX::Shader* pShader = Shader();
    TestOp& a = NewOp(pShader);
    a.pVertices = &ranged;
    a.pIndices = &rangedIndices;
    a.uFirstVertex = 2;
    a.uStartIndex = 3;
    TestOp& b = NewOp(pShader);
    b.pVertices = &ranged;
    b.pIndices = &rangedIndices;
    b.uFirstVertex = 2;
    // Only the start index differs from the first operation. It goes into the draw call, as 10 + 3
    // = 13 and 10 + 6 = 16, so neither buffer is set a second time.
    b.uStartIndex = 6;
    m_queue.SetShaderSlot(1);
    m_queue.AddOp(&a);
    m_queue.AddOp(&b);
    m_queue.FlushOpaque(false);
    // Stream bytes: 2 vertices of 12 past the range's 120; indices: 20 bytes are 10 indices.
    EXPECT_EQ(Timeline({"SetStream", "SetIndices", "Draw"}),
              (Lines{"SetStreamSource(0, 144, 12) = S_OK", "SetIndices() = S_OK", Draw(4, 13, 2),
                     Draw(4, 16, 2)}));
}

TEST_F(RenderQueue, PrimitiveCountsByType)
{
    GFX::Shader* pShader = Shader();
    struct Case {
        uint32_t uType, uIndices, uPrimitives;
    };
    // A strip makes a triangle from each index after the second, 10 - 2 = 8. A list needs three
    // for each, 10 / 3 = 3, and the index left over is ignored.
    for (const Case& c : {Case{D3DPT_TRIANGLESTRIP, 10, 8}, Case{D3DPT_TRIANGLELIST, 10, 3}}) {
        TestOp& op = NewOp(pShader);
        op.uPrimitive = c.uType;
        op.uIndexCount = c.uIndices;
        m_queue.Clear();
        m_queue.SetShaderSlot(0);
        m_queue.AddOp(&op);
        m_queue.FlushOpaque(false);
        EXPECT_EQ(Draws(), Lines{Draw(4, 0, c.uPrimitives, c.uType)});
    }
}

TEST_F(RenderQueue, OrderIndicesReachPastSixteenBits)
{
    GFX::Shader* pShader = Shader();
    // Four more than 65536. The last entry has index 65539, which cut to 16 bits would become 3
    // and name another operation.
    constexpr uint32_t kCount = 65540;
    // Nothing is logged while the entries are added. The filter set before the flush lets through
    // only SetStreamSource, so the log stays short despite the 65540 draws.
    Device().Config().logFilter = [](const std::string&) { return false; };
    m_queue.SetShaderSlot(1);
    for (uint32_t i = 0; i < kCount; ++i) {
        TestOp& op = NewOp(pShader);
        op.bTransparent = true;
        // Only the last operation starts at vertex 7, which is byte 7 * 12 = 84. Drawn last, it
        // causes one stream change after the first binding, two lines in all. Drawn anywhere
        // earlier, it would need a third line to go back to offset 0.
        op.uFirstVertex = i == kCount - 1 ? 7 : 0;
        m_queue.AddOp(&op);
    }
    Device().Config().logFilter = [](const std::string& strCall) { return strCall == "SetStreamSource"; };
    m_queue.FlushTransparent();
    const Lines streams = Timeline({"SetStream"});
    ASSERT_EQ(streams.size(), 2u) << "the last entry drawn last, and in its own place";
    EXPECT_EQ(streams[1], "SetStreamSource(0, 84, 12) = S_OK");
}

TEST_F(RenderQueue, SortKeysFoldBufferSerialsAndOffsets)
{
    GFX::VertexBuffer& vb = NewVertexBuffer(0x20000);
    GFX::IndexBuffer& ib = NewIndexBuffer(64);
    GFX::VertexBuffer ranged;
    ranged.Attach(16, 0x12340, 12, vb.m_pBuffer);
    GFX::IndexBuffer rangedIndices;
    rangedIndices.Attach(20, ib.m_pBuffer, 16);
    // Folds 32 bits to 16 by xor of the two halves. It returns 64 bits because the result is
    // shifted by up to 48 afterwards.
    const auto fold = [](uint32_t x) { return uint64_t((x & 0xFFFF) ^ (x >> 16)); };
    TestOp& op = NewOp(Shader());
    // From the top, 16 bits each: vertex buffer serial, vertex offset, index buffer serial, first
    // index. The 5 is added to the offset as it stands, 0x12340 + 5 = 0x12345, which folds to
    // 0x2345 ^ 1 = 0x2344. The index part is 20 / 2 + 3 = 13.
    const uint64_t uKey = GFX::MakeRenderOpSortKey(op, ranged, rangedIndices, 5, 3);
    EXPECT_EQ(uKey, fold(vb.m_pBuffer->GetSerial()) << 48 | uint64_t(0x2345 ^ 1) << 32 |
                        fold(ib.m_pBuffer->GetSerial()) << 16 | 13u);
    // The call also stores the key in the operation, besides returning it.
    EXPECT_EQ(op.GetStoredSortKey(), uKey);
    EXPECT_LT(vb.m_pBuffer->GetSerial(), ib.m_pBuffer->GetSerial()) << "numbered in creation order";
}

TEST_F(RenderQueue, TheMaterialSwitchesAlphaTestingPerEntry)
{
    GFX::Material tested, untested;
    // A new material has alpha testing on, so only this one needs a change.
    untested.m_uFlags &= ~GFX::Material::kAlphaTest;
    GFX::Shader* pShader = Shader();
    m_queue.SetShaderSlot(1);
    for (GFX::Material* pMaterial : {&tested, &untested, static_cast<GFX::Material*>(nullptr)}) {
        TestOp& op = NewOp(pShader);
        if (pMaterial) op.SetMaterial(pMaterial);
        // The shader is set after the material because SetMaterial fills the slots itself, and
        // these materials have no shaders to put there.
        op.SetShader(1, pShader);
        m_queue.AddOp(&op);
    }
    m_queue.FlushOpaque(false);
    // The first 18 characters end with the comma after the state's number, so the filter matches
    // the state for any value.
    EXPECT_EQ(Timeline({State(D3DRS_ALPHATESTENABLE, 0).substr(0, 18), "SetParams"}),
              (Lines{State(D3DRS_ALPHATESTENABLE, 1), "SetParams 0 shaders/Q.fx 1", State(D3DRS_ALPHATESTENABLE, 0),
                     "SetParams 1 shaders/Q.fx 1", "SetParams 2 shaders/Q.fx 1", State(D3DRS_ALPHATESTENABLE, 0)}))
        << "an operation without a material leaves the state alone; the flush ends with it off";
}

TEST_F(RenderQueue, AnOperationWithoutPrimitivesIsNotDrawn)
{
    GFX::Shader* pShader = Shader();
    m_queue.SetShaderSlot(1);
    TestOp& empty = NewOp(pShader);
    // No indices make no primitives. The operation after it must still be drawn, so an empty entry
    // doesn't end the flush.
    empty.uIndexCount = 0;
    m_queue.AddOp(&empty);
    m_queue.AddOp(&NewOp(pShader));
    m_queue.FlushOpaque(false);
    // One draw, and the device reports nothing (the fixture fails on any report).
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(RenderQueue, AStreamThatCannotBeSetIsReportedAndDrawingGoesOn)
{
    // Without this capability the device refuses a stream offset other than 0. The first operation
    // starts at 0 and binds; the second needs byte 12 and fails.
    Device().Config().caps.DevCaps2 &= ~D3DDEVCAPS2_STREAMOFFSET;
    GFX::Shader* pShader = Shader();
    m_queue.SetShaderSlot(1);
    m_queue.AddOp(&NewOp(pShader));
    TestOp& shifted = NewOp(pShader);
    shifted.uFirstVertex = 1;
    m_queue.AddOp(&shifted);
    m_queue.FlushOpaque(false);
    EXPECT_EQ(m_log.Take("VertexBuffer activation failed").size(), 1u);
    // The failed binding is reported once, and the second draw is still issued with the stream set
    // before it.
    EXPECT_EQ(Draws().size(), 2u);
}

TEST_F(RenderQueue, IndicesThatCannotBeSetAreReportedAndDrawingGoesOn)
{
    GFX::Shader* pShader = Shader();
    m_queue.SetShaderSlot(1);
    // An ordinary operation goes first, so valid indices are already bound when the second binding
    // is refused.
    m_queue.AddOp(&NewOp(pShader));
    // A holder still naming a buffer that was released: the device refuses to bind it.
    IDirect3DIndexBuffer9* pReleased = nullptr;
    ASSERT_EQ(GFX::g_pD3DDevice->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pReleased,
                                                   nullptr),
              D3D_OK);
    pReleased->Release();
    GFX::IndexBuffer stale;
    // The fields are written directly, so the holder looks like a usable range of six indices
    // although its buffer is gone.
    stale.m_pBuffer = pReleased;
    stale.m_uOffset = 0;
    stale.m_uCount = 6;
    TestOp& op = NewOp(pShader);
    op.pIndices = &stale;
    m_queue.AddOp(&op);
    m_queue.FlushOpaque(false);
    // The holder gives up the pointer before it is destroyed at the end of the test.
    stale.m_pBuffer = nullptr;
    EXPECT_EQ(m_log.Take("IndexBuffer activation failed 'D3DERR_INVALIDCALL'.").size(), 1u);
    EXPECT_EQ(Draws().size(), 2u);
    // The fixture fails a test on device messages it doesn't expect, so this one is named for its
    // check as well as compared here.
    m_expectedMessages = {"SetIndices: use of a released index buffer of 0 bytes managed"};
    EXPECT_EQ(Device().Messages(), m_expectedMessages);
}

// The instance cap is a global variable, so tests set the value they need and TearDown puts it
// back to 1 before the base class cleans up.
class RenderQueueBatching : public RenderQueue {
protected:
    // Five operations of one geometry allowing four instances each.
    void AddFive(GFX::Shader* pShader)
    {
        m_queue.SetShaderSlot(0);
        for (int i = 0; i < 5; ++i) {
            TestOp& op = NewOp(pShader);
            op.uMaxInstances = 4;
            m_queue.AddOp(&op);
        }
    }
    void TearDown() override
    {
        GFX::g_varMaxInstanceCap.Set(1);
        RenderQueue::TearDown();
    }
};

TEST_F(RenderQueueBatching, RunsOfOneGeometryDrawAsInstances)
{
    GFX::Shader* pShader = Shader("INSTANCES 4");
    const std::string strName = " " + pShader->GetName() + " 0";
    // Appends the log lines of one batch: the batch parameters from its first operation, the
    // instance parameters of each, then a single draw. Four operations give Draw(16, 0, 8), and a
    // single one still goes through the batch calls with Draw(4, 0, 2).
    const auto batch = [&strName](std::initializer_list<int> ops, Lines& lines) {
        lines.push_back("SetBatchParams " + std::to_string(*ops.begin()) + strName);
        for (int i : ops) lines.push_back("SetInstanceParams " + std::to_string(i) + strName);
        lines.push_back(Draw(4 * uint32_t(ops.size()), 0, 2 * uint32_t(ops.size())));
    };
    Lines fourAndOne, fiveOfOne;
    batch({0, 1, 2, 3}, fourAndOne);
    batch({4}, fourAndOne);
    for (int i = 0; i < 5; ++i) batch({i}, fiveOfOne);
    struct Case {
        int32_t iLimit;
        const Lines& expected;
    };
    // Five operations under a limit of 4 split into four and one. Under a limit of 1 the same
    // shader draws five batches of one.
    for (const Case& c : {Case{4, fourAndOne}, Case{1, fiveOfOne}}) {
        GFX::g_varMaxInstanceCap.Set(c.iLimit);
        ASSERT_EQ(GFX::GetInstanceLimit(), c.iLimit);
        // Emptying m_ops makes the numbers start at 0 again. The queue still holds pointers to the
        // destroyed operations until Clear, so nothing may be flushed between these two lines.
        m_ops.clear();
        m_queue.Clear();
        AddFive(pShader);
        m_queue.FlushOpaque(false);
        EXPECT_EQ(Timeline({"SetParams", "SetBatchParams", "SetInstanceParams", "Draw"}), c.expected) << c.iLimit;
    }
}

TEST_F(RenderQueueBatching, TheCallbackRunsAfterTheParametersAndBeforeTheDraw)
{
    struct Callback : GFX::IRenderObjCallback {
        void OnBeforeDraw(GFX::Shader* pShader) override { note("OnBeforeDraw " + pShader->GetName()); }
        std::function<void(const std::string&)> note;
    };
    GFX::g_varMaxInstanceCap.Set(4);
    GFX::Shader* pPlain = Shader();
    GFX::Shader* pInstanced = Shader("INSTANCES 4");
    Callback callback;
    // Note writes into the log the device calls go to, which is what lets the test see the
    // callback's place among them.
    callback.note = [this](const std::string& strText) { Note(strText); };
    m_queue.SetShaderSlot(1);
    // The plain operation allows four instances too, but its shader has none, so it is drawn with
    // SetParams. The two instanced ones form one batch, and the callback runs once for it, not
    // once for each operation.
    for (GFX::Shader* pShader : {pPlain, pInstanced, pInstanced}) {
        TestOp& op = NewOp(pShader);
        op.uMaxInstances = 4;
        op.SetCallback(&callback);
        m_queue.AddOp(&op);
    }
    m_queue.FlushOpaque(false);
    const std::string strPlain = pPlain->GetName(), strInstanced = pInstanced->GetName();
    EXPECT_EQ(Timeline({"SetParams", "SetBatchParams", "SetInstanceParams", "OnBefore", "Draw"}),
              (Lines{"SetParams 0 " + strPlain + " 1", "OnBeforeDraw " + strPlain, Draw(4, 0, 2),
                     "SetBatchParams 1 " + strInstanced + " 1", "SetInstanceParams 1 " + strInstanced + " 1",
                     "SetInstanceParams 2 " + strInstanced + " 1", "OnBeforeDraw " + strInstanced, Draw(8, 0, 4)}));
}

TEST_F(RenderQueueBatching, EveryPassSetsTheBatchAgain)
{
    GFX::g_varMaxInstanceCap.Set(4);
    GFX::Shader* pShader = Shader("PASSES 2|INSTANCES 4");
    ASSERT_EQ(pShader->GetPassCount(), 2u);
    m_queue.SetShaderSlot(0);
    for (int i = 0; i < 2; ++i) {
        TestOp& op = NewOp(pShader);
        op.uMaxInstances = 4;
        m_queue.AddOp(&op);
    }
    m_queue.FlushOpaque(false);
    const std::string strName = " " + pShader->GetName() + " 0";
    // Two instances share one draw of 8 vertices and 4 triangles. The whole block repeats for the
    // second pass, with no parameters carried over from the first.
    Lines pass = {"SetProgram() = S_OK", "SetBatchParams 0" + strName, "SetInstanceParams 0" + strName,
                  "SetInstanceParams 1" + strName, Draw(8, 0, 4)};
    Lines expected = pass;
    expected.insert(expected.end(), pass.begin(), pass.end());
    EXPECT_EQ(Timeline({"SetProgram", "SetBatchParams", "SetInstanceParams", "Draw"}), expected);
}

TEST_F(RenderQueueBatching, EachFieldOfTheGeometryBreaksABatch)
{
    GFX::g_varMaxInstanceCap.Set(4);
    GFX::Shader* pShader = Shader("INSTANCES 4");
    GFX::VertexBuffer& otherVertices = NewVertexBuffer();
    GFX::IndexBuffer& otherIndices = NewIndexBuffer();
    struct Case {
        const char* szField;
        std::function<void(TestOp&)> change;
        Lines batches;
    };
    // Changing operation 2 of five cuts the run into 0 and 1, 2 alone, and 3 and 4, so the batches
    // begin with 0, 2 and 3. The shader case differs: operation 2 moves to another bucket, the
    // other four close up into one batch of four, and only 0 and 2 begin batches.
    const Lines split = {"0", "2", "3"};
    const Case cases[] = {
        {"first vertex", [](TestOp& op) { op.uFirstVertex = 1; }, split},
        {"vertex buffer", [&](TestOp& op) { op.pVertices = &otherVertices; }, split},
        {"vertex count", [](TestOp& op) { op.uVertexCount = 3; }, split},
        {"index count", [](TestOp& op) { op.uIndexCount = 3; }, split},
        {"start index", [](TestOp& op) { op.uStartIndex = 3; }, split},
        {"index buffer", [&](TestOp& op) { op.pIndices = &otherIndices; }, split},
        {"context flags", [](TestOp& op) { op.SetShaderFlags(0x80); }, split},
        {"shader", [this](TestOp& op) { op.SetShader(0, Shader("INSTANCES 4|OTHER")); }, {"0", "2"}},
    };
    for (const Case& c : cases) {
        m_ops.clear();
        m_queue.Clear();
        m_queue.SetShaderSlot(0);
        for (int i = 0; i < 5; ++i) {
            TestOp& op = NewOp(pShader);
            op.uMaxInstances = 4;
            if (i == 2) c.change(op);
            m_queue.AddOp(&op);
        }
        m_queue.FlushOpaque(false);
        Lines heads;
        // "SetBatchParams " is 15 characters long; the one after it is the number of the batch's
        // first operation.
        for (const std::string& line : Timeline({"SetBatchParams"})) heads.push_back(line.substr(15, 1));
        EXPECT_EQ(heads, c.batches) << c.szField;
    }
    Device().ClearCallLog();
}

TEST_F(RenderQueueBatching, ABatchStopsAtTheShadersOwnCapacity)
{
    GFX::g_varMaxInstanceCap.Set(4);
    // The cap and the operations allow four, but the shader has room for two, so five operations
    // draw as two, two and one.
    AddFive(Shader("INSTANCES 2"));
    m_queue.FlushOpaque(false);
    EXPECT_EQ(Draws(), (Lines{Draw(8, 0, 4), Draw(8, 0, 4), Draw(4, 0, 2)}));
}

} // namespace
