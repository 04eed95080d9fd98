#pragma once
// The device both back ends share: states, bindings, resources and the
// Direct3D 9 rules (what answers INVALIDCALL, what a lost device does), so
// the recording device and the GL one behave alike. A back end only turns
// clears, copies, draws and presents into pixels.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/D3D9/D3D9Resources.h"
#include "Platform/Window/WindowSystem.h"

namespace Platform::D3D9 {

struct StreamBinding {
    CVertexBuffer* pBuffer = nullptr;
    uint32_t uOffset = 0, uStride = 0;
};

// What a state block captures and applies.
struct DeviceStates {
    std::array<uint32_t, kRenderStateCount> renderStates{};
    std::array<std::array<uint32_t, kSamplerStateCount>, kSamplerCount> samplerStates{};
    std::array<std::array<float, 16>, 3> transforms{};
    D3DVIEWPORT9 viewport;
    RECT scissor;
    std::array<float, 4> clipPlane0{};
};

// Everything a clear or a draw reads.
struct DrawState {
    DeviceStates states;
    CSurface* pRenderTarget = nullptr;
    CSurface* pDepth = nullptr;
    std::array<CBaseTexture*, kSamplerCount> textures{};
    CDeclaration* pDecl = nullptr;
    std::array<StreamBinding, 16> streams{};
    CIndexBuffer* pIndices = nullptr;
    CProgram* pProgram = nullptr;
};

struct DrawCall {
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    bool bIndexed = false;
    int32_t iBaseVertex = 0;
    uint32_t uStartVertex = 0;   // the first vertex, or the first index
    uint32_t uElements = 0;      // vertices, or indices, the primitives take
    // DrawPrimitiveUP's vertices (stream 0), else null.
    const void* pUserVertices = nullptr;
    uint32_t uUserStride = 0;
};

// The pixel side of a device.
class IBackend {
public:
    virtual ~IBackend() = default;
    // Readies the back end's object for a new resource; false when it cannot.
    virtual bool Created(CResourceCore& resource) = 0;
    virtual void Destroyed(CResourceCore& resource) = 0;
    // The bytes of a surface or buffer range changed on the CPU side.
    virtual void SurfaceWritten(CSurface& surface) = 0;
    virtual void BufferWritten(CBuffer& buffer, uint32_t uOffset, uint32_t uSize) = 0;
    // Brings what was drawn into the surface's bytes.
    virtual void ReadBack(CSurface& surface) = 0;
    virtual void Clear(const DrawState& state, const std::vector<D3DRECT>& rects, uint32_t uFlags, D3DCOLOR colour,
                       float fZ, uint32_t uStencil) = 0;
    virtual void Draw(const DrawState& state, const DrawCall& call) = 0;
    virtual void Stretch(CSurface& source, const RECT& rcSource, CSurface& dest, const RECT& rcDest,
                         D3DTEXTUREFILTERTYPE filter) = 0;
    virtual void Present(CSurface& backBuffer) = 0;
    // The device changes hands: the calling thread lets go of it.
    virtual void LeaveThread() {}
};

// What an adapter answers and what a test scripts: the recording device takes
// it as it is, the GL one fills caps and identifier from the GL strings.
struct AdapterConfig {
    D3DCAPS9 caps;
    D3DADAPTER_IDENTIFIER9 identifier;
    D3DDISPLAYMODE displayMode{1024, 768, 60, D3DFMT_X8R8G8B8};
    // The client size a windowed back buffer of size 0 takes.
    uint32_t uClientWidth = 640, uClientHeight = 480;
    // CheckDeviceFormat's answer; the default knows the renderer's formats.
    std::function<HRESULT(uint32_t uUsage, D3DRESOURCETYPE type, D3DFORMAT format)> formatAnswer;
    std::function<HRESULT(D3DFORMAT renderTarget, D3DFORMAT depth)> depthMatchAnswer;
    // Non-maskable multisampling quality levels; 0: not available.
    uint32_t uQualityLevels = 4;
    uint32_t uDisplayMemoryMB = 256;
    // Bytes of default-pool resources the adapter holds; past it creation
    // answers OUTOFVIDEOMEMORY.
    uint64_t uDefaultPoolBudget = 256ull << 20;
    // The n-th creation call from now (1: the next) fails with the result.
    uint32_t uFailCreationAt = 0;
    HRESULT failCreationResult = D3DERR_OUTOFVIDEOMEMORY;
    // Answers TestCooperativeLevel and Reset give before their own.
    std::vector<HRESULT> cooperativeScript;
    std::vector<HRESULT> resetScript;
    // Call-log lines for the calls the filter passes (by call name); no filter logs none.
    std::function<bool(const std::string& strCall)> logFilter;
    // The GL back end decodes DXT itself at upload, as it does where the driver has no S3TC.
    bool bDecodeDXT = false;
    // The recording device shows each draw it takes, with the bytes of a user-pointer draw.
    std::function<void(const DrawState& state, const DrawCall& call)> drawObserver;
};

AdapterConfig DefaultAdapterConfig();

class CStateBlock;
class CDirect3D9;

class CDevice9 final : public IDirect3DDevice9 {
public:
    CDevice9(CDirect3D9& d3d, std::unique_ptr<IBackend> backend, const D3DPRESENT_PARAMETERS& params);
    ~CDevice9() override;

    // Creates the implicit back buffer and depth surface; false when the back end cannot.
    bool Start();

    uint32_t AddRef() override;
    uint32_t Release() override;

    HRESULT TestCooperativeLevel() override;
    uint32_t GetAvailableTextureMem() override;
    HRESULT EvictManagedResources() override;
    HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
    HRESULT GetDisplayMode(uint32_t uSwapChain, D3DDISPLAYMODE* pMode) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* pParams) override;
    HRESULT Present(const RECT* pSource, const RECT* pDest, void* hWindow, const void* pDirty) override;
    HRESULT GetBackBuffer(uint32_t uSwapChain, uint32_t uIndex, uint32_t uType, IDirect3DSurface9** pp) override;

    HRESULT CreateTexture(uint32_t uWidth, uint32_t uHeight, uint32_t uLevels, uint32_t uUsage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture9** pp, void* hShared) override;
    HRESULT CreateCubeTexture(uint32_t uEdge, uint32_t uLevels, uint32_t uUsage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** pp, void* hShared) override;
    HRESULT CreateVertexBuffer(uint32_t uLength, uint32_t uUsage, uint32_t uFVF, D3DPOOL pool,
                               IDirect3DVertexBuffer9** pp, void* hShared) override;
    HRESULT CreateIndexBuffer(uint32_t uLength, uint32_t uUsage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** pp, void* hShared) override;
    HRESULT CreateRenderTarget(uint32_t uWidth, uint32_t uHeight, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms,
                               uint32_t uQuality, int32_t bLockable, IDirect3DSurface9** pp, void* hShared) override;
    HRESULT CreateDepthStencilSurface(uint32_t uWidth, uint32_t uHeight, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms,
                                      uint32_t uQuality, int32_t bDiscard, IDirect3DSurface9** pp,
                                      void* hShared) override;
    HRESULT CreateOffscreenPlainSurface(uint32_t uWidth, uint32_t uHeight, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** pp, void* hShared) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* pElements, IDirect3DVertexDeclaration9** pp) override;
    HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** pp) override;
    HRESULT CreateProgram(const ProgramDesc& desc, IProgram** pp) override;

    HRESULT UpdateSurface(IDirect3DSurface9* pSource, const RECT* pSourceRect, IDirect3DSurface9* pDest,
                          const void* pDestPoint) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDest) override;
    HRESULT UpdateTexture(IDirect3DBaseTexture9* pSource, IDirect3DBaseTexture9* pDest) override;
    HRESULT StretchRect(IDirect3DSurface9* pSource, const RECT* pSourceRect, IDirect3DSurface9* pDest,
                        const RECT* pDestRect, D3DTEXTUREFILTERTYPE filter) override;

    HRESULT SetRenderTarget(uint32_t uIndex, IDirect3DSurface9* pSurface) override;
    HRESULT GetRenderTarget(uint32_t uIndex, IDirect3DSurface9** pp) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* pSurface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** pp) override;

    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(uint32_t uCount, const D3DRECT* pRects, uint32_t uFlags, D3DCOLOR colour, float fZ,
                  uint32_t uStencil) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const float* pMatrix16) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, float* pMatrix16) override;
    HRESULT SetViewport(const D3DVIEWPORT9* pViewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* pViewport) override;
    HRESULT SetScissorRect(const RECT* pRect) override;
    HRESULT SetClipPlane(uint32_t uIndex, const float* pPlane4) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t uValue) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* pValue) override;
    HRESULT SetSamplerState(uint32_t uSampler, D3DSAMPLERSTATETYPE type, uint32_t uValue) override;
    HRESULT GetSamplerState(uint32_t uSampler, D3DSAMPLERSTATETYPE type, uint32_t* pValue) override;
    HRESULT SetTexture(uint32_t uStage, IDirect3DBaseTexture9* pTexture) override;

    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl) override;
    HRESULT SetStreamSource(uint32_t uStream, IDirect3DVertexBuffer9* pBuffer, uint32_t uOffset,
                            uint32_t uStride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* pBuffer) override;
    HRESULT SetProgram(IProgram* pProgram) override;
    HRESULT SetProgramConstantF(uint32_t uIndex, const float* pValues, uint32_t uCount) override;

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t uStartVertex, uint32_t uPrimitives) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t iBaseVertex, uint32_t uMinIndex, uint32_t uVertices,
                                 uint32_t uStartIndex, uint32_t uPrimitives) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t uPrimitives, const void* pVertices,
                            uint32_t uStride) override;

    // For tests and the back ends.
    // Loses the device as a display change would: until a Reset, draws do
    // nothing, Present answers DEVICELOST and the level answers NOTRESET.
    void LoseDevice();
    bool IsLost() const { return m_bLost; }
    // Hands the device to another thread; calls from any other thread fail.
    // The holder calls it; the back end lets go of the calling thread.
    void SetOwnerThread(std::thread::id id);
    // The bytes of a surface as last drawn, rows of its pitch.
    const std::vector<uint8_t>& ReadSurface(IDirect3DSurface9* pSurface);
    const std::vector<std::string>& CallLog() const { return m_callLog; }
    void ClearCallLog() { m_callLog.clear(); }
    // Errors the device found in its caller's use (the Direct3D debug runtime's messages).
    const std::vector<std::string>& Messages() const { return m_messages; }
    // Live resources of each kind, the implicit surfaces not counted.
    uint32_t CountLive(ResourceKind kind) const;
    uint32_t PresentCount() const { return m_uPresents; }
    const D3DPRESENT_PARAMETERS& Params() const { return m_params; }
    const DrawState& State() const { return m_state; }
    IBackend& Backend() { return *m_backend; }
    AdapterConfig& Config();

    // Used by the resources.
    void Report(std::string strMessage);
    HRESULT LogCall(const char* szCall, HRESULT hr, const std::string& strArgs) { return Log(szCall, hr, strArgs); }
    void ResourceWritten(CSurface& surface) { m_backend->SurfaceWritten(surface); }
    void ResourceWritten(CBuffer& buffer, uint32_t uOffset, uint32_t uSize)
    {
        m_backend->BufferWritten(buffer, uOffset, uSize);
    }
    void ResourceZombie(CResourceCore& resource);
    void ReadBack(CSurface& surface);
    DeviceStates& States() { return m_state.states; }

private:
    bool Enter(const char* szCall);
    bool Logging(const char* szCall) const;
    HRESULT Log(const char* szCall, HRESULT hr, const std::string& strArgs = {});
    template <class Args>
    HRESULT Log(const char* szCall, HRESULT hr, const Args& args)
    {
        return Logging(szCall) ? Log(szCall, hr, args.Text()) : hr;
    }
    HRESULT CheckCreation(const char* szCall, uint64_t uDefaultBytes);
    template <class T>
    HRESULT Register(T* pResource, const char* szCall, T** pp);
    HRESULT MakeSurface(const char* szCall, const D3DSURFACE_DESC& desc, bool bLockable, IDirect3DSurface9** pp);
    bool CreateImplicitSurfaces();
    void ReleaseImplicitSurfaces();
    void BindImplicitSurfaces();
    void SetDefaultStates();
    HRESULT ValidateDraw(const char* szCall, const DrawCall& call, uint32_t uVertices);
    template <class T>
    static void Bind(T*& pSlot, T* pNew);
    void UnbindAll();

    CDirect3D9& m_d3d;
    std::unique_ptr<IBackend> m_backend;
    D3DPRESENT_PARAMETERS m_params;
    uint32_t m_uRefs = 1;
    std::thread::id m_owner;
    DrawState m_state;
    CSurface* m_pBackBuffer = nullptr;
    CSurface* m_pAutoDepth = nullptr;
    std::vector<CResourceCore*> m_resources;
    std::vector<std::string> m_callLog;
    std::vector<std::string> m_messages;
    bool m_bInScene = false;
    bool m_bLost = false;
    D3DCOLOR m_lastClearColour = 0;
    uint32_t m_uPresents = 0;
    uint64_t m_uDefaultBytes = 0;
};

class CStateBlock final : public IDirect3DStateBlock9, public CResourceCore {
public:
    CStateBlock(CDevice9& device) : CResourceCore(device, ResourceKind::StateBlock, D3DPOOL_DEFAULT) {}
    uint32_t AddRef() override { return AddRefCore(); }
    uint32_t Release() override { return ReleaseCore(); }
    HRESULT Capture() override;
    HRESULT Apply() override;

private:
    DeviceStates m_states;
};

// The adapter object both back ends answer through.
class CDirect3D9 final : public IDirect3D9 {
public:
    using BackendFactory = std::function<std::unique_ptr<IBackend>(AdapterConfig& config)>;
    CDirect3D9(AdapterConfig config, BackendFactory factory);

    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT GetAdapterIdentifier(uint32_t uAdapter, uint32_t uFlags, D3DADAPTER_IDENTIFIER9* pId) override;
    HRESULT GetAdapterDisplayMode(uint32_t uAdapter, D3DDISPLAYMODE* pMode) override;
    HRESULT GetDeviceCaps(uint32_t uAdapter, D3DDEVTYPE type, D3DCAPS9* pCaps) override;
    HRESULT CheckDeviceFormat(uint32_t uAdapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, uint32_t uUsage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT format) override;
    HRESULT CheckDepthStencilMatch(uint32_t uAdapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) override;
    HRESULT CheckDeviceMultiSampleType(uint32_t uAdapter, D3DDEVTYPE type, D3DFORMAT format, int32_t bWindowed,
                                       D3DMULTISAMPLE_TYPE ms, uint32_t* pQualities) override;
    HRESULT CreateDevice(uint32_t uAdapter, D3DDEVTYPE type, void* hFocusWindow, uint32_t uFlags,
                         D3DPRESENT_PARAMETERS* pParams, IDirect3DDevice9** ppDevice) override;

    AdapterConfig& Config() { return m_config; }
    // The device made last, null once it is released.
    CDevice9* Device() { return m_pDevice; }
    void DeviceGone(std::vector<std::string> leaks);
    // Resources still referenced when the last device was released.
    const std::vector<std::string>& Leaks() const { return m_leaks; }

private:
    ~CDirect3D9() override = default;
    AdapterConfig m_config;
    BackendFactory m_factory;
    uint32_t m_uRefs = 1;
    CDevice9* m_pDevice = nullptr;
    std::vector<std::string> m_leaks;
};

// Adapters of each back end. The GL one draws into the main window of the
// window system when one is given and has GL, else offscreen; it is null when
// no 4.5 context can be made at all, with the reason in strWhy. Its display
// memory is also its default pool's budget.
CDirect3D9* CreateRecordingDirect3D(AdapterConfig config = DefaultAdapterConfig());
CDirect3D9* CreateGLDirect3D(std::string& strWhy, IWindowSystem* pWindowSystem = nullptr,
                             uint32_t uDisplayMemoryMB = 256);

// What Direct3DCreate9 answers from now on, in place of VL_RENDER's back end;
// an empty function returns to it. Tests install a recording adapter so.
void SetDirect3DCreator(std::function<IDirect3D9*()> create);

// The symbolic name of a result ("D3DERR_INVALIDCALL"), "UNKNOWN 0x%08X" for others.
std::string ResultName(HRESULT hr);

} // namespace Platform::D3D9
