// Direct3D 9's rules, held alike by both back ends.
#include <future>
#include <thread>

#include "tests/Platform/D3D9/DeviceFixture.h"

using namespace DeviceTest;

namespace {

// Checks Direct3D 9's rules on the recording and the GL back end through one set of tests, judged
// by return codes, the device's messages and texels read back. Each test starts from the fixture's
// fresh 64 x 64 windowed device and adapter, which TearDown releases after it. A test therefore
// gives back its own resources first, save the last one, which leaves a buffer on purpose and
// releases the device itself.
class Conformance : public DeviceFixture {
protected:
    IDirect3DVertexBuffer9* MakeVertices(uint32_t uBytes, uint32_t uUsage = D3DUSAGE_WRITEONLY,
                                         D3DPOOL pool = D3DPOOL_MANAGED)
    {
        IDirect3DVertexBuffer9* pBuffer = nullptr;
        // ASSERT_EQ returns without a value, so it does not compile in a helper that returns a
        // pointer. EXPECT_EQ records the failure and the caller goes on with whatever pBuffer
        // holds.
        EXPECT_EQ(m_pDevice->CreateVertexBuffer(uBytes, uUsage, 0, pool, &pBuffer, nullptr), D3D_OK);
        return pBuffer;
    }
    IDirect3DVertexDeclaration9* MakePositionDecl()
    {
        // One FLOAT3 is 12 bytes, the stride the draw tests bind.
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END};
        IDirect3DVertexDeclaration9* pDecl = nullptr;
        EXPECT_EQ(m_pDevice->CreateVertexDeclaration(elements, &pDecl), D3D_OK);
        return pDecl;
    }
};

TEST_P(Conformance, ClearFillsTheViewportOnly)
{
    // Black goes over the whole target while the viewport still spans it, so texels outside the
    // later viewport have a known colour.
    ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    const D3DVIEWPORT9 viewport{8, 16, 20, 10, 0.0f, 1.0f};
    ASSERT_EQ(m_pDevice->SetViewport(&viewport), D3D_OK);
    ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF20C040, 1.0f, 0), D3D_OK);
    // The viewport covers columns 8 to 27 (8 + 20 - 1) and rows 16 to 25 (16 + 10 - 1). These two
    // probes are its opposite corners; the next three lie one pixel to the left, to the right and
    // below.
    EXPECT_EQ(BackBufferTexel(8, 16), 0xFF20C040u);
    EXPECT_EQ(BackBufferTexel(27, 25), 0xFF20C040u);
    EXPECT_EQ(BackBufferTexel(7, 16), 0xFF000000u);
    EXPECT_EQ(BackBufferTexel(28, 25), 0xFF000000u);
    EXPECT_EQ(BackBufferTexel(8, 26), 0xFF000000u);
}

TEST_P(Conformance, DescriptionsAndCountsFollowTheResources)
{
    IDirect3DTexture9* pTexture = nullptr;
    // A level count of 0 asks for the full chain: 32 x 16, 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1,
    // six levels.
    ASSERT_EQ(m_pDevice->CreateTexture(32, 16, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
    EXPECT_EQ(pTexture->GetLevelCount(), 6u);
    D3DSURFACE_DESC desc;
    // Level 5 halves 16 past zero, so the height must stop at 1.
    ASSERT_EQ(pTexture->GetLevelDesc(5, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 1u);
    EXPECT_EQ(desc.Height, 1u);
    EXPECT_EQ(desc.Format, D3DFMT_DXT1);
    EXPECT_EQ(m_pDevice->CountLive(ResourceKind::Texture), 1u);

    IDirect3DSurface9* pLevel = nullptr;
    ASSERT_EQ(pTexture->GetSurfaceLevel(1, &pLevel), D3D_OK);
    EXPECT_EQ(pTexture->Release(), 1u) << "the level holds its texture";
    // The level held the last reference to the texture, so releasing it ends both and the live
    // count falls to 0.
    EXPECT_EQ(pLevel->Release(), 0u);
    EXPECT_EQ(m_pDevice->CountLive(ResourceKind::Texture), 0u);

    // The released texture stays behind and reports its use.
    EXPECT_EQ(pTexture->GetLevelDesc(0, &desc), D3DERR_INVALIDCALL);
    EXPECT_TRUE(HasMessage("use of a released texture 32 x 16 dxt1"));
}

TEST_P(Conformance, ResetWaitsForTheDefaultPoolAndStateBlocks)
{
    IDirect3DTexture9* pTarget = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pTarget,
                                       nullptr),
              D3D_OK);
    IDirect3DStateBlock9* pBlock = nullptr;
    ASSERT_EQ(m_pDevice->CreateStateBlock(D3DSBT_ALL, &pBlock), D3D_OK);
    // This managed buffer lives through both Resets, which shows that only the texture and the
    // state block stand in the way.
    IDirect3DVertexBuffer9* pManaged = MakeVertices(64);

    D3DPRESENT_PARAMETERS params = WindowedParams(32, 32);
    EXPECT_EQ(m_pDevice->Reset(&params), D3DERR_INVALIDCALL);
    EXPECT_TRUE(HasMessage("Reset: the texture 16 x 16 a8r8g8b8 default pool still lives"));
    EXPECT_TRUE(HasMessage("Reset: the state block still lives"));

    // Both must go before the second try, since either one alone makes Reset fail.
    pTarget->Release();
    pBlock->Release();
    EXPECT_EQ(m_pDevice->Reset(&params), D3D_OK);
    EXPECT_EQ(m_pDevice->Params().BackBufferWidth, 32u);
    pManaged->Release();
}

TEST_P(Conformance, LocksOutOfRangeTwiceOrDiscardingStaticDataFail)
{
    IDirect3DVertexBuffer9* pStatic = MakeVertices(64);
    void* p = nullptr;
    // 32 + 33 is 65, one byte past the end of the buffer.
    EXPECT_EQ(pStatic->Lock(32, 33, &p, 0), D3DERR_INVALIDCALL);
    // The range fits, so the refusal comes from the discard flag on a buffer made without
    // D3DUSAGE_DYNAMIC.
    EXPECT_EQ(pStatic->Lock(0, 64, &p, D3DLOCK_DISCARD), D3DERR_INVALIDCALL);
    ASSERT_EQ(pStatic->Lock(32, 0, &p, 0), D3D_OK);
    // Bytes 0 to 3 lie outside the open lock, which starts at 32; a second lock is refused even
    // so.
    EXPECT_EQ(pStatic->Lock(0, 4, &p, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(pStatic->Unlock(), D3D_OK);
    EXPECT_EQ(pStatic->Unlock(), D3DERR_INVALIDCALL);

    IDirect3DVertexBuffer9* pDynamic = MakeVertices(64, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
    EXPECT_EQ(pDynamic->Lock(0, 64, &p, D3DLOCK_DISCARD), D3D_OK);
    EXPECT_EQ(pDynamic->Unlock(), D3D_OK);

    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    // The right edge of 9 passes the width of 8. Right and bottom are exclusive, so the 8 in the
    // next rectangle is allowed.
    const RECT outside{4, 4, 9, 8};
    EXPECT_EQ(pTexture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    const RECT inside{4, 4, 8, 8};
    ASSERT_EQ(pTexture->LockRect(0, &locked, &inside, 0), D3D_OK);
    // The pitch is that of the full row, 8 texels of 4 bytes, though only 4 columns are locked.
    EXPECT_EQ(locked.Pitch, 32);
    EXPECT_EQ(pTexture->UnlockRect(0), D3D_OK);
    pTexture->Release();
    pStatic->Release();
    pDynamic->Release();
}

TEST_P(Conformance, DrawsNeedAScene_AndTheirDataBound)
{
    // Room for exactly one triangle, so any draw that reaches vertex 3 is out of range.
    IDirect3DVertexBuffer9* pVertices = MakeVertices(3 * 12);
    IDirect3DVertexDeclaration9* pDecl = MakePositionDecl();
    m_pDevice->SetVertexDeclaration(pDecl);
    m_pDevice->SetStreamSource(0, pVertices, 0, 12);
    // Declaration and stream are already bound, which leaves the missing scene as the reason for
    // the failure.
    EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    EXPECT_TRUE(HasMessage("outside a scene"));

    ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
    EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    // Starting at vertex 1 needs vertices 1 to 3, and the buffer ends at 2.
    EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), D3DERR_INVALIDCALL)
        << "no index buffer";
    IDirect3DIndexBuffer9* pIndices = nullptr;
    // Six bytes hold three 16-bit indices, enough for one triangle from index 0. Below, a vertex
    // count of 4 overruns the vertices and a start index of 1 overruns the indices.
    ASSERT_EQ(m_pDevice->CreateIndexBuffer(6, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices, nullptr),
              D3D_OK);
    m_pDevice->SetIndices(pIndices);
    EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), D3D_OK);
    EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 1, 1), D3DERR_INVALIDCALL);
    // A start index counts indices: only the minimum index and the vertex count bound the vertices.
    IDirect3DIndexBuffer9* pMoreIndices = nullptr;
    ASSERT_EQ(m_pDevice->CreateIndexBuffer(24, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pMoreIndices,
                                           nullptr),
              D3D_OK);
    m_pDevice->SetIndices(pMoreIndices);
    // The 24 bytes hold 12 indices, so a start of 9 takes the last three. Were the start counted
    // against the three vertices, this draw would fail.
    EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 9, 1), D3D_OK);
    m_pDevice->SetIndices(pIndices);
    pMoreIndices->Release();

    // Drawing from memory leaves stream 0 unbound.
    const float triangle[9] = {};
    EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 12), D3D_OK);
    EXPECT_EQ(m_pDevice->State().streams[0].pBuffer, nullptr);
    // The declaration and the scene are still in place; only the emptied stream makes this fail.
    EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
    pIndices->Release();
    pDecl->Release();
    pVertices->Release();
}

TEST_P(Conformance, ALostDeviceDrawsNothingUntilItIsReset)
{
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    m_pDevice->LoseDevice();
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // A lost device answers D3D_OK and drops the clear, while Present reports the loss. The blue
    // texel read below proves that the red never arrived.
    EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(BackBufferTexel(0, 0), 0xFF0000FFu);

    D3DPRESENT_PARAMETERS params = WindowedParams(64, 64);
    ASSERT_EQ(m_pDevice->Reset(&params), D3D_OK);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_P(Conformance, ManagedContentsSurviveAReset)
{
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // In a level 4 texels wide, index 5 is texel (1, 1).
    static_cast<uint32_t*>(locked.pBits)[5] = 0x12345678;
    pTexture->UnlockRect(0);
    m_pDevice->LoseDevice();
    D3DPRESENT_PARAMETERS params = WindowedParams(64, 64);
    ASSERT_EQ(m_pDevice->Reset(&params), D3D_OK);
    ASSERT_EQ(pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[5], 0x12345678u);
    pTexture->UnlockRect(0);
    pTexture->Release();
}

TEST_P(Conformance, AWindowedBackBufferOfSizeZeroTakesTheClientSize)
{
    // The configured client size is what Reset falls back on when the parameters give 0.
    m_pD3D->Config().uClientWidth = 48;
    m_pD3D->Config().uClientHeight = 40;
    D3DPRESENT_PARAMETERS params = WindowedParams(0, 0);
    ASSERT_EQ(m_pDevice->Reset(&params), D3D_OK);
    // Reset writes the size it chose into the caller's structure.
    EXPECT_EQ(params.BackBufferWidth, 48u);
    EXPECT_EQ(params.BackBufferHeight, 40u);
}

TEST_P(Conformance, PresentLeavesTheBackBufferAtTheClearColour)
{
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
    const D3DVIEWPORT9 corner{0, 0, 4, 4, 0.0f, 1.0f};
    // The white clear reaches only the 4 x 4 corner, so texel (40, 40) is still 0xFF336699 until
    // Present fills the whole buffer with the last clear colour.
    m_pDevice->SetViewport(&corner);
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    ASSERT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(BackBufferTexel(1, 1), 0xFFFFFFFFu) << "the last clear colour was white";
    EXPECT_EQ(BackBufferTexel(40, 40), 0xFFFFFFFFu);
    EXPECT_EQ(m_pDevice->PresentCount(), 1u);
}

TEST_P(Conformance, OnlyTheThreadHoldingTheDeviceCallsIt)
{
    HRESULT hr = D3D_OK;
    // Joining at once ends the thread before hr is read.
    std::thread([&] { hr = m_pDevice->BeginScene(); }).join();
    EXPECT_EQ(hr, D3DERR_INVALIDCALL);
    EXPECT_TRUE(HasMessage("BeginScene: called from a thread that does not hold the device"));

    // A hand-over: the holder names the next thread, which hands it back.
    std::promise<void> handedOver;
    // Taken here, because inside the worker get_id would give the worker's own id.
    const std::thread::id main = std::this_thread::get_id();
    std::thread worker([&] {
        // The worker's id exists only once the thread has started, so it waits here until it has
        // been made the holder. Without the wait BeginScene could run too early and be refused.
        handedOver.get_future().wait();
        hr = m_pDevice->BeginScene();
        // Each call depends on the one before, so hr keeps the first failure.
        if (SUCCEEDED(hr)) hr = m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
        if (SUCCEEDED(hr)) hr = m_pDevice->EndScene();
        // Handed back even after a failure, since the main thread still has to read the back
        // buffer and release the device.
        m_pDevice->SetOwnerThread(main);
    });
    m_pDevice->SetOwnerThread(worker.get_id());
    handedOver.set_value();
    worker.join();
    EXPECT_EQ(hr, D3D_OK);
    EXPECT_EQ(BackBufferTexel(3, 3), 0xFF102030u);
}

TEST_P(Conformance, ResourcesLeftAtTheEndAreListed)
{
    IDirect3DVertexBuffer9* pForgotten = MakeVertices(128);
    (void)pForgotten;
    m_pDevice->Release();
    // Null keeps TearDown from releasing the device a second time. The adapter lives on, and its
    // leak list is read next.
    m_pDevice = nullptr;
    ASSERT_EQ(m_pD3D->Leaks().size(), 1u);
    EXPECT_EQ(m_pD3D->Leaks()[0], "vertex buffer of 128 bytes managed (1 references)");
}

// The string picks the adapter in SetUp and also ends the test's name, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, Conformance, ::testing::Values("recording", "gl"), BackendName);

} // namespace
