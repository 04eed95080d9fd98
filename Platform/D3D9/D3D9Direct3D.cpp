/*
 * Answers the adapter queries of Direct3D 9 from a stored AdapterConfig instead of real hardware,
 * and creates the one device that may exist at a time. Direct3DCreate9 is the way in: it picks an
 * installed creator, the GL back end or the recording one, and the object it returns builds
 * devices through its back end factory. The device reports its end through DeviceGone, which frees
 * the slot for the next CreateDevice and keeps the list of leaks until then.
 */
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Platform/D3D9/D3D9Device.h"

namespace Platform::D3D9 {

namespace {

// The usage decides before the type does: DXT1 as a render target is refused, while as a texture
// it passes because BytesPerBlock gives 8. A plain surface passes with any format, even one of
// unknown size.
HRESULT DefaultFormatAnswer(uint32_t uUsage, D3DRESOURCETYPE type, D3DFORMAT format)
{
    const bool bColourTarget = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 ||
                               format == D3DFMT_R5G6B5 || format == D3DFMT_R32F;
    if (uUsage & D3DUSAGE_RENDERTARGET) return bColourTarget ? D3D_OK : D3DERR_NOTAVAILABLE;
    if (uUsage & D3DUSAGE_DEPTHSTENCIL) return IsDepthFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
    if (type == D3DRTYPE_SURFACE || BytesPerTexel(format) || BytesPerBlock(format)) return D3D_OK;
    return D3DERR_NOTAVAILABLE;
}

} // namespace

AdapterConfig DefaultAdapterConfig()
{
    AdapterConfig config;
    std::strcpy(config.identifier.Driver, "recording");
    std::strcpy(config.identifier.Description, "Recording device");
    config.formatAnswer = DefaultFormatAnswer;
    config.depthMatchAnswer = [](D3DFORMAT, D3DFORMAT) { return D3D_OK; };
    return config;
}

CDirect3D9::CDirect3D9(AdapterConfig config, BackendFactory factory)
    : m_config(std::move(config)), m_factory(std::move(factory))
{
}

uint32_t CDirect3D9::AddRef() { return ++m_uRefs; }

// Deletes the object itself, so it must live on the heap and must not be touched after a return of
// 0.
uint32_t CDirect3D9::Release()
{
    if (--m_uRefs > 0) return m_uRefs;
    delete this;
    return 0;
}

void CDirect3D9::DeviceGone(std::vector<std::string> leaks)
{
    m_pDevice = nullptr;
    m_leaks = std::move(leaks);
}

HRESULT CDirect3D9::GetAdapterIdentifier(uint32_t uAdapter, uint32_t, D3DADAPTER_IDENTIFIER9* pId)
{
    if (uAdapter != D3DADAPTER_DEFAULT || !pId) return D3DERR_INVALIDCALL;
    *pId = m_config.identifier;
    return D3D_OK;
}

HRESULT CDirect3D9::GetAdapterDisplayMode(uint32_t uAdapter, D3DDISPLAYMODE* pMode)
{
    if (uAdapter != D3DADAPTER_DEFAULT || !pMode) return D3DERR_INVALIDCALL;
    *pMode = m_config.displayMode;
    return D3D_OK;
}

HRESULT CDirect3D9::GetDeviceCaps(uint32_t uAdapter, D3DDEVTYPE type, D3DCAPS9* pCaps)
{
    if (uAdapter != D3DADAPTER_DEFAULT || !pCaps) return D3DERR_INVALIDCALL;
    *pCaps = m_config.caps;
    // Any device type is accepted and echoed back; the other caps do not depend on it.
    pCaps->DeviceType = type;
    return D3D_OK;
}

HRESULT CDirect3D9::CheckDeviceFormat(uint32_t uAdapter, D3DDEVTYPE, D3DFORMAT, uint32_t uUsage,
                                      D3DRESOURCETYPE resourceType, D3DFORMAT format)
{
    if (uAdapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    // Without a callback in the config every format is accepted.
    return m_config.formatAnswer ? m_config.formatAnswer(uUsage, resourceType, format) : D3D_OK;
}

HRESULT CDirect3D9::CheckDepthStencilMatch(uint32_t uAdapter, D3DDEVTYPE, D3DFORMAT, D3DFORMAT renderTargetFormat,
                                           D3DFORMAT depthFormat)
{
    if (uAdapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    return m_config.depthMatchAnswer ? m_config.depthMatchAnswer(renderTargetFormat, depthFormat) : D3D_OK;
}

HRESULT CDirect3D9::CheckDeviceMultiSampleType(uint32_t uAdapter, D3DDEVTYPE, D3DFORMAT, int32_t,
                                               D3DMULTISAMPLE_TYPE ms, uint32_t* pQualities)
{
    if (uAdapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    if (ms == D3DMULTISAMPLE_NONE) {
        if (pQualities) *pQualities = 1;
        return D3D_OK;
    }
    // Only the non-maskable type can be offered, and a level count of 0 turns multisampling off
    // altogether.
    if (ms != D3DMULTISAMPLE_NONMASKABLE || m_config.uQualityLevels == 0) return D3DERR_NOTAVAILABLE;
    if (pQualities) *pQualities = m_config.uQualityLevels;
    return D3D_OK;
}

HRESULT CDirect3D9::CreateDevice(uint32_t uAdapter, D3DDEVTYPE, void*, uint32_t, D3DPRESENT_PARAMETERS* pParams,
                                 IDirect3DDevice9** ppDevice)
{
    if (uAdapter != D3DADAPTER_DEFAULT || !pParams || !ppDevice || m_pDevice) return D3DERR_INVALIDCALL;
    // Counts down calls with valid arguments: at 2 the first goes on, the second fails, and the
    // counter then rests at 0 so later calls succeed again.
    if (m_config.uFailCreationAt > 0 && --m_config.uFailCreationAt == 0) return m_config.failCreationResult;
    std::unique_ptr<IBackend> backend = m_factory(m_config);
    if (!backend) return D3DERR_NOTAVAILABLE;
    CDevice9* pDevice = new CDevice9(*this, std::move(backend), *pParams);
    if (!pDevice->Start()) {
        pDevice->Release();
        return D3DERR_NOTAVAILABLE;
    }
    *pParams = pDevice->Params();
    m_leaks.clear();
    // Set only after Start succeeded, so a failed attempt does not block the next one.
    m_pDevice = pDevice;
    *ppDevice = pDevice;
    return D3D_OK;
}

namespace {

std::function<IDirect3D9*()>& Creator()
{
    // A local static is built on first use, so a creator can be installed even during static
    // initialisation.
    static std::function<IDirect3D9*()> s_create;
    return s_create;
}

} // namespace

void SetDirect3DCreator(std::function<IDirect3D9*()> create) { Creator() = std::move(create); }

} // namespace Platform::D3D9

IDirect3D9* Direct3DCreate9(uint32_t uSdkVersion)
{
    if (uSdkVersion != D3D_SDK_VERSION) return nullptr;
    // An installed creator wins over the environment; installing an empty function brings the
    // environment choice back.
    if (const auto& create = Platform::D3D9::Creator()) return create();
    const char* szBackend = std::getenv("VL_RENDER");
    // Only the exact text "gl" selects GL; an unset variable or other text gives the recording
    // device.
    if (szBackend && std::string_view(szBackend) == "gl") {
        Platform::IWindowSystem& windows = Platform::GetWindowSystem();
        std::string strWhy;
        return Platform::D3D9::CreateGLDirect3D(strWhy, windows.HasWindow() ? &windows : nullptr);
    }
    return Platform::D3D9::CreateRecordingDirect3D();
}
