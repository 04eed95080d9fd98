// Vertex and index wrappers, the engine-wide lists, the dynamic stack across
// resets and the deferred writes.
#include "tests/GFX/RenderDeviceFixture.h"

#include <cstring>
#include <thread>

#include "GFX/Device/reDXError.h"
#include "GFX/Device/reDeferredWrites.h"
#include "GFX/Device/reDynVBStack.h"
#include "GFX/Device/reSimpleBufferLists.h"

using namespace GFX;
using namespace Platform::D3D9;

namespace {

class Buffers : public RenderDeviceFixture {
protected:
    void SetUp() override { ASSERT_TRUE(Start()); }
    // The queue of deferred writes outlives a single test. It is emptied while the device still
    // exists, so that no write is left over for the next test.
    void TearDown() override
    {
        DiscardDeferredWrites(0);
        RenderDeviceFixture::TearDown();
    }
    // The bytes of the buffer behind a wrapper.
    static const std::vector<uint8_t>& BytesOf(IDirect3DVertexBuffer9* p) { return static_cast<CVertexBuffer*>(p)->m_bytes; }
    // The downcast holds because the fixture's device creates these recording classes, whose bytes
    // can be read without a lock.
    static const std::vector<uint8_t>& BytesOf(IDirect3DIndexBuffer9* p) { return static_cast<CIndexBuffer*>(p)->m_bytes; }
};

struct LockCase {
    uint32_t uFlags;  // of CreateVertexBuffer
    uint32_t uMode;
    const char* szCall;
};

TEST_F(Buffers, LockFlagsFollowTheBufferAndTheMode)
{
    // Locking 2 vertices from vertex 4 at a stride of 16 gives offset 64 and size 32. Only a
    // dynamic buffer passes its mode on, as D3DLOCK_NOOVERWRITE (0x1000) or D3DLOCK_DISCARD
    // (0x2000). A managed buffer and the unknown mode 7 lock with no flags.
    const LockCase cases[] = {
        {kVertexBufferManaged, kLockDiscard, "VertexBuffer::Lock(64, 32, 0x0) = S_OK"},
        {0, kLockNoOverwrite, "VertexBuffer::Lock(64, 32, 0x1000) = S_OK"},
        {0, kLockDiscard, "VertexBuffer::Lock(64, 32, 0x2000) = S_OK"},
        {0, 7, "VertexBuffer::Lock(64, 32, 0x0) = S_OK"},
    };
    for (const LockCase& c : cases) {
        VertexBuffer vb;
        ASSERT_TRUE(CreateVertexBuffer(vb, 10, 16, c.uFlags));
        EXPECT_EQ(vb.m_bDynamic, c.uFlags == 0);
        // Takes the calls made so far, such as the creation, out of the record before the lock is
        // made.
        Calls("");
        ASSERT_NE(vb.Lock(4, 2, c.uMode), nullptr);
        vb.Unlock();
        EXPECT_EQ(Calls("VertexBuffer::Lock"), std::vector<std::string>{c.szCall});
    }
    VertexBuffer vb;
    ASSERT_TRUE(CreateVertexBuffer(vb, 10, 16, kVertexBufferManaged));
    // 8 + 3 = 11 vertices, one more than the buffer's 10.
    EXPECT_EQ(vb.Lock(8, 3, 0), nullptr) << "past the range";
    EXPECT_STREQ(GetDXErrorText(), "VertexBuffer lock failed 'D3DERR_INVALIDCALL'.\n");
    // 0x10000000 vertices of 16 bytes are exactly 2^32, which wraps to 0 in 32 bits. Direct3D
    // takes a size of 0 as the whole buffer, so the size has to be checked before it is narrowed.
    EXPECT_EQ(vb.Lock(0, 0x10000000, 0), nullptr) << "4 GB and more";
}

TEST_F(Buffers, AFailedCreationIsReportedWithItsSize)
{
    // Makes the next creation fail. The setting is used up by that failure, so it is made again
    // for the index buffer below.
    Adapter().uFailCreationAt = 1;
    VertexBuffer vb;
    EXPECT_FALSE(CreateVertexBuffer(vb, 100, 24, kVertexBufferManaged));
    EXPECT_STREQ(GetDXErrorText(), "failed to allocate IDirect3DVertexBuffer9 (2400 bytes) 'D3DERR_OUTOFVIDEOMEMORY'.\n");
    EXPECT_TRUE(m_pDevice->IsDeviceFailed());
    EXPECT_FALSE(vb.HasRange());

    // Cleared in between, so the second check shows that the index buffer's failure marks the
    // device by itself.
    m_pDevice->ClearDeviceFailed();
    Adapter().uFailCreationAt = 1;
    IndexBuffer ib;
    EXPECT_FALSE(CreateIndexBuffer16(ib, 300));
    EXPECT_STREQ(GetDXErrorText(), "Failed to allocate IDirect3DIndexBuffer9 (600 bytes) 'D3DERR_OUTOFVIDEOMEMORY'.\n");
    EXPECT_TRUE(m_pDevice->IsDeviceFailed());
}

TEST_F(Buffers, WrappersShareABufferByReference)
{
    VertexBuffer whole, part;
    ASSERT_TRUE(CreateVertexBuffer(whole, 8, 4, kVertexBufferManaged));
    // The part begins at byte 16 of the shared buffer and takes a reference of its own, which is
    // why freeing the first wrapper does not release the buffer.
    part.Attach(2, 16, 4, whole.m_pBuffer);
    whole.Free();
    EXPECT_EQ(whole.m_uOffset, kNoOffset);
    EXPECT_EQ(Device().CountLive(ResourceKind::VertexBuffer), 1u) << "the part holds it";
    Calls("");
    // With true the stream starts at the part's offset plus the first vertex, 16 + 1 * 4 = 20.
    // With false it starts at 0 and neither of the two is added.
    part.Activate(1, 1, true);
    part.Activate(2, 1, false);
    const std::vector<std::string> expected = {"SetStreamSource(1, 20, 4) = S_OK", "SetStreamSource(2, 0, 4) = S_OK"};
    EXPECT_EQ(Calls("SetStreamSource"), expected);
    // A bound stream holds its buffer too, so both are unbound before the count of live buffers
    // can fall to 0.
    Device().SetStreamSource(1, nullptr, 0, 0);
    Device().SetStreamSource(2, nullptr, 0, 0);
    part.Free();
    EXPECT_EQ(Device().CountLive(ResourceKind::VertexBuffer), 0u);
}

TEST_F(Buffers, TheSimpleListsAlwaysMakeManagedBuffers)
{
    SimpleVertexBufferList vertices;
    SimpleIndexBufferList indices;
    VertexBuffer vb;
    IndexBuffer ib;
    // The flags are 0, which makes a dynamic buffer when passed straight to CreateVertexBuffer.
    // The list turns it into a managed one.
    ASSERT_TRUE(vertices.Alloc(vb, 4, 12, 0));
    ASSERT_TRUE(indices.Alloc(ib, 6, 0));
    D3DVERTEXBUFFER_DESC desc;
    vb.m_pBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(vb.m_bDynamic, 0);
    EXPECT_EQ(vertices.GetBufferCount(), 1u);
    EXPECT_EQ(indices.GetBufferCount(), 1u);
    // This list gives a wrapper a whole buffer and keeps no ranges, so both figures stay 0 even
    // with a buffer allocated.
    EXPECT_EQ(vertices.GetLiveCount() + vertices.GetFreeBytes(), 0u);
    Calls("");
    ib.Activate();
    EXPECT_EQ(Calls("SetIndices").size(), 1u);
    Device().SetIndices(nullptr);
    vertices.Free(vb);
    indices.Free(ib);
    // Freeing an empty wrapper again must not lower the count a second time.
    vertices.Free(vb);
    EXPECT_EQ(vertices.GetBufferCount(), 0u);
    EXPECT_EQ(indices.GetBufferCount(), 0u);
    EXPECT_EQ(Device().CountLive(ResourceKind::VertexBuffer) + Device().CountLive(ResourceKind::IndexBuffer), 0u);
}

TEST_F(Buffers, TheDynamicStackHandsOutConsecutiveRanges)
{
    std::unique_ptr<IDynVbStack> pStack(DynVBStack::Create(1000));
    ASSERT_NE(pStack, nullptr);
    // The size is asked for in vertices of 32 bytes: 1000 * 32 = 32000.
    EXPECT_EQ(pStack->GetTotalBytes(), 32000u);
    // Held by pointer so that the test chooses when each wrapper dies and returns its range. The
    // stack is declared before the wrappers and so is destroyed after them.
    auto pA = std::make_unique<VertexBuffer>(), pB = std::make_unique<VertexBuffer>();
    VertexBuffer c;
    ASSERT_TRUE(pStack->Alloc(*pA, 500, 32, 0));
    // 500 * 32 = 16000 bytes are taken, and 600 * 32 = 19200 do not fit in the other 16000. The
    // failure moves nothing, so the next range starts at 16000 and ends at 17600, leaving 14400.
    EXPECT_FALSE(pStack->Alloc(*pB, 600, 32, 0));
    ASSERT_TRUE(pStack->Alloc(*pB, 100, 16, 0));
    EXPECT_EQ(pB->m_uOffset, 16000u);
    EXPECT_EQ(pB->m_pManager, pStack.get());
    EXPECT_EQ(pStack->GetFreeBytes(), 14400u);
    EXPECT_EQ(pStack->GetLiveCount(), 2u);

    // Allocating again takes the wrapper's range back first.
    ASSERT_TRUE(pStack->Alloc(*pB, 10, 16, 0));
    // The top does not move back when a single range is returned: the new range follows the old
    // end at 17600, and the 1600 bytes from 16000 stay unused until the stack restarts.
    EXPECT_EQ(pB->m_uOffset, 17600u);
    EXPECT_EQ(pStack->GetLiveCount(), 2u);
    // Cleared here so that the mark seen below can come only from the last live range going away,
    // not from the first of the two.
    pStack->ClearRestarted();
    pA.reset();
    EXPECT_FALSE(pStack->IsRestarted());
    pB.reset();
    EXPECT_TRUE(pStack->IsRestarted());
    ASSERT_TRUE(pStack->Alloc(c, 1, 32, 0));
    EXPECT_EQ(c.m_uOffset, 0u) << "the top returned to 0";
}

TEST_F(Buffers, AResetEmptiesEveryRangeOfTheStack)
{
    std::unique_ptr<IDynVbStack> pStack(DynVBStack::Create(100));
    VertexBuffer a, b;
    ASSERT_TRUE(pStack->Alloc(a, 10, 32, 0));
    ASSERT_TRUE(pStack->Alloc(b, 10, 32, 0));
    EXPECT_EQ(Device().Reset(&g_d3dpp), D3DERR_INVALIDCALL) << "Direct3D itself refuses while the buffer lives";
    // Succeeds where the direct call fails because the stack lets go of its buffer before the
    // reset and has one again afterwards.
    ASSERT_TRUE(m_pDevice->Reset());
    // The wrappers lose both their range and their manager, so freeing them later cannot lower the
    // count of a stack that has already started over.
    for (const VertexBuffer* p : {&a, &b}) {
        EXPECT_FALSE(p->HasRange());
        EXPECT_EQ(p->m_pManager, nullptr);
    }
    EXPECT_EQ(pStack->GetLiveCount(), 0u);
    EXPECT_EQ(pStack->GetTotalBytes(), 3200u);
    // Takes the full 3200 bytes, which fits only if the top is back at 0.
    ASSERT_TRUE(pStack->Alloc(a, 100, 32, 0));
}

TEST_F(Buffers, DeferredWritesReachTheBufferWhenFlushed)
{
    VertexBuffer vb;
    IndexBuffer ib;
    ASSERT_TRUE(CreateVertexBuffer(vb, 2, 4, kVertexBufferManaged));
    ASSERT_TRUE(CreateIndexBuffer16(ib, 3));
    // The array is handed over to the queue, so the test does not delete it. The index data below
    // stays with the caller, because kDataCopied makes the queue take a copy.
    uint8_t* pVertices = new uint8_t[8]{1, 2, 3, 4, 5, 6, 7, 8};
    const uint16_t indices[3] = {7, 8, 9};
    WriteVertexData(vb, pVertices, false);
    WriteIndexData(ib, reinterpret_cast<const uint8_t*>(indices), kDataCopied, false);
    EXPECT_TRUE(HasDeferredWork());
    EXPECT_EQ(BytesOf(vb.m_pBuffer)[0], 0);
    FlushDeferredWork();
    EXPECT_FALSE(HasDeferredWork());
    EXPECT_EQ(BytesOf(vb.m_pBuffer)[7], 8);
    uint16_t read[3];
    std::memcpy(read, BytesOf(ib.m_pBuffer).data(), 6);
    EXPECT_EQ(read[2], 9);

    // At once, a copy is not made and the caller's memory stays the caller's.
    const uint16_t again[3] = {1, 1, 1};
    WriteIndexData(ib, reinterpret_cast<const uint8_t*>(again), kDataCopied, true);
    EXPECT_FALSE(HasDeferredWork());
    std::memcpy(read, BytesOf(ib.m_pBuffer).data(), 6);
    EXPECT_EQ(read[0], 1);
}

TEST_F(Buffers, FreeingAWrapperDropsItsQueuedWrites)
{
    // Held by pointer so that it can be destroyed while writes for it are still queued.
    auto pDoomed = std::make_unique<VertexBuffer>();
    VertexBuffer kept;
    ASSERT_TRUE(CreateVertexBuffer(*pDoomed, 1, 4, kVertexBufferManaged));
    ASSERT_TRUE(CreateVertexBuffer(kept, 1, 4, kVertexBufferManaged));
    WriteVertexData(*pDoomed, new uint8_t[4]{1, 1, 1, 1}, false);
    WriteVertexData(kept, new uint8_t[4]{2, 2, 2, 2}, false);
    // A loader thread queues while the render side frees a wrapper.
    std::thread loader([&] { WriteVertexData(kept, new uint8_t[4]{3, 3, 3, 3}, false); });
    // Removes the doomed wrapper's entry while the loader may be adding one, so both need the
    // queue's lock. Of three entries the two for kept remain, and since they run in order the 3
    // ends up in the buffer.
    pDoomed.reset();
    loader.join();
    EXPECT_EQ(GetDeferredWriteCount(), 2u);
    FlushDeferredWork();
    EXPECT_EQ(BytesOf(kept.m_pBuffer)[0], 3);
}

TEST_F(Buffers, DiscardingCutsTheQueue)
{
    VertexBuffer vb;
    ASSERT_TRUE(CreateVertexBuffer(vb, 1, 4, kVertexBufferManaged));
    for (uint8_t i = 1; i <= 3; ++i) WriteVertexData(vb, new uint8_t[4]{i, i, i, i}, false);
    // The argument is how many entries to keep, counted from the oldest: of the writes 1, 2 and 3
    // the first survives.
    DiscardDeferredWrites(1);
    EXPECT_EQ(GetDeferredWriteCount(), 1u);
    FlushDeferredWork();
    EXPECT_EQ(BytesOf(vb.m_pBuffer)[0], 1);
}

TEST_F(Buffers, ObjectUpdatesPassToTheirHandlerBeforeTheWrites)
{
    // Static so that the handler can reach it without a capture. It therefore keeps its contents
    // between repeated runs and has to be cleared first.
    static std::vector<int32_t> s_seen;
    s_seen.clear();
    SetObjectUpdateHandler([](const DeferredObjectUpdate& u) { s_seen.push_back(u.iValue); });
    QueueObjectUpdate({nullptr, 4, 0.5f, 1.5f});
    QueueObjectUpdate({nullptr, 5, 0.0f, 0.0f});
    EXPECT_TRUE(HasDeferredWork());
    FlushDeferredWork();
    EXPECT_EQ(s_seen, (std::vector<int32_t>{4, 5}));
    EXPECT_FALSE(HasDeferredWork());
    // The handler is shared by the whole process and would otherwise stay installed after this
    // test.
    SetObjectUpdateHandler(nullptr);
}

} // namespace
