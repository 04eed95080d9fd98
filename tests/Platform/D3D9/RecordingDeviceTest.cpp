// What only the recording device offers: its call log, scripted adapters,
// injected failures and the bytes of copies.
#include "tests/Platform/D3D9/DeviceFixture.h"

using namespace DeviceTest;

namespace {

// Each test calls Make itself instead of relying on SetUp, so that it can fill in the adapter
// configuration before the device exists.
class Recording : public ::testing::Test {
protected:
    void Make(AdapterConfig config = DefaultAdapterConfig())
    {
        m_pD3D = CreateRecordingDirect3D(std::move(config));
        D3DPRESENT_PARAMETERS params = WindowedParams(16, 16);
        IDirect3DDevice9* pDevice = nullptr;
        ASSERT_EQ(m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &pDevice), D3D_OK);
        // Set only once creation has succeeded; until then it stays null and TearDown skips it.
        m_pDevice = static_cast<CDevice9*>(pDevice);
    }
    void TearDown() override
    {
        if (m_pDevice) m_pDevice->Release();
        if (m_pD3D) m_pD3D->Release();
    }
    CDirect3D9* m_pD3D = nullptr;
    CDevice9* m_pDevice = nullptr;
};

TEST_F(Recording, TheCallLogHoldsTheCallsItsFilterPasses)
{
    AdapterConfig config = DefaultAdapterConfig();
    // The filter is given the bare method name, without the arguments and result that the log
    // entry carries.
    config.logFilter = [](const std::string& strCall) { return strCall != "SetRenderState"; };
    Make(config);
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_pDevice->BeginScene();
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    // No EndScene came between, so this second call must fail, and the log must keep failed calls
    // with their result too.
    m_pDevice->BeginScene();
    // An entry lists the count, flags, colour, depth and stencil of Clear but not its rectangle
    // pointer; 0x1 is D3DCLEAR_TARGET. SetRenderState succeeded in being called yet leaves no
    // entry.
    const std::vector<std::string> expected = {"BeginScene() = S_OK", "Clear(0, 0x1, 0xFF00FF00, 1, 0) = S_OK",
                                               "BeginScene() = D3DERR_INVALIDCALL"};
    EXPECT_EQ(m_pDevice->CallLog(), expected);
}

TEST_F(Recording, AnAdapterAnswersWhatTheTestSets)
{
    AdapterConfig config = DefaultAdapterConfig();
    config.caps.PixelShaderVersion = 0xFFFF0104;
    std::strcpy(config.identifier.Description, "Radeon 9200");
    config.identifier.VendorId = 0x1002;
    // With no quality levels the multisample query below answers D3DERR_NOTAVAILABLE.
    config.uQualityLevels = 0;
    config.formatAnswer = [](uint32_t, D3DRESOURCETYPE, D3DFORMAT format) {
        return format == D3DFMT_R32F ? D3DERR_NOTAVAILABLE : D3D_OK;
    };
    Make(config);
    D3DCAPS9 caps;
    m_pD3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps);
    // The low word holds the shader version, major in the high byte and minor in the low one:
    // 0x0104 is 1.4.
    EXPECT_EQ(caps.PixelShaderVersion & 0xFFFF, 0x0104u);
    D3DADAPTER_IDENTIFIER9 id;
    m_pD3D->GetAdapterIdentifier(0, 0, &id);
    EXPECT_STREQ(id.Description, "Radeon 9200");
    EXPECT_EQ(m_pD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                        D3DFMT_R32F),
              D3DERR_NOTAVAILABLE);
    uint32_t uLevels = 0;
    EXPECT_EQ(m_pD3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 1, D3DMULTISAMPLE_NONMASKABLE,
                                                 &uLevels),
              D3DERR_NOTAVAILABLE);
}

TEST_F(Recording, TheNthCreationFails_AndTheBudgetBounds)
{
    AdapterConfig config = DefaultAdapterConfig();
    // Each surface takes 16 * 16 * 4 = 1024 bytes, so 2048 + 4096 = 6144 in all. One buffer of
    // 4097 bytes is a byte too many, while 4096 fits exactly and leaves 0.
    config.uDefaultPoolBudget = (16 * 16 * 4 * 2) + 4096;  // the back buffer and its depth, then 4 KB
    Make(config);
    IDirect3DVertexBuffer9* pBuffer = nullptr;
    EXPECT_EQ(m_pDevice->CreateVertexBuffer(4097, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &pBuffer, nullptr),
              D3DERR_OUTOFVIDEOMEMORY);
    // This also shows that the refused creation above used up none of the budget.
    ASSERT_EQ(m_pDevice->CreateVertexBuffer(4096, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &pBuffer, nullptr), D3D_OK);
    EXPECT_EQ(m_pDevice->GetAvailableTextureMem(), 0u);
    pBuffer->Release();

    // The count starts here, not at the device's first resource: the first index buffer succeeds,
    // the second fails with the result set below, and the third succeeds because the failure
    // happens once.
    m_pD3D->Config().uFailCreationAt = 2;
    m_pD3D->Config().failCreationResult = E_OUTOFMEMORY;
    IDirect3DIndexBuffer9* pIndices = nullptr;
    ASSERT_EQ(m_pDevice->CreateIndexBuffer(8, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices, nullptr), D3D_OK);
    pIndices->Release();
    EXPECT_EQ(m_pDevice->CreateIndexBuffer(8, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices, nullptr), E_OUTOFMEMORY);
    ASSERT_EQ(m_pDevice->CreateIndexBuffer(8, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices, nullptr), D3D_OK);
    pIndices->Release();
}

TEST_F(Recording, CooperativeLevelAndResetFollowTheirScripts)
{
    Make();
    // Each TestCooperativeLevel takes the next answer. Present reports the current state without
    // taking one, which is why DEVICENOTRESET is still there for the second query.
    m_pD3D->Config().cooperativeScript = {D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET};
    m_pD3D->Config().resetScript = {D3DERR_DRIVERINTERNALERROR};
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS params = WindowedParams(16, 16);
    EXPECT_EQ(m_pDevice->Reset(&params), D3DERR_DRIVERINTERNALERROR);
    // The script has run out and the Reset failed, so the last state stays. The next Reset finds
    // its own script empty, succeeds and brings the device back to D3D_OK.
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(m_pDevice->Reset(&params), D3D_OK);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3D_OK);
}

TEST_F(Recording, StretchRectCopiesTheBytes)
{
    Make();
    IDirect3DSurface9* pTarget = nullptr;
    ASSERT_EQ(m_pDevice->CreateRenderTarget(8, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, 0, &pTarget, nullptr),
              D3D_OK);
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFABCDEF, 1.0f, 0);
    IDirect3DSurface9* pBack = nullptr;
    m_pDevice->GetBackBuffer(0, 0, 0, &pBack);
    // The top left 8x8 of the 16x16 back buffer, the same size as the target, so nothing is
    // scaled.
    const RECT half{0, 0, 8, 8};
    ASSERT_EQ(m_pDevice->StretchRect(pBack, &half, pTarget, nullptr, D3DTEXF_POINT), D3D_OK);
    const std::vector<uint8_t>& bytes = m_pDevice->ReadSurface(pTarget);
    uint32_t u;
    // A row is 8 * 4 = 32 bytes, so 7 * 32 + 28 = 252 is the last texel of 256 bytes; a copy that
    // stops early would show here.
    std::memcpy(&u, bytes.data() + 7 * 32 + 28, 4);
    EXPECT_EQ(u, 0xFFABCDEFu);
    pBack->Release();
    pTarget->Release();
}

} // namespace
