/*
 * Creates, binds and restores render targets, and keeps the device's table of them. A target holds
 * a description and the Direct3D objects made from it: losing the device drops the objects, and
 * the description lets OnDeviceReset make them again. Table slot 0 wraps the back buffer and is
 * replaced after each successful reset. Callers use indices, which stay valid because a released
 * slot is emptied, not removed.
 */
#include "GFX/Device/reRenderTarget.h"

#include <cstdio>

#include "GFX/Device/reDXError.h"
#include "GFX/Device/reEngineVars.h"
#include "GFX/Device/reRenderDevice.h"

namespace GFX {

namespace {

template <class T>
void SafeRelease(T*& p)
{
    if (p) p->Release();
    p = nullptr;
}

} // namespace

const char* RenderTargetFormatName(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8: return "a8r8g8b8";
    case D3DFMT_X8R8G8B8: return "x8r8g8b8";
    case D3DFMT_R5G6B5: return "r5g6b5";
    case D3DFMT_R32F: return "r32f";
    case D3DFMT_D16: return "d16";
    case D3DFMT_D24S8: return "d24s8";
    default: return "unknown";
    }
}

// A constructor can't return a failure, so the caller must check IsCreated before using the
// target.
RenderTarget::RenderTarget(const RenderTargetDesc& desc) : DeviceLostRestorer(kRestorePass1), m_desc(desc)
{
    m_bCreated = CreateResources();
}

// Wraps surfaces the device already owns, so size and format are read from them. Both getters add
// references, which OnDeviceLost must give back before a reset.
RenderTarget::RenderTarget(BackBufferTag) : DeviceLostRestorer(kRestorePass1), m_bBackBuffer(true)
{
    // Kind 1 means a plain surface, so the texture getters of the device return null for this
    // target.
    m_desc.uColourKind = 1;
    m_desc.uDepthKind = 1;
    D3DSURFACE_DESC surface;
    if (SUCCEEDED(g_pD3DDevice->GetBackBuffer(0, 0, 0, &m_pColourSurface))) {
        m_pColourSurface->GetDesc(&surface);
        m_desc.uColourWidth = surface.Width;
        m_desc.uColourHeight = surface.Height;
        m_desc.colourFormat = surface.Format;
    }
    if (SUCCEEDED(g_pD3DDevice->GetDepthStencilSurface(&m_pDepthSurface))) {
        m_pDepthSurface->GetDesc(&surface);
        m_desc.uDepthWidth = surface.Width;
        m_desc.uDepthHeight = surface.Height;
        m_desc.depthFormat = surface.Format;
    }
    m_bCreated = true;
}

RenderTarget* RenderTarget::MakeBackBufferTarget() { return new RenderTarget(BackBufferTag{}); }

// Inside a destructor the call resolves to this class's own OnDeviceLost, which releases the four
// objects.
RenderTarget::~RenderTarget() { OnDeviceLost(); }

// Leaves m_desc untouched for the later restore. The picture is lost with the surfaces, so the
// kept mark goes too.
void RenderTarget::OnDeviceLost()
{
    SafeRelease(m_pColourSurface);
    SafeRelease(m_pColourTexture);
    SafeRelease(m_pDepthSurface);
    SafeRelease(m_pDepthTexture);
    m_bCreated = false;
    m_bContentsKept = false;
}

// The pass number is ignored because targets register for pass 1 alone. The new surfaces start
// without the kept mark.
bool RenderTarget::OnDeviceReset(int32_t)
{
    m_bCreated = CreateResources();
    return m_bCreated;
}

// Changes the description only; existing surfaces keep their size until CreateResources runs
// again.
void RenderTarget::SetColourSize(uint32_t uWidth, uint32_t uHeight)
{
    m_desc.uColourWidth = uWidth;
    m_desc.uColourHeight = uHeight;
}

// Colour kind 0 makes a texture and 1 a surface; depth kind 0 makes nothing, 1 a surface, 2 and 3
// a texture. After a failure the parts already made stay in the members until OnDeviceLost or the
// destructor releases them.
bool RenderTarget::CreateResources()
{
    // The back buffer's surfaces come from the device, so there is nothing to create when it is
    // restored.
    if (m_bBackBuffer) return true;
    // Evicting managed resources first frees video memory for the default-pool allocation below.
    if (g_varEvictManagedAtCreate.Get()) g_pRenderDevice->EvictManagedResources();
    const D3DMULTISAMPLE_TYPE ms = m_desc.bMultisampled ? D3DMULTISAMPLE_NONMASKABLE : D3DMULTISAMPLE_NONE;
    const uint32_t uQuality = m_desc.bMultisampled ? 3 : 0;
    HRESULT hr = D3D_OK;
    if (m_desc.uColourKind == 0 || m_desc.uColourKind == 1) {
        const D3DRESOURCETYPE type = m_desc.uColourKind == 0 ? D3DRTYPE_TEXTURE : D3DRTYPE_SURFACE;
        // An unsupported format is replaced in m_desc itself, so the format getter reports what
        // was really made and later restores ask for it directly.
        if (FAILED(g_pD3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, g_d3dpp.BackBufferFormat,
                                             D3DUSAGE_RENDERTARGET, type, m_desc.colourFormat)))
            m_desc.colourFormat = D3DFMT_A8R8G8B8;
        hr = m_desc.uColourKind == 0
                 ? g_pD3DDevice->CreateTexture(m_desc.uColourWidth, m_desc.uColourHeight, 1, D3DUSAGE_RENDERTARGET,
                                               m_desc.colourFormat, D3DPOOL_DEFAULT, &m_pColourTexture, nullptr)
                 : g_pD3DDevice->CreateRenderTarget(m_desc.uColourWidth, m_desc.uColourHeight, m_desc.colourFormat,
                                                    ms, uQuality, 0, &m_pColourSurface, nullptr);
    }
    // hr still holds the colour result here, so depth is not attempted after a colour failure.
    if (SUCCEEDED(hr) && m_desc.uDepthKind == 1) {
        hr = g_pD3DDevice->CreateDepthStencilSurface(m_desc.uDepthWidth, m_desc.uDepthHeight, m_desc.depthFormat, ms,
                                                     uQuality, 1, &m_pDepthSurface, nullptr);
    } else if (SUCCEEDED(hr) && (m_desc.uDepthKind == 2 || m_desc.uDepthKind == 3)) {
        hr = g_pD3DDevice->CreateTexture(m_desc.uDepthWidth, m_desc.uDepthHeight, 1, D3DUSAGE_DEPTHSTENCIL,
                                         m_desc.depthFormat, D3DPOOL_DEFAULT, &m_pDepthTexture, nullptr);
        // Binding needs a surface, so level 0 of the depth texture is kept beside the texture.
        if (SUCCEEDED(hr)) hr = m_pDepthTexture->GetSurfaceLevel(0, &m_pDepthSurface);
    }
    if (SUCCEEDED(hr)) return true;
    char szDepth[128] = "";
    if (m_desc.uDepthKind != 0)
        std::snprintf(szDepth, sizeof szDepth, "\t%d x %d x %s\n", int32_t(m_desc.uDepthWidth),
                      int32_t(m_desc.uDepthHeight), RenderTargetFormatName(m_desc.depthFormat));
    ReportDXError(hr, "failed to allocate render target '%s':\n\t%d x %d x %s\n%s", m_desc.strName.c_str(),
                  int32_t(m_desc.uColourWidth), int32_t(m_desc.uColourHeight),
                  RenderTargetFormatName(m_desc.colourFormat), szDepth);
    return false;
}

// The caller must release the result, which is null if the target has no colour. GetSurfaceLevel
// adds a reference, so the stored surface gets an AddRef to make both cases alike.
IDirect3DSurface9* RenderTarget::AcquireColourSurface() const
{
    IDirect3DSurface9* pSurface = nullptr;
    if (m_pColourSurface) {
        pSurface = m_pColourSurface;
        pSurface->AddRef();
    } else if (m_pColourTexture) {
        m_pColourTexture->GetSurfaceLevel(0, &pSurface);
    }
    return pSurface;
}

void RenderTarget::Activate()
{
    if (IDirect3DSurface9* pColour = AcquireColourSurface()) {
        g_pD3DDevice->SetRenderTarget(0, pColour);
        // The device holds its own reference while the surface is bound, so ours can go at once.
        pColour->Release();
    }
    // Without depth, null is bound, so a depth surface of the previous target does not stay
    // active.
    g_pD3DDevice->SetDepthStencilSurface(m_desc.uDepthKind != 0 ? m_pDepthSurface : nullptr);
}

// ---- the device's table

int32_t RenderDevice::CreateRenderTarget(const RenderTargetDesc& desc)
{
    RenderTarget* pTarget = new RenderTarget(desc);
    // A failed target never enters the table. The caller gets -1, and the device is marked failed,
    // which stops indexed drawing.
    if (!pTarget->IsCreated()) {
        delete pTarget;
        SetDeviceFailed();
        return -1;
    }
    // The first empty slot is reused: with targets 0, 1 and 2 and slot 1 released, the next target
    // gets index 1.
    for (size_t i = 0; i < m_targets.size(); ++i) {
        if (!m_targets[i]) {
            m_targets[i] = pTarget;
            return int32_t(i);
        }
    }
    m_targets.push_back(pTarget);
    return int32_t(m_targets.size() - 1);
}

// Index 0 is refused, as the back buffer must stay. Empty slots and indices outside the table are
// ignored, so a second release does no harm.
void RenderDevice::ReleaseRenderTarget(int32_t iIndex)
{
    if (iIndex <= 0 || size_t(iIndex) >= m_targets.size() || !m_targets[size_t(iIndex)]) return;
    // The back buffer is bound first, so the device does not go on drawing into a target that is
    // being deleted.
    if (iIndex == m_iCurrentTarget) SetRenderTarget(0);
    delete m_targets[size_t(iIndex)];
    m_targets[size_t(iIndex)] = nullptr;
}

// Setting the current target again does nothing. Binding a colour target resets the Direct3D
// viewport to its full size, so the view is told.
void RenderDevice::SetRenderTarget(int32_t iIndex)
{
    if (iIndex < 0 || size_t(iIndex) >= m_targets.size() || iIndex == m_iCurrentTarget || !m_targets[size_t(iIndex)])
        return;
    m_targets[size_t(iIndex)]->Activate();
    NotifyView();
    m_iCurrentTarget = iIndex;
}

void RenderDevice::CopyToRenderTarget(int32_t iIndex)
{
    // Only to a target that exists and has a colour texture.
    if (iIndex < 0 || size_t(iIndex) >= m_targets.size() || iIndex == m_iCurrentTarget || !m_targets[size_t(iIndex)] ||
        !m_targets[size_t(iIndex)]->ColourTexture() || !m_targets[size_t(m_iCurrentTarget)])
        return;
    // The source is the current target. StretchRect scales with linear filtering when sizes
    // differ, and both references are returned whether or not the copy ran.
    IDirect3DSurface9* pSource = m_targets[size_t(m_iCurrentTarget)]->AcquireColourSurface();
    IDirect3DSurface9* pDest = nullptr;
    m_targets[size_t(iIndex)]->ColourTexture()->GetSurfaceLevel(0, &pDest);
    if (pSource && pDest) g_pD3DDevice->StretchRect(pSource, nullptr, pDest, nullptr, D3DTEXF_LINEAR);
    if (pSource) pSource->Release();
    if (pDest) pDest->Release();
}

bool RenderDevice::IsRenderTargetKept(int32_t iIndex) const
{
    const RenderTarget* pTarget = GetRenderTarget(iIndex);
    return pTarget && pTarget->IsCreated() && pTarget->IsContentsKept();
}

void RenderDevice::SetRenderTargetKept(int32_t iIndex)
{
    if (iIndex >= 0 && size_t(iIndex) < m_targets.size() && m_targets[size_t(iIndex)])
        m_targets[size_t(iIndex)]->SetContentsKept();
}

// Called after device creation and after a reset, when Direct3D has the back buffer bound; setting
// the current index to 0 matches that without a call to Activate.
void RenderDevice::MakeBackBufferTarget()
{
    RenderTarget* pTarget = RenderTarget::MakeBackBufferTarget();
    if (m_targets.empty()) m_targets.push_back(pTarget);
    else {
        delete m_targets[0];
        m_targets[0] = pTarget;
    }
    m_iCurrentTarget = 0;
}

namespace {

// Gives null for a negative index, one past the end or an empty slot, so the getters below need a
// single null check.
const RenderTarget* TargetAt(const std::vector<RenderTarget*>& targets, int32_t iIndex)
{
    return iIndex >= 0 && size_t(iIndex) < targets.size() ? targets[size_t(iIndex)] : nullptr;
}

} // namespace

// Leaves both outputs as they were when there is no such target, so the caller should set them
// beforehand.
void RenderDevice::GetRenderTargetSize(int32_t iIndex, uint32_t& uWidth, uint32_t& uHeight) const
{
    if (const RenderTarget* pTarget = TargetAt(m_targets, iIndex)) {
        uWidth = pTarget->Desc().uColourWidth;
        uHeight = pTarget->Desc().uColourHeight;
    }
}

IDirect3DTexture9* RenderDevice::GetRenderTargetColourTexture(int32_t iIndex) const
{
    const RenderTarget* pTarget = TargetAt(m_targets, iIndex);
    return pTarget && pTarget->Desc().uColourKind == 0 ? pTarget->ColourTexture() : nullptr;
}

IDirect3DTexture9* RenderDevice::GetRenderTargetDepthTexture(int32_t iIndex) const
{
    const RenderTarget* pTarget = TargetAt(m_targets, iIndex);
    return pTarget && (pTarget->Desc().uDepthKind == 2 || pTarget->Desc().uDepthKind == 3) ? pTarget->DepthTexture()
                                                                                           : nullptr;
}

D3DFORMAT RenderDevice::GetRenderTargetColourFormat(int32_t iIndex) const
{
    const RenderTarget* pTarget = TargetAt(m_targets, iIndex);
    return pTarget ? pTarget->Desc().colourFormat : D3DFMT_UNKNOWN;
}

// This is the length of the table, empty slots included, so a loop up to it must expect null from
// GetRenderTarget.
uint32_t RenderDevice::GetRenderTargetCount() const { return uint32_t(m_targets.size()); }

const RenderTarget* RenderDevice::GetRenderTarget(int32_t iIndex) const { return TargetAt(m_targets, iIndex); }

} // namespace GFX
