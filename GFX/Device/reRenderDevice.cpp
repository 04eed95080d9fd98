/*
 * Sets up Direct3D 9 and holds the device, its present parameters and its frame counters. Init
 * fills g_d3dpp step by step, creates the device from it and wraps the back buffer as target 0.
 * Before a frame, TestDevice asks the device for its state and runs Reset when it can be brought
 * back; ChangeMode edits g_d3dpp and ends in the same Reset. Between BeginScene and Present the
 * draw calls add to per-frame counters, which OnFrame moves into period sums. A failed restore
 * sets a flag that makes DrawIndexedPrimitive return at once.
 */
#include "GFX/Device/reRenderDevice.h"

#include <cstdio>
#include <cstring>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crTerminal.h"
#include "GFX/Device/reDXError.h"
#include "GFX/Device/reEngineVars.h"
#include "GFX/Device/reLogCategories.h"

namespace GFX {

// Init fills these pointers and ReleaseDevice releases them, so code that reads them borrows the
// objects and holds no reference of its own.
IDirect3D9* g_pD3D = nullptr;
IDirect3DDevice9* g_pD3DDevice = nullptr;
// Kept after Init because Reset passes it to the device again, so a change made here takes effect
// at the next reset.
D3DPRESENT_PARAMETERS g_d3dpp;
RenderDevice* g_pRenderDevice = nullptr;

namespace {

const char* const kNoDirect3D =
    "[[TOK_D3D_FAILED][Failed to initialize graphics subsystem.\nPlease install DirectX 9.0c from the game CD.][]]";

// Takes the pointer by reference and nulls it, so releasing the same member twice does nothing the
// second time.
template <class T>
void SafeRelease(T*& p)
{
    if (p) p->Release();
    p = nullptr;
}

// The caps hold the major version in bits 8 to 15 and the minor in bits 0 to 7; the mask drops the
// shader-type tag above them. 0xFFFF0104 gives 1 * 10 + 4 = 14.
int32_t ShaderVersion(uint32_t uVersion) { return int32_t((uVersion >> 8) & 0xFF) * 10 + int32_t(uVersion & 0xFF); }

// Sampler states take a 32-bit integer, so a float must go in as its raw bits: -0.5f becomes
// 0xBF000000, where a plain cast would give 0.
uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

} // namespace

// ---- the device

BAS::CriticalSection& RenderDevice::Lock()
{
    // Built on the first call, so the lock can be taken before a RenderDevice exists, and its
    // users share one object.
    static BAS::CriticalSection s_lock;
    return s_lock;
}

// The thread that constructs the object is recorded as the render thread. The registries are
// process-wide, so entries left in them are dropped here.
RenderDevice::RenderDevice() : BAS::StatsSender(100), m_renderThread(std::this_thread::get_id())
{
    ResetProcessState();
    Restorers().clear();
    DeviceLostCallbacks().clear();
    DeviceResetCallbacks().clear();
}

RenderDevice::~RenderDevice()
{
    // The targets give their surfaces back while the device still exists.
    for (RenderTarget*& pTarget : m_targets) {
        delete pTarget;
        pTarget = nullptr;
    }
    m_targets.clear();
    ReleaseDevice();
    Restorers().clear();
    DeviceLostCallbacks().clear();
    DeviceResetCallbacks().clear();
}

// Overwrites the global pointers without releasing them, so whatever they own must be released
// before this runs.
void RenderDevice::ResetProcessState()
{
    g_pD3D = nullptr;
    g_pD3DDevice = nullptr;
    g_d3dpp = {};
    m_clearColour = 0;
    m_fClearDepth = 1.0f;
    m_uClearStencil = 0;
    m_uFrameVertices = m_uFramePrimitives = m_uFrameDrawCalls = 0;
    m_uFramesPresented = m_uResets = 0;
    m_uPeriodFrames = m_uPeriodDrawCalls = m_uPeriodPrimitives = m_uPeriodVertices = 0;
    m_uFillMode = D3DFILL_SOLID;
}

// Releases what the device made before the device, and the device before the Direct3D object.
// Without a successful Init it does nothing, and clearing the flag at the end allows a new Init.
void RenderDevice::ReleaseDevice()
{
    if (!m_bInitialised) return;
    SafeRelease(m_pStateBlock);
    SafeRelease(m_pResolveSurface);
    m_capture = {};
    SafeRelease(g_pD3DDevice);
    SafeRelease(g_pD3D);
    if (g_pRenderDevice == this) g_pRenderDevice = nullptr;
    ResetProcessState();
    m_bInitialised = false;
}

// Reads the back buffer format, the windowed flag and m_deviceType, so these must be set first.
// Levels other than 1 and 2, and hardware without support, leave multisampling off.
void RenderDevice::ChooseMultisampling(int32_t iAntialiasing)
{
    g_d3dpp.MultiSampleType = D3DMULTISAMPLE_NONE;
    g_d3dpp.MultiSampleQuality = 0;
    if (iAntialiasing != 1 && iAntialiasing != 2) return;
    uint32_t uLevels = 0;
    if (FAILED(g_pD3D->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, m_deviceType, g_d3dpp.BackBufferFormat,
                                                  g_d3dpp.Windowed, D3DMULTISAMPLE_NONMASKABLE, &uLevels)) ||
        uLevels == 0)
        return;
    g_d3dpp.MultiSampleType = D3DMULTISAMPLE_NONMASKABLE;
    // Valid qualities run from 0 to uLevels - 1. With 4 levels reported, setting 1 uses quality 0
    // and setting 2 uses quality 3.
    g_d3dpp.MultiSampleQuality = iAntialiasing == 2 ? uLevels - 1 : 0;
}

// Makes a single-sample surface of the back buffer's size and format. Without multisampling none
// is needed: the call succeeds and the pointer stays null.
bool RenderDevice::CreateResolveSurface()
{
    if (g_d3dpp.MultiSampleType == D3DMULTISAMPLE_NONE) return true;
    return SUCCEEDED(g_pD3DDevice->CreateRenderTarget(g_d3dpp.BackBufferWidth, g_d3dpp.BackBufferHeight,
                                                      g_d3dpp.BackBufferFormat, D3DMULTISAMPLE_NONE, 0, 0,
                                                      &m_pResolveSurface, nullptr));
}

// Returns false when already initialised. The failure paths release the Direct3D object before
// reporting, so no half-built state stays in the globals.
bool RenderDevice::Init(int32_t iWidth, int32_t iHeight, uint32_t uDeviceFlags, int32_t iRefreshRate)
{
    if (m_bInitialised) return false;
    ResetProcessState();
    g_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!g_pD3D) BAS::FatalError("%s", kNoDirect3D);

    D3DCAPS9 caps;
    if (FAILED(g_pD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps))) {
        SafeRelease(g_pD3D);
        FatalDXError("RenderDevice::Init(): getting device caps failed");
        return false;
    }
    m_iVertexShaderVersion = ShaderVersion(caps.VertexShaderVersion);
    m_iPixelShaderVersion = ShaderVersion(caps.PixelShaderVersion);
    m_uMaxStreams = caps.MaxStreams;
    m_bStreamOffsets = (caps.DevCaps2 & D3DDEVCAPS2_STREAMOFFSET) != 0;
    m_uMaxAnisotropy = caps.MaxAnisotropy;

    g_d3dpp = {};
    g_d3dpp.BackBufferWidth = uint32_t(iWidth);
    g_d3dpp.BackBufferHeight = uint32_t(iHeight);
    // Direct3D 9 allows a multisampled back buffer only with the discard swap effect, which
    // ChooseMultisampling relies on later.
    g_d3dpp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    g_d3dpp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    D3DDISPLAYMODE mode;
    if (FAILED(g_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) {
        SafeRelease(g_pD3D);
        FatalDXError("RenderDevice::Init(): can not get adapter display mode!");
        return false;
    }
    // Direct3D demands a refresh rate of 0 in a window, so the rate is set for full screen alone.
    if (BAS::Terminal::IsFullScreen()) g_d3dpp.FullScreen_RefreshRateInHz = uint32_t(iRefreshRate);
    else g_d3dpp.Windowed = 1;

    // The desktop format is the default. If both colour flags are set, 16 bits wins.
    g_d3dpp.BackBufferFormat = mode.Format;
    if (uDeviceFlags & kDeviceColour16) g_d3dpp.BackBufferFormat = D3DFMT_R5G6B5;
    else if (uDeviceFlags & kDeviceColour32) g_d3dpp.BackBufferFormat = D3DFMT_X8R8G8B8;

    g_d3dpp.EnableAutoDepthStencil = 1;
    // Without the 16-bit flag, D24S8 is taken if it can be paired with the back buffer format,
    // else D16. Clear later reads the surface format to decide whether there is a stencil.
    if (uDeviceFlags & kDeviceDepth16)
        g_d3dpp.AutoDepthStencilFormat = D3DFMT_D16;
    else
        g_d3dpp.AutoDepthStencilFormat =
            SUCCEEDED(g_pD3D->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mode.Format,
                                                     g_d3dpp.BackBufferFormat, D3DFMT_D24S8))
                ? D3DFMT_D24S8 : D3DFMT_D16;
    if (uDeviceFlags & kDeviceVerticalSync) g_d3dpp.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;

    // Support for pixel shaders 1.1 or higher decides whether vertices are processed in hardware.
    const uint32_t uVertexProcessing = m_iPixelShaderVersion >= 11 ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                                                   : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    m_deviceType = (uDeviceFlags & kDeviceReference) ? D3DDEVTYPE_REF : D3DDEVTYPE_HAL;
    // Must follow the choice of format, window mode and device type, and come before CreateDevice,
    // which uses the result.
    ChooseMultisampling(g_varAntialiasing.Get());

    D3DADAPTER_IDENTIFIER9 id;
    g_pD3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &id);
    // Vendor in the upper half, device in the lower: 0x1234 and 0x0056 give 0x12340056.
    m_uAdapterId = id.VendorId << 16 | (id.DeviceId & 0xFFFF);
    std::snprintf(m_szDescription, sizeof m_szDescription, "%s", id.Description);
    // The engine's log formatter has no widths, so the ids are put in text first.
    char szIds[16];
    std::snprintf(szIds, sizeof szIds, "%04X,%04X", id.VendorId & 0xFFFF, id.DeviceId & 0xFFFF);
    BAS_LOG(g_catGFX, "Video hardware: %s (%s)", szIds, m_szDescription);

    if (FAILED(g_pD3D->CreateDevice(D3DADAPTER_DEFAULT, m_deviceType, nullptr, uVertexProcessing, &g_d3dpp,
                                    &g_pD3DDevice))) {
        SafeRelease(g_pD3D);
        FatalDXError("RenderDevice::Init(): can not create D3D9 device");
        return false;
    }
    BAS_LOG(g_catGFX, "Approx texture mem: %d", int32_t(g_pD3DDevice->GetAvailableTextureMem()));

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    g_pD3DDevice->SetTransform(D3DTS_WORLD, identity.Flat());
    g_pD3DDevice->SetTransform(D3DTS_VIEW, identity.Flat());
    g_pD3DDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    g_pD3DDevice->SetRenderState(D3DRS_LIGHTING, 0);
    g_pD3DDevice->SetRenderState(D3DRS_DITHERENABLE, 1);
    g_pD3DDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);

    m_bInitialised = true;
    MakeBackBufferTarget();
    // The block captures the state at its creation, so the defaults above must be set first;
    // ApplyStateBlock then brings them back.
    g_pD3DDevice->CreateStateBlock(D3DSBT_ALL, &m_pStateBlock);
    CreateResolveSurface();
    g_pRenderDevice = this;
    return true;
}

bool RenderDevice::TestDevice()
{
    // A back buffer without area has nothing to draw to, so the frame is skipped with a result of
    // D3D_OK and the device is not asked.
    if (!m_targets.empty() && m_targets[0]) {
        const RenderTargetDesc& back = m_targets[0]->Desc();
        if (back.uColourWidth == 0 || back.uColourHeight == 0) {
            m_lastTestResult = D3D_OK;
            return false;
        }
    }
    m_lastTestResult = g_pD3DDevice->TestCooperativeLevel();
    // A lost device can't be reset yet, so the caller skips the frame and asks again later.
    // Results other than these and D3D_OK, such as D3DERR_DEVICENOTRESET, lead to a reset.
    if (m_lastTestResult == D3DERR_DEVICELOST || m_lastTestResult == D3DERR_DRIVERINTERNALERROR) return false;
    if (m_lastTestResult == D3D_OK) return true;
    return Reset();
}

// Direct3D refuses a reset while default-pool resources or state blocks exist, so they are
// released first and rebuilt after it. A false result means either that the device was not reset
// or that something could not be restored; only the second marks the device failed.
bool RenderDevice::Reset()
{
    BAS_LOG(g_catGFX, "RenderDevice::Reset begin\n");
    BAS_LOG(g_catGFX, "  > RenderDevice::Reset - clearing DEFAULT resources...");
    BAS::ScopedLock lock(&Lock());
    // After a failed reset the flag stays true, so the next attempt skips this part. Holders are
    // not told twice of the same loss, and the saved anisotropy is not overwritten.
    if (!m_bDefaultReleased) {
        // The loop walks a copy, so a callback that changes the registry does not disturb the
        // iteration.
        for (DeviceLostRestorer* pRestorer : std::vector<DeviceLostRestorer*>(Restorers())) pRestorer->OnDeviceLost();
        for (DeviceLostCallback pfn : DeviceLostCallbacks()) pfn();
        SafeRelease(m_pStateBlock);
        for (uint32_t s = 0; s < 4; ++s) g_pD3DDevice->GetSamplerState(s, D3DSAMP_MAXANISOTROPY, &m_uSavedAnisotropy[s]);
        if (g_varEvictManagedAtReset.Get()) EvictManagedResources();
    }
    m_bDefaultReleased = true;
    SafeRelease(m_pResolveSurface);

    BAS_LOG(g_catGFX, "  > RenderDevice::Reset - HW reset...");
    g_pD3DDevice->Reset(&g_d3dpp);
    if (FAILED(g_pD3DDevice->Reset(&g_d3dpp))) {
        BAS_LOG(g_catGFX, "failed.\n");
        return false;
    }

    BAS_LOG(g_catGFX, "  > RenderDevice::Reset - restoring DEFAULT resources...");
    // A reset puts device states back to their defaults. These values are set before the state
    // block is created so that it captures them.
    for (uint32_t s = 0; s < 4; ++s) g_pD3DDevice->SetSamplerState(s, D3DSAMP_MAXANISOTROPY, m_uSavedAnisotropy[s]);
    // The old surfaces went with the reset, so target 0 is built again from the new back buffer,
    // with its new size.
    MakeBackBufferTarget();
    g_pD3DDevice->SetRenderState(D3DRS_LIGHTING, 0);
    g_pD3DDevice->SetRenderState(D3DRS_DITHERENABLE, 1);
    bool bOk = SUCCEEDED(g_pD3DDevice->CreateStateBlock(D3DSBT_ALL, &m_pStateBlock));
    // The call stands first so that it runs even when the state block failed.
    bOk = CreateResolveSurface() && bOk;
    EvictManagedResources();
    // Pass 1 runs through the whole list before pass 2 starts, so pass 2 can rely on the targets
    // made in pass 1. A restorer with both bits is called twice, and the first failure ends the
    // restoring.
    for (const uint32_t uPass : {kRestorePass1, kRestorePass2}) {
        const int32_t iPass = uPass == kRestorePass1 ? 1 : 2;
        for (DeviceLostRestorer* pRestorer : std::vector<DeviceLostRestorer*>(Restorers())) {
            if (!bOk) break;
            if (pRestorer->m_uRestorePasses & uPass) bOk = pRestorer->OnDeviceReset(iPass);
        }
    }
    for (DeviceResetCallback pfn : DeviceResetCallbacks()) {
        if (!bOk) break;
        bOk = pfn();
    }
    // The device itself was reset, so the count goes up and the release flag is cleared even on
    // failure; a later Reset then releases everything again.
    if (!bOk) SetDeviceFailed();
    ++m_uResets;
    m_bDefaultReleased = false;
    BAS_LOG(g_catGFX, "RenderDevice::Reset end.\n");
    return bOk;
}

// The new mode is written to g_d3dpp before Reset. If that reset fails the values stay, and a
// later Reset from TestDevice tries the same mode again.
bool RenderDevice::ChangeMode(bool bFullScreen, int32_t iAntialiasing, int32_t iWidth, int32_t iHeight,
                              int32_t iColourBits, int32_t iRefreshRate)
{
    if (!m_bModeChangeAllowed) return false;
    const uint32_t uOldWidth = g_d3dpp.BackBufferWidth, uOldHeight = g_d3dpp.BackBufferHeight;
    g_d3dpp.BackBufferWidth = uint32_t(iWidth);
    g_d3dpp.BackBufferHeight = uint32_t(iHeight);
    g_d3dpp.MultiSampleType = D3DMULTISAMPLE_NONE;
    g_d3dpp.MultiSampleQuality = 0;
    g_d3dpp.Windowed = bFullScreen ? 0 : 1;
    g_d3dpp.BackBufferFormat = iColourBits == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
    // D24S8 may not pair with the new colour format, in which case D16 replaces it. D16 is kept
    // without a check.
    if (g_d3dpp.AutoDepthStencilFormat == D3DFMT_D24S8) {
        D3DDISPLAYMODE mode;
        g_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
        if (FAILED(g_pD3D->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, m_deviceType, mode.Format,
                                                  g_d3dpp.BackBufferFormat, D3DFMT_D24S8)))
            g_d3dpp.AutoDepthStencilFormat = D3DFMT_D16;
    }
    g_d3dpp.FullScreen_RefreshRateInHz = bFullScreen ? uint32_t(iRefreshRate) : 0;
    // Has to wait for the new format and window mode, as the supported levels depend on both.
    ChooseMultisampling(iAntialiasing);
    // Targets as large as the old back buffer follow it: going from 800x600 to 1024x768 resizes an
    // 800x600 target and leaves a 512x512 one alone. Only the description changes here; Reset then
    // creates the resources from it.
    for (RenderTarget* pTarget : m_targets)
        if (pTarget && pTarget->Desc().uColourWidth == uOldWidth && pTarget->Desc().uColourHeight == uOldHeight)
            pTarget->SetColourSize(uint32_t(iWidth), uint32_t(iHeight));
    return Reset();
}

void RenderDevice::NotifyView()
{
    if (m_pView) m_pView->OnDeviceStateChanged();
}

// The view is told first, so the states set afterwards hold whatever it changed. Zeroing the
// counters here means OnFrame must have collected the previous frame by now.
void RenderDevice::BeginScene()
{
    g_pD3DDevice->BeginScene();
    NotifyView();
    g_pD3DDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    g_pD3DDevice->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    g_pD3DDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    m_uFrameVertices = m_uFramePrimitives = m_uFrameDrawCalls = 0;
}

void RenderDevice::EndScene() { g_pD3DDevice->EndScene(); }

void RenderDevice::Present()
{
    g_pD3DDevice->Present(nullptr, nullptr, nullptr, nullptr);
    CountPresentedFrame();
}

void RenderDevice::ApplyStateBlock()
{
    if (m_pStateBlock) m_pStateBlock->Apply();
    // Must come after Apply, which would otherwise put back the anisotropy captured in the block.
    SetAnisotropy(g_varAnisotropy.Get());
}

void RenderDevice::Clear(uint32_t uFlags)
{
    uint32_t uClear = 0;
    // Wireframe and single-triangle drawing leave most pixels uncovered, so colour is cleared even
    // if not asked for; otherwise earlier frames would show through. Flags of 2 in wireframe clear
    // colour and depth.
    if ((uFlags & 1) || m_uFillMode == D3DFILL_WIREFRAME || g_varRenderSingleTriangle.Get()) uClear |= D3DCLEAR_TARGET;
    IDirect3DSurface9* pDepth = nullptr;
    // A target without a depth surface clears its colour alone: asking for
    // depth there fails the whole clear.
    if ((uFlags & 2) && SUCCEEDED(g_pD3DDevice->GetDepthStencilSurface(&pDepth)) && pDepth) {
        D3DSURFACE_DESC desc;
        pDepth->GetDesc(&desc);
        uClear |= D3DCLEAR_ZBUFFER;
        // Asking for stencil on a format without it would fail the clear as well.
        if (desc.Format == D3DFMT_D24S8) uClear |= D3DCLEAR_STENCIL;
        // GetDepthStencilSurface added a reference; keeping it would block the next reset.
        pDepth->Release();
    }
    if (uClear) g_pD3DDevice->Clear(0, nullptr, uClear, m_clearColour, m_fClearDepth, m_uClearStencil);
}

void RenderDevice::SetViewport(const D3DVIEWPORT9& viewport)
{
    g_pD3DDevice->SetViewport(&viewport);
    NotifyView();
}

void RenderDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t uStartIndex, uint32_t uVertexCount,
                                        uint32_t uPrimitiveCount)
{
    if (m_bDeviceFailed) return;
    if (g_varRenderSingleTriangle.Get() && uPrimitiveCount > 1) uPrimitiveCount = 1;
    // The fill mode is read back from the device because a state block or a direct SetRenderState
    // can change it behind m_uFillMode. It is set only when it differs.
    uint32_t uFillMode = 0;
    g_pD3DDevice->GetRenderState(D3DRS_FILLMODE, &uFillMode);
    if (uFillMode != m_uFillMode) g_pD3DDevice->SetRenderState(D3DRS_FILLMODE, m_uFillMode);
    g_pD3DDevice->DrawIndexedPrimitive(type, 0, 0, uVertexCount, uStartIndex, uPrimitiveCount);
    ++m_uFrameDrawCalls;
    m_uFrameVertices += uVertexCount;
    m_uFramePrimitives += uPrimitiveCount;
}

void RenderDevice::SetMipmapLodBias(float fBias)
{
    for (uint32_t s = 0; s < 4; ++s) g_pD3DDevice->SetSamplerState(s, D3DSAMP_MIPMAPLODBIAS, FloatBits(fBias));
}

// Level 1 gives 2, level 2 the adapter's maximum, and other values give 1, which is no anisotropy.
// With a maximum of 16, levels 0, 1, 2 give 1, 2, 16. Samplers 0 to 3 are set.
void RenderDevice::SetAnisotropy(int32_t iLevel)
{
    const uint32_t uMax = iLevel == 1 ? 2 : iLevel == 2 ? m_uMaxAnisotropy : 1;
    for (uint32_t s = 0; s < 4; ++s) g_pD3DDevice->SetSamplerState(s, D3DSAMP_MAXANISOTROPY, uMax);
}

void RenderDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DXMATRIX& matrix)
{
    g_pD3DDevice->SetTransform(state, matrix.Flat());
}

void RenderDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t uValue)
{
    g_pD3DDevice->SetRenderState(state, uValue);
}

void RenderDevice::EvictManagedResources()
{
    // The counter is made at the first eviction, so a run without evictions has none.
    if (!m_pEvictCounter) m_pEvictCounter = std::make_unique<RCounter>("EvictManagedResources", false, false);
    m_pEvictCounter->Add();
    g_pD3DDevice->EvictManagedResources();
}

// Should run once per frame, after the drawing and before the next BeginScene. A second call would
// add the same frame again.
void RenderDevice::OnFrame()
{
    m_uPeriodDrawCalls += m_uFrameDrawCalls;
    m_uPeriodPrimitives += m_uFramePrimitives;
    m_uPeriodVertices += m_uFrameVertices;
    ++m_uPeriodFrames;
}

} // namespace GFX
