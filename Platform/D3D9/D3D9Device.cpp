/*
 * Implements the device by checking each call, keeping its states and bindings in m_state, and
 * handing the real work to an IBackend. A typical call passes Enter, which ties the device to its
 * owner thread, then checks its arguments, changes m_state or calls the backend, and ends in Log.
 * Creation runs through CheckCreation and, except for programs, Register; the objects made are
 * kept in m_resources, and m_uDefaultBytes counts their default-pool memory against a budget.
 * Bindings hold references, so UnbindAll must run before Reset or destruction judges what callers
 * still hold. Once m_bLost is set, draws, clears and stretches still report success without
 * reaching the backend, until a Reset succeeds.
 */
#include "Platform/D3D9/D3D9Device.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <tuple>

namespace Platform::D3D9 {

namespace {

// Vertices (or indices) that primitives of the type take.
uint32_t ElementsOf(D3DPRIMITIVETYPE type, uint32_t uPrimitives)
{
    // A list spends whole vertices on each primitive, while a strip or fan shares them: 10
    // triangles take 30 vertices as a list but 12 as a strip. A type outside the list gives 0,
    // which ValidateDraw refuses as nothing to draw.
    switch (type) {
    case D3DPT_POINTLIST: return uPrimitives;
    case D3DPT_LINELIST: return uPrimitives * 2;
    case D3DPT_LINESTRIP: return uPrimitives + 1;
    case D3DPT_TRIANGLELIST: return uPrimitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return uPrimitives + 2;
    }
    return 0;
}

// A call's arguments for its log line, formatted only when the line is written.
template <class... T>
struct ArgText {
    // The pointer is kept, not the text, so the format must live until Text runs; the callers here
    // pass literals.
    const char* szFormat;
    std::tuple<T...> values;

    std::string Text() const
    {
        // Unpacks the tuple into the variadic call, so the stored types must match the format's
        // specifiers just as they must for printf.
        return std::apply(
            [this](auto... v) {
                // A longer text is cut to 255 characters, since snprintf keeps within the size
                // given and ends the string itself.
                char sz[256];
                std::snprintf(sz, sizeof sz, szFormat, v...);
                return std::string(sz);
            },
            values);
    }
};

// Deduces the value types from the arguments and stores copies, so the text can be made after the
// caller's own variables have changed.
template <class... T>
ArgText<T...> Args(const char* szFormat, T... values)
{
    return {szFormat, {values...}};
}

void SetIdentity(std::array<float, 16>& m)
{
    // The diagonal of a 4 by 4 matrix sits at every fifth element, which holds for row and column
    // order alike.
    m.fill(0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// Maps the sparse Direct3D transform numbers to indices of the transforms array. A state with no
// slot gives -1, and callers must test for that before indexing.
int TransformSlot(D3DTRANSFORMSTATETYPE state)
{
    switch (state) {
    case D3DTS_VIEW: return 0;
    case D3DTS_PROJECTION: return 1;
    case D3DTS_WORLD: return 2;
    }
    return -1;
}

} // namespace

// Takes over the backend and makes the constructing thread the owner. The surfaces are left to
// Start, because making them can fail and a constructor has no result to say so.
CDevice9::CDevice9(CDirect3D9& d3d, std::unique_ptr<IBackend> backend, const D3DPRESENT_PARAMETERS& params)
    : m_d3d(d3d), m_backend(std::move(backend)), m_params(params), m_owner(std::this_thread::get_id())
{
    // Config reads through m_d3d for the device's whole life, so the device keeps that object
    // alive and gives the reference back last in the destructor.
    m_d3d.AddRef();
}

CDevice9::~CDevice9()
{
    // The device's own references go first, so that what is still alive below is held by callers
    // and is rightly listed as a leak.
    UnbindAll();
    ReleaseImplicitSurfaces();
    std::vector<std::string> leaks;
    for (CResourceCore* pResource : m_resources) {
        // A zombie has already been given up to the backend by ResourceZombie, so Destroyed is
        // called here just for the others.
        if (!pResource->IsZombie()) {
            leaks.push_back(pResource->Describe() + " (" + std::to_string(pResource->RefCount()) + " references)");
            m_backend->Destroyed(*pResource);
        }
        // Deletes zombies and leaked objects alike; a pointer that a caller still holds is
        // dangling from here on.
        delete pResource;
    }
    // The backend goes after the resources, since the loop above still calls it for each live one.
    m_backend.reset();
    // The leak list must be delivered before Release, which may drop the last reference to the
    // Direct3D object.
    m_d3d.DeviceGone(std::move(leaks));
    m_d3d.Release();
}

// Returned by reference, so the scripts and the failure counter that calls use up here are changed
// in the Direct3D object's own settings.
AdapterConfig& CDevice9::Config() { return m_d3d.Config(); }

// Shared by first creation and Reset. Surfaces come before the default states, and the zero sizes
// must be filled in before both, because the surfaces, viewport and scissor are all sized from
// m_params.
bool CDevice9::Start()
{
    // Width and height are filled in separately: a windowed request of 0 by 600 takes the client
    // width and keeps 600. A full-screen request keeps its zero.
    if (m_params.Windowed && m_params.BackBufferWidth == 0) m_params.BackBufferWidth = Config().uClientWidth;
    if (m_params.Windowed && m_params.BackBufferHeight == 0) m_params.BackBufferHeight = Config().uClientHeight;
    if (!CreateImplicitSurfaces()) return false;
    SetDefaultStates();
    return true;
}

uint32_t CDevice9::AddRef() { return ++m_uRefs; }

// Deletes the device with the last reference, so the result is a literal 0 and no member may be
// touched after the delete.
uint32_t CDevice9::Release()
{
    if (--m_uRefs > 0) return m_uRefs;
    delete this;
    return 0;
}

void CDevice9::Report(std::string strMessage) { m_messages.push_back(std::move(strMessage)); }

// The gate for calls tied to the owner thread. A foreign thread gets false and a message, and the
// caller must then return before changing any state.
bool CDevice9::Enter(const char* szCall)
{
    if (std::this_thread::get_id() == m_owner) return true;
    Report(std::string(szCall) + ": called from a thread that does not hold the device");
    return false;
}

// An unset filter means that nothing is logged; the test also keeps an empty std::function from
// being called, which would throw.
bool CDevice9::Logging(const char* szCall) const
{
    const AdapterConfig& config = m_d3d.Config();
    return config.logFilter && config.logFilter(szCall);
}

// Hands hr back unchanged, so a call can log and return in one statement. The line is built only
// if the filter accepts the call's name.
HRESULT CDevice9::Log(const char* szCall, HRESULT hr, const std::string& strArgs)
{
    if (Logging(szCall)) m_callLog.push_back(std::string(szCall) + "(" + strArgs + ") = " + ResultName(hr));
    return hr;
}

// Leaves out zombies, which stay listed after their last reference, and the device's own back
// buffer and depth surface, so the count covers what callers created.
uint32_t CDevice9::CountLive(ResourceKind kind) const
{
    return uint32_t(std::count_if(m_resources.begin(), m_resources.end(), [kind](const CResourceCore* p) {
        return p->Kind() == kind && !p->IsZombie() && !p->m_bImplicit;
    }));
}

// Ends the backend's share of a resource and returns its bytes to the budget, while the object
// itself stays in m_resources. Running it twice for one resource would subtract the bytes twice.
void CDevice9::ResourceZombie(CResourceCore& resource)
{
    m_backend->Destroyed(resource);
    m_uDefaultBytes -= resource.m_uDefaultBytes;
}

// Fetches pixels from the backend only when the system-memory copy is stale. The flag is set
// afterwards, so repeated reads cost nothing until something clears it.
void CDevice9::ReadBack(CSurface& surface)
{
    if (surface.m_bBytesCurrent) return;
    m_backend->ReadBack(surface);
    surface.m_bBytesCurrent = true;
}

// The reference points into the surface itself, so a later write to the surface changes what the
// caller sees.
const std::vector<uint8_t>& CDevice9::ReadSurface(IDirect3DSurface9* pSurface)
{
    CSurface& surface = *static_cast<CSurface*>(pSurface);
    ReadBack(surface);
    return surface.m_bytes;
}

template <class T>
void CDevice9::Bind(T*& pSlot, T* pNew)
{
    // The new object gains its reference before the old one loses its own. If both are the same
    // object holding one reference, the count goes 1, 2, 1 instead of touching 0.
    if (pNew) pNew->AddRef();
    if (pSlot) pSlot->Release();
    pSlot = pNew;
}

// Empties the bindings and returns their references, but leaves the state values alone. A binding
// added to DrawState must be cleared here too, or its reference would make Reset see a held
// resource.
void CDevice9::UnbindAll()
{
    Bind(m_state.pRenderTarget, static_cast<CSurface*>(nullptr));
    Bind(m_state.pDepth, static_cast<CSurface*>(nullptr));
    for (CBaseTexture*& pTexture : m_state.textures) {
        // Textures are bound through their base class with AddRefCore in SetTexture, so they are
        // released by the matching call and not through Bind.
        if (pTexture) pTexture->ReleaseCore();
        pTexture = nullptr;
    }
    Bind(m_state.pDecl, static_cast<CDeclaration*>(nullptr));
    for (StreamBinding& stream : m_state.streams) {
        Bind(stream.pBuffer, static_cast<CVertexBuffer*>(nullptr));
        // Clears offset and stride as well, so a stream without a buffer carries no leftovers.
        stream = {};
    }
    Bind(m_state.pIndices, static_cast<CIndexBuffer*>(nullptr));
    Bind(m_state.pProgram, static_cast<CProgram*>(nullptr));
}

// Gives the states their Direct3D starting values. Everything is zeroed first, so only the states
// whose default is not 0 need a line below.
void CDevice9::SetDefaultStates()
{
    DeviceStates& s = m_state.states;
    s.renderStates.fill(0);
    // Depth testing starts on only if the device made a depth surface of its own.
    s.renderStates[D3DRS_ZENABLE] = m_params.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    s.renderStates[D3DRS_FILLMODE] = D3DFILL_SOLID;
    s.renderStates[D3DRS_ZWRITEENABLE] = 1;
    s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    s.renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    s.renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    s.renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    s.renderStates[D3DRS_LIGHTING] = 1;
    // One bit for each of red, green, blue and alpha, so all four channels are written.
    s.renderStates[D3DRS_COLORWRITEENABLE] = 0xF;
    s.renderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    s.renderStates[D3DRS_BLENDFACTOR] = 0xFFFFFFFF;
    for (auto& sampler : s.samplerStates) {
        sampler.fill(0);
        sampler[D3DSAMP_ADDRESSU] = sampler[D3DSAMP_ADDRESSV] = sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        sampler[D3DSAMP_MAXANISOTROPY] = 1;
    }
    for (auto& m : s.transforms) SetIdentity(m);
    // Covers the whole back buffer with the full depth range from 0 to 1, so m_params must already
    // hold the final size.
    s.viewport = {0, 0, m_params.BackBufferWidth, m_params.BackBufferHeight, 0.0f, 1.0f};
    s.scissor = {0, 0, int32_t(m_params.BackBufferWidth), int32_t(m_params.BackBufferHeight)};
    s.clipPlane0 = {};
}

// Makes the back buffer and, if asked for, the depth surface, then binds them. On a failure the
// surface is already listed and held in its member, so ReleaseImplicitSurfaces can still find it.
bool CDevice9::CreateImplicitSurfaces()
{
    D3DSURFACE_DESC desc;
    // An unknown format means the one the display mode uses.
    desc.Format = m_params.BackBufferFormat == D3DFMT_UNKNOWN ? Config().displayMode.Format : m_params.BackBufferFormat;
    desc.Usage = D3DUSAGE_RENDERTARGET;
    desc.MultiSampleType = m_params.MultiSampleType;
    desc.MultiSampleQuality = m_params.MultiSampleQuality;
    desc.Width = m_params.BackBufferWidth;
    desc.Height = m_params.BackBufferHeight;
    m_pBackBuffer = new CSurface(*this, desc, nullptr, 0, 0, false);
    // The mark keeps the surface out of CountLive and lets Reset allow for the one reference the
    // device itself holds.
    m_pBackBuffer->m_bImplicit = true;
    m_resources.push_back(m_pBackBuffer);
    m_uDefaultBytes += m_pBackBuffer->m_uDefaultBytes;
    if (!m_backend->Created(*m_pBackBuffer)) return false;
    if (m_params.EnableAutoDepthStencil) {
        // Reuses the back buffer's description, so size and multisampling agree between the two
        // surfaces; only format and usage differ.
        desc.Format = m_params.AutoDepthStencilFormat;
        desc.Usage = D3DUSAGE_DEPTHSTENCIL;
        m_pAutoDepth = new CSurface(*this, desc, nullptr, 0, 0, false);
        m_pAutoDepth->m_bImplicit = true;
        m_resources.push_back(m_pAutoDepth);
        m_uDefaultBytes += m_pAutoDepth->m_uDefaultBytes;
        if (!m_backend->Created(*m_pAutoDepth)) return false;
    }
    BindImplicitSurfaces();
    return true;
}

// Gives each surface a second reference beside the one from its creation. m_pAutoDepth may be
// null, and the depth binding is then emptied.
void CDevice9::BindImplicitSurfaces()
{
    Bind(m_state.pRenderTarget, m_pBackBuffer);
    Bind(m_state.pDepth, m_pAutoDepth);
}

void CDevice9::ReleaseImplicitSurfaces()
{
    for (CSurface** pp : {&m_pBackBuffer, &m_pAutoDepth}) {
        // Drops the reference from creation. The binding's reference is separate, which is why
        // UnbindAll runs before this.
        if (*pp && !(*pp)->IsZombie()) (*pp)->ReleaseCore();
        *pp = nullptr;
    }
}

// ---- adapter-side queries

HRESULT CDevice9::TestCooperativeLevel()
{
    if (!Enter("TestCooperativeLevel")) return D3DERR_INVALIDCALL;
    // A script lets each call answer with its next entry, which is then used up. With entries for
    // lost and then OK, the first call marks the device lost and the second returns OK, yet
    // m_bLost stays set; with the script empty, the third returns D3DERR_DEVICENOTRESET.
    std::vector<HRESULT>& script = Config().cooperativeScript;
    HRESULT hr = m_bLost ? D3DERR_DEVICENOTRESET : D3D_OK;
    if (!script.empty()) {
        hr = script.front();
        script.erase(script.begin());
        if (hr == D3DERR_DEVICELOST || hr == D3DERR_DEVICENOTRESET) m_bLost = true;
    }
    return Log("TestCooperativeLevel", hr);
}

uint32_t CDevice9::GetAvailableTextureMem()
{
    const uint64_t uBudget = Config().uDefaultPoolBudget;
    // Free memory is taken as 0 once the budget is used up, since the unsigned subtraction would
    // wrap.
    const uint64_t uFree = uBudget > m_uDefaultBytes ? uBudget - m_uDefaultBytes : 0;
    // Rounds down to whole megabytes after a cap that fits 32 bits: 5,500,000 free bytes are
    // reported as 5,242,880, and a budget above 4 GB as 0xFFF00000.
    return uint32_t(std::min<uint64_t>(uFree, 0xFFF00000u) & ~0xFFFFFull);
}

HRESULT CDevice9::EvictManagedResources()
{
    if (!Enter("EvictManagedResources")) return D3DERR_INVALIDCALL;
    // Nothing is evicted and no count changes; the call exists for its result and its log line.
    return Log("EvictManagedResources", D3D_OK);
}

HRESULT CDevice9::GetDeviceCaps(D3DCAPS9* pCaps)
{
    // Skips Enter, so this query answers on threads other than the owner and leaves no log line.
    if (!pCaps) return D3DERR_INVALIDCALL;
    *pCaps = Config().caps;
    return D3D_OK;
}

HRESULT CDevice9::GetDisplayMode(uint32_t, D3DDISPLAYMODE* pMode)
{
    if (!pMode) return D3DERR_INVALIDCALL;
    *pMode = Config().displayMode;
    return D3D_OK;
}

HRESULT CDevice9::Reset(D3DPRESENT_PARAMETERS* pParams)
{
    if (!Enter("Reset") || !pParams) return D3DERR_INVALIDCALL;
    // A reset sets every state and binding anew, so only the caller's own
    // references can keep a resource alive through it.
    UnbindAll();
    // All holders are reported before the call fails, so one attempt names everything the caller
    // must release.
    bool bBlocked = false;
    for (CResourceCore* pResource : m_resources) {
        if (pResource->IsZombie()) continue;
        // The device's own surfaces may keep the one reference from creation; a second means that
        // a caller took one, as through GetBackBuffer. A default-pool resource blocks the reset
        // merely by being alive.
        const bool bHeld = pResource->m_bImplicit ? pResource->RefCount() > 1u : pResource->Pool() == D3DPOOL_DEFAULT;
        if (bHeld) {
            Report("Reset: the " + pResource->Describe() + " still lives");
            bBlocked = true;
        }
    }
    if (bBlocked) {
        // The bindings were emptied above, and calls such as SetViewport read the render target
        // without a null test, so the implicit surfaces are bound again. Textures, streams,
        // declaration, indices and program stay unbound, and m_bLost is unchanged.
        BindImplicitSurfaces();
        return Log("Reset", D3DERR_INVALIDCALL);
    }
    // Each attempt that gets past the check above uses up one entry. A failing entry leaves the
    // device lost with its old surfaces and parameters; a successful one falls through to the real
    // reset.
    std::vector<HRESULT>& script = Config().resetScript;
    if (!script.empty()) {
        const HRESULT hr = script.front();
        script.erase(script.begin());
        if (FAILED(hr)) {
            m_bLost = true;
            BindImplicitSurfaces();
            return Log("Reset", hr);
        }
    }
    // The old surfaces go before the new ones are made, so both sets never count against the
    // default pool together.
    ReleaseImplicitSurfaces();
    m_params = *pParams;
    // A scene left open does not outlast the reset, so the next BeginScene succeeds.
    m_bInScene = false;
    if (!Start()) {
        m_bLost = true;
        return Log("Reset", D3DERR_DRIVERINTERNALERROR);
    }
    *pParams = m_params;
    // Cleared only after Start succeeds; this is where draws begin to reach the backend again.
    m_bLost = false;
    return Log("Reset", D3D_OK, Args("%u x %u", m_params.BackBufferWidth, m_params.BackBufferHeight).Text());
}

HRESULT CDevice9::Present(const RECT*, const RECT*, void*, const void*)
{
    if (!Enter("Present")) return D3DERR_INVALIDCALL;
    // Checked before the scene test, so a lost device reports the loss even in the middle of a
    // frame.
    if (m_bLost) return Log("Present", D3DERR_DEVICELOST);
    if (m_bInScene) {
        Report("Present: called inside a scene");
        return Log("Present", D3DERR_INVALIDCALL);
    }
    m_backend->Present(*m_pBackBuffer);
    ++m_uPresents;
    // The discarded back buffer holds the clear colour, so a frame that draws
    // the same shows the same.
    DrawState state = m_state;
    // The changes go to a copy, so the caller's target, viewport and states survive the present.
    // The copy takes no references, which is enough because it lives just for this call.
    state.pRenderTarget = m_pBackBuffer;
    state.states.viewport = {0, 0, m_params.BackBufferWidth, m_params.BackBufferHeight, 0.0f, 1.0f};
    // With the scissor test off, all channels writable and the viewport at full size, the clear is
    // given states that cover the entire back buffer.
    state.states.renderStates[D3DRS_SCISSORTESTENABLE] = 0;
    state.states.renderStates[D3DRS_COLORWRITEENABLE] = 0xF;
    m_backend->Clear(state, {}, D3DCLEAR_TARGET, m_lastClearColour, 1.0f, 0);
    return Log("Present", D3D_OK);
}

HRESULT CDevice9::GetBackBuffer(uint32_t, uint32_t uIndex, uint32_t, IDirect3DSurface9** pp)
{
    if (!Enter("GetBackBuffer") || uIndex != 0 || !pp) return D3DERR_INVALIDCALL;
    // The caller owns this reference and must release it before Reset, which otherwise finds the
    // back buffer held.
    m_pBackBuffer->AddRef();
    *pp = m_pBackBuffer;
    return D3D_OK;
}

// ---- creation

HRESULT CDevice9::CheckCreation(const char* szCall, uint64_t uDefaultBytes)
{
    if (!Enter(szCall)) return D3DERR_INVALIDCALL;
    AdapterConfig& config = Config();
    // Counts creations down to one forced failure. With 3, two calls pass and the third returns
    // the configured result; the counter is then 0, which turns the test off. Calls refused
    // earlier for bad arguments are not counted.
    if (config.uFailCreationAt > 0 && --config.uFailCreationAt == 0) return config.failCreationResult;
    // Callers pass 0 for memory outside the default pool, and such creations succeed even with the
    // budget full. Filling the budget exactly is allowed.
    if (uDefaultBytes && m_uDefaultBytes + uDefaultBytes > config.uDefaultPoolBudget) return D3DERR_OUTOFVIDEOMEMORY;
    return D3D_OK;
}

// Takes ownership of a new object and tells the backend of it. On failure the object is deleted
// and *pp is left alone, so callers pass a local pointer and copy it out on success.
template <class T>
HRESULT CDevice9::Register(T* pResource, const char* szCall, T** pp)
{
    m_resources.push_back(pResource);
    if (!m_backend->Created(*pResource)) {
        // Takes off the entry pushed just before, which relies on Created adding nothing to the
        // list itself.
        m_resources.pop_back();
        delete pResource;
        return Log(szCall, D3DERR_OUTOFVIDEOMEMORY);
    }
    // Counted only after the backend accepted the object, so a failed creation needs no
    // subtraction.
    m_uDefaultBytes += pResource->m_uDefaultBytes;
    *pp = pResource;
    return Log(szCall, D3D_OK, pResource->Describe());
}

namespace {

// Texel formats have a size per texel and compressed ones a size per block; a format with neither
// is unknown.
bool KnownFormat(D3DFORMAT format) { return BytesPerTexel(format) || BytesPerBlock(format); }

// Counts levels until both sides reach 1, with the shorter side held at 1 meanwhile. For 256 by 64
// there are 8 halvings, so 9 levels.
uint32_t FullLevels(uint32_t uWidth, uint32_t uHeight)
{
    uint32_t uLevels = 1;
    while (uWidth > 1 || uHeight > 1) {
        uWidth = std::max(1u, uWidth / 2);
        uHeight = std::max(1u, uHeight / 2);
        ++uLevels;
    }
    return uLevels;
}

uint64_t TextureBytes(D3DFORMAT format, uint32_t uWidth, uint32_t uHeight, uint32_t uLevels)
{
    uint64_t uBytes = 0;
    for (uint32_t l = 0; l < uLevels; ++l) {
        // Widened before the multiplication, so a large level does not overflow 32 bits. Pitch and
        // row count both depend on the format, which lets compressed levels be measured the same
        // way.
        uBytes += uint64_t(RowPitch(format, uWidth)) * RowCount(format, uHeight);
        uWidth = std::max(1u, uWidth / 2);
        uHeight = std::max(1u, uHeight / 2);
    }
    return uBytes;
}

} // namespace

// Checks, fits the level count, tests the budget and registers, in that order. Render targets and
// depth textures must be in the default pool.
HRESULT CDevice9::CreateTexture(uint32_t uWidth, uint32_t uHeight, uint32_t uLevels, uint32_t uUsage,
                                D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** pp, void*)
{
    const char* szCall = "CreateTexture";
    if (!pp || uWidth == 0 || uHeight == 0 || !KnownFormat(format) ||
        ((uUsage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) && pool != D3DPOOL_DEFAULT))
        return Log(szCall, D3DERR_INVALIDCALL);
    // Zero asks for the full chain and a larger count is cut to it: a 16 by 16 texture has 5
    // levels whether 0 or 12 were asked for.
    if (uLevels == 0 || uLevels > FullLevels(uWidth, uHeight)) uLevels = FullLevels(uWidth, uHeight);
    if (const HRESULT hr = CheckCreation(szCall, pool == D3DPOOL_DEFAULT ? TextureBytes(format, uWidth, uHeight, uLevels) : 0); FAILED(hr))
        return Log(szCall, hr);
    D3DSURFACE_DESC top{format, D3DRTYPE_SURFACE, uUsage, pool, D3DMULTISAMPLE_NONE, 0, uWidth, uHeight};
    CTexture* pTexture = nullptr;
    const HRESULT hr = Register(new CTexture(*this, pool, top, uLevels), szCall, &pTexture);
    if (SUCCEEDED(hr)) *pp = pTexture;
    return hr;
}

HRESULT CDevice9::CreateCubeTexture(uint32_t uEdge, uint32_t uLevels, uint32_t uUsage, D3DFORMAT format,
                                    D3DPOOL pool, IDirect3DCubeTexture9** pp, void*)
{
    const char* szCall = "CreateCubeTexture";
    if (!pp || uEdge == 0 || !KnownFormat(format)) return Log(szCall, D3DERR_INVALIDCALL);
    if (uLevels == 0 || uLevels > FullLevels(uEdge, uEdge)) uLevels = FullLevels(uEdge, uEdge);
    // A cube has six faces, each with its own chain of levels, hence the factor.
    if (const HRESULT hr = CheckCreation(szCall, pool == D3DPOOL_DEFAULT ? 6 * TextureBytes(format, uEdge, uEdge, uLevels) : 0); FAILED(hr))
        return Log(szCall, hr);
    D3DSURFACE_DESC top{format, D3DRTYPE_SURFACE, uUsage, pool, D3DMULTISAMPLE_NONE, 0, uEdge, uEdge};
    CCubeTexture* pTexture = nullptr;
    const HRESULT hr = Register(new CCubeTexture(*this, pool, top, uLevels), szCall, &pTexture);
    if (SUCCEEDED(hr)) *pp = pTexture;
    return hr;
}

HRESULT CDevice9::CreateVertexBuffer(uint32_t uLength, uint32_t uUsage, uint32_t, D3DPOOL pool,
                                     IDirect3DVertexBuffer9** pp, void*)
{
    const char* szCall = "CreateVertexBuffer";
    // Buffers in the system-memory pool are refused, as is an empty one. The vertex format
    // argument is ignored, because layouts come from declarations.
    if (!pp || uLength == 0 || pool == D3DPOOL_SYSTEMMEM) return Log(szCall, D3DERR_INVALIDCALL);
    if (const HRESULT hr = CheckCreation(szCall, pool == D3DPOOL_DEFAULT ? uLength : 0); FAILED(hr))
        return Log(szCall, hr);
    CVertexBuffer* pBuffer = nullptr;
    const HRESULT hr = Register(new CVertexBuffer(*this, pool, uLength, uUsage), szCall, &pBuffer);
    if (SUCCEEDED(hr)) *pp = pBuffer;
    return hr;
}

HRESULT CDevice9::CreateIndexBuffer(uint32_t uLength, uint32_t uUsage, D3DFORMAT format, D3DPOOL pool,
                                    IDirect3DIndexBuffer9** pp, void*)
{
    const char* szCall = "CreateIndexBuffer";
    // Indices are 16 bits wide here, and ValidateDraw relies on that when it counts 2 bytes for
    // each index.
    if (!pp || uLength == 0 || format != D3DFMT_INDEX16 || pool == D3DPOOL_SYSTEMMEM)
        return Log(szCall, D3DERR_INVALIDCALL);
    if (const HRESULT hr = CheckCreation(szCall, pool == D3DPOOL_DEFAULT ? uLength : 0); FAILED(hr))
        return Log(szCall, hr);
    CIndexBuffer* pBuffer = nullptr;
    const HRESULT hr = Register(new CIndexBuffer(*this, pool, uLength, uUsage), szCall, &pBuffer);
    if (SUCCEEDED(hr)) *pp = pBuffer;
    return hr;
}

// The common path for surfaces that stand alone rather than belong to a texture. The caller
// decides whether the surface may be locked.
HRESULT CDevice9::MakeSurface(const char* szCall, const D3DSURFACE_DESC& desc, bool bLockable, IDirect3DSurface9** pp)
{
    if (!pp || desc.Width == 0 || desc.Height == 0 || !KnownFormat(desc.Format)) return Log(szCall, D3DERR_INVALIDCALL);
    // Qualities count from 0, so with 4 levels the values 0 to 3 pass. Without multisampling the
    // quality is not looked at.
    if (desc.MultiSampleType != D3DMULTISAMPLE_NONE && desc.MultiSampleQuality >= Config().uQualityLevels)
        return Log(szCall, D3DERR_INVALIDCALL);
    const uint64_t uBytes = uint64_t(RowPitch(desc.Format, desc.Width)) * RowCount(desc.Format, desc.Height);
    if (const HRESULT hr = CheckCreation(szCall, desc.Pool == D3DPOOL_DEFAULT ? uBytes : 0); FAILED(hr))
        return Log(szCall, hr);
    CSurface* pSurface = nullptr;
    const HRESULT hr = Register(new CSurface(*this, desc, nullptr, 0, 0, bLockable), szCall, &pSurface);
    if (SUCCEEDED(hr)) *pp = pSurface;
    return hr;
}

HRESULT CDevice9::CreateRenderTarget(uint32_t uWidth, uint32_t uHeight, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms,
                                     uint32_t uQuality, int32_t bLockable, IDirect3DSurface9** pp, void*)
{
    const D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, ms, uQuality,
                               uWidth, uHeight};
    // A multisampled target is made unlockable whatever the caller asked, and the creation still
    // succeeds.
    return MakeSurface("CreateRenderTarget", desc, bLockable && ms == D3DMULTISAMPLE_NONE, pp);
}

HRESULT CDevice9::CreateDepthStencilSurface(uint32_t uWidth, uint32_t uHeight, D3DFORMAT format,
                                            D3DMULTISAMPLE_TYPE ms, uint32_t uQuality, int32_t, IDirect3DSurface9** pp,
                                            void*)
{
    // Tested here because MakeSurface accepts colour formats as well.
    if (!IsDepthFormat(format)) return Log("CreateDepthStencilSurface", D3DERR_INVALIDCALL);
    const D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, ms, uQuality,
                               uWidth, uHeight};
    return MakeSurface("CreateDepthStencilSurface", desc, false, pp);
}

HRESULT CDevice9::CreateOffscreenPlainSurface(uint32_t uWidth, uint32_t uHeight, D3DFORMAT format, D3DPOOL pool,
                                              IDirect3DSurface9** pp, void*)
{
    const D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, 0, pool, D3DMULTISAMPLE_NONE, 0, uWidth, uHeight};
    return MakeSurface("CreateOffscreenPlainSurface", desc, true, pp);
}

HRESULT CDevice9::CreateVertexDeclaration(const D3DVERTEXELEMENT9* pElements, IDirect3DVertexDeclaration9** pp)
{
    const char* szCall = "CreateVertexDeclaration";
    if (!pElements || !pp) return Log(szCall, D3DERR_INVALIDCALL);
    std::vector<D3DVERTEXELEMENT9> elements;
    // The list has no length, so it must end with an element whose stream is 0xFF; that element is
    // not copied. An unknown type or a stream of 16 or more fails the whole declaration before
    // anything is allocated.
    for (; pElements->Stream != 0xFF; ++pElements) {
        if (DeclTypeSize(pElements->Type) == 0 || pElements->Stream >= 16) return Log(szCall, D3DERR_INVALIDCALL);
        elements.push_back(*pElements);
    }
    if (const HRESULT hr = CheckCreation(szCall, 0); FAILED(hr)) return Log(szCall, hr);
    CDeclaration* pDecl = nullptr;
    const HRESULT hr = Register(new CDeclaration(*this, std::move(elements)), szCall, &pDecl);
    if (SUCCEEDED(hr)) *pp = pDecl;
    return hr;
}

HRESULT CDevice9::CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** pp)
{
    const char* szCall = "CreateStateBlock";
    // Only blocks covering all states are supported.
    if (!pp || type != D3DSBT_ALL) return Log(szCall, D3DERR_INVALIDCALL);
    if (const HRESULT hr = CheckCreation(szCall, 0); FAILED(hr)) return Log(szCall, hr);
    CStateBlock* pBlock = nullptr;
    const HRESULT hr = Register(new CStateBlock(*this), szCall, &pBlock);
    if (SUCCEEDED(hr)) {
        // The block starts with the states of this moment, so an Apply without an earlier Capture
        // brings these back.
        pBlock->Capture();
        *pp = pBlock;
    }
    return hr;
}

HRESULT CDevice9::CreateProgram(const ProgramDesc& desc, IProgram** pp)
{
    const char* szCall = "CreateProgram";
    if (!pp) return Log(szCall, D3DERR_INVALIDCALL);
    // Sizes 1 to 4 and 16 pass, while 9 is refused. An empty uniform list is fine.
    for (const ProgramUniform& u : desc.uniforms)
        if (u.uFloats == 0 || (u.uFloats > 4 && u.uFloats != 16)) return Log(szCall, D3DERR_INVALIDCALL);
    if (desc.samplers.size() > kSamplerCount) return Log(szCall, D3DERR_INVALIDCALL);
    if (const HRESULT hr = CheckCreation(szCall, 0); FAILED(hr)) return Log(szCall, hr);
    CProgram* pProgram = new CProgram(*this, desc);
    // Register is not used, because it would delete a program that fails to build, and its log
    // with it.
    m_resources.push_back(pProgram);
    if (!m_backend->Created(*pProgram)) {
        // The caller reads why from the program's log, as from a failed compile.
        *pp = pProgram;
        // Unlike the other creations, this failure still gives the caller an object, which it must
        // release after reading the log.
        return Log(szCall, E_FAIL);
    }
    *pp = pProgram;
    return Log(szCall, D3D_OK);
}

// Replaces whatever the block held before with a copy of the device's present states.
HRESULT CStateBlock::Capture()
{
    if (CheckZombie("StateBlock::Capture")) return D3DERR_INVALIDCALL;
    m_states = m_device.States();
    return D3D_OK;
}

HRESULT CStateBlock::Apply()
{
    if (CheckZombie("StateBlock::Apply")) return D3DERR_INVALIDCALL;
    // Assigns the states in one go, past the setters, so none of their checks or log lines occur.
    m_device.States() = m_states;
    return D3D_OK;
}

// ---- copies

namespace {

// The null test comes first, so a null pointer never reaches CheckZombie. Callers that allow null
// must test for it themselves.
bool Usable(const CResourceCore* p, const char* szCall) { return p && !p->CheckZombie(szCall); }

// Right and bottom are exclusive: on a 64 by 64 surface 0,0 to 64,64 fits, while an empty or
// reversed rectangle is refused.
bool InsideSurface(const RECT& rc, const D3DSURFACE_DESC& desc)
{
    return rc.left >= 0 && rc.top >= 0 && rc.left < rc.right && rc.top < rc.bottom &&
           rc.right <= int32_t(desc.Width) && rc.bottom <= int32_t(desc.Height);
}

RECT Whole(const D3DSURFACE_DESC& desc) { return {0, 0, int32_t(desc.Width), int32_t(desc.Height)}; }

} // namespace

HRESULT CDevice9::UpdateSurface(IDirect3DSurface9* pSource, const RECT* pSourceRect, IDirect3DSurface9* pDest,
                                const void* pDestPoint)
{
    const char* szCall = "UpdateSurface";
    CSurface* pFrom = static_cast<CSurface*>(pSource);
    CSurface* pTo = static_cast<CSurface*>(pDest);
    // Just whole surfaces are copied, so a rectangle or a destination point is refused. The casts
    // keep null as null, and Usable rejects it before a description is read.
    if (!Enter(szCall) || !Usable(pFrom, szCall) || !Usable(pTo, szCall) || pSourceRect || pDestPoint ||
        pFrom->Desc().Pool != D3DPOOL_SYSTEMMEM || pTo->Desc().Pool != D3DPOOL_DEFAULT ||
        pFrom->Desc().Format != pTo->Desc().Format || pFrom->m_bytes.size() != pTo->m_bytes.size())
        return Log(szCall, D3DERR_INVALIDCALL);
    pTo->m_bytes = pFrom->m_bytes;
    // The system-memory copy now holds the newest pixels, so a later ReadBack must not fetch over
    // it.
    pTo->m_bBytesCurrent = true;
    m_backend->SurfaceWritten(*pTo);
    return Log(szCall, D3D_OK);
}

namespace {

// The rows of one dirty rectangle of level 0, scaled to a level; block
// formats copy the whole blocks it touches.
void CopyDirtyRows(const CSurface& from, CSurface& to, const RECT& rcTop, uint32_t uLevel)
{
    const D3DSURFACE_DESC& desc = from.Desc();
    const bool bBlocks = BytesPerTexel(desc.Format) == 0;
    // Compressed formats are copied in blocks of 4 by 4 texels, so positions are counted in blocks
    // and the unit is a block's bytes.
    const uint32_t uStep = bBlocks ? 4 : 1;
    const uint32_t uUnit = bBlocks ? BytesPerBlock(desc.Format) : BytesPerTexel(desc.Format);
    // The near edges round down and the far edges round up, so a level texel touched in part is
    // included. At level 2, columns 5 to 9 give 5 >> 2 = 1 and (9 + 3) >> 2 = 3, so texels 1 and 2
    // are copied; in blocks that becomes block 0 alone.
    const auto down = [uLevel](int32_t v) { return uint32_t(v) >> uLevel; };
    const auto up = [uLevel](int32_t v) { return (uint32_t(v) + (1u << uLevel) - 1) >> uLevel; };
    const uint32_t uLeft = down(rcTop.left) / uStep, uTop = down(rcTop.top) / uStep;
    // Rounding up can pass the end of a small level, so the far edges are held to what the level
    // stores.
    const uint32_t uRight = std::min((up(rcTop.right) + uStep - 1) / uStep, from.Pitch() / uUnit);
    const uint32_t uBottom = std::min((up(rcTop.bottom) + uStep - 1) / uStep, RowCount(desc.Format, desc.Height));
    for (uint32_t y = uTop; y < uBottom; ++y) {
        // One offset serves both surfaces, so they must share format and size; UpdateTexture
        // checks this before calling.
        const size_t offset = size_t(y) * from.Pitch() + size_t(uLeft) * uUnit;
        // The inner minimum makes the width 0 when the left edge lies past the clamped right one,
        // where the unsigned subtraction would wrap.
        std::copy_n(from.m_bytes.data() + offset, size_t(uRight - std::min(uLeft, uRight)) * uUnit,
                    to.m_bytes.data() + offset);
    }
}

} // namespace

HRESULT CDevice9::UpdateTexture(IDirect3DBaseTexture9* pSource, IDirect3DBaseTexture9* pDest)
{
    const char* szCall = "UpdateTexture";
    // The type is checked before the casts below, which are valid only for 2-D textures; a cube
    // texture is refused here.
    if (!Enter(szCall) || !pSource || !pDest || pSource->GetType() != D3DRTYPE_TEXTURE ||
        pDest->GetType() != D3DRTYPE_TEXTURE)
        return Log(szCall, D3DERR_INVALIDCALL);
    // Goes down in two steps, through the 2-D interface that GetType has just confirmed.
    CTexture* pFrom = static_cast<CTexture*>(static_cast<IDirect3DTexture9*>(pSource));
    CTexture* pTo = static_cast<CTexture*>(static_cast<IDirect3DTexture9*>(pDest));
    const D3DSURFACE_DESC& from = pFrom->TopDesc();
    const D3DSURFACE_DESC& to = pTo->TopDesc();
    if (!Usable(pFrom, szCall) || !Usable(pTo, szCall) || from.Pool != D3DPOOL_SYSTEMMEM ||
        to.Pool != D3DPOOL_DEFAULT || from.Format != to.Format || from.Width != to.Width ||
        from.Height != to.Height || pFrom->LevelCount() != pTo->LevelCount())
        return Log(szCall, D3DERR_INVALIDCALL);
    std::string strRects;
    for (const RECT& rc : pFrom->DirtyRects())
        strRects += " " + std::to_string(rc.left) + "," + std::to_string(rc.top) + "-" + std::to_string(rc.right) +
                    "," + std::to_string(rc.bottom);
    // With no dirty rectangle the call succeeds and copies nothing, so a source that was locked
    // and written but not marked leaves the destination as it was.
    if (!pFrom->DirtyRects().empty()) {
        // Rectangles are kept for level 0, and CopyDirtyRows scales them for each level, so one
        // mark refreshes the whole chain.
        for (uint32_t uLevel = 0; uLevel < pFrom->LevelCount(); ++uLevel) {
            CSurface& levelTo = *pTo->Level(0, uLevel);
            for (const RECT& rc : pFrom->DirtyRects()) CopyDirtyRows(*pFrom->Level(0, uLevel), levelTo, rc, uLevel);
            levelTo.m_bBytesCurrent = true;
            // Told once per level, after all its rectangles are in.
            m_backend->SurfaceWritten(levelTo);
        }
    }
    // Forgotten after success only; the refusals above return earlier and keep the marks for
    // another try.
    pFrom->ClearDirty();
    // Each rectangle was added with a space in front, and substr drops the first one; an empty
    // list must not reach it.
    return Log(szCall, D3D_OK, strRects.empty() ? std::string() : strRects.substr(1));
}

HRESULT CDevice9::GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDest)
{
    const char* szCall = "GetRenderTargetData";
    CSurface* pFrom = static_cast<CSurface*>(pRenderTarget);
    CSurface* pTo = static_cast<CSurface*>(pDest);
    if (!Enter(szCall) || !Usable(pFrom, szCall) || !Usable(pTo, szCall) ||
        !(pFrom->Desc().Usage & D3DUSAGE_RENDERTARGET) || pFrom->Desc().MultiSampleType != D3DMULTISAMPLE_NONE ||
        pTo->Desc().Pool != D3DPOOL_SYSTEMMEM || pFrom->Desc().Format != pTo->Desc().Format ||
        pFrom->m_bytes.size() != pTo->m_bytes.size())
        return Log(szCall, D3DERR_INVALIDCALL);
    // Pixels cannot be had from a lost device, so this call reports the loss where draws pretend
    // success.
    if (m_bLost) return Log(szCall, D3DERR_DEVICELOST);
    // Brings the target's system-memory copy up to date first, since drawing happens in the
    // backend and the bytes may be stale.
    ReadBack(*pFrom);
    pTo->m_bytes = pFrom->m_bytes;
    return Log(szCall, D3D_OK);
}

HRESULT CDevice9::StretchRect(IDirect3DSurface9* pSource, const RECT* pSourceRect, IDirect3DSurface9* pDest,
                              const RECT* pDestRect, D3DTEXTUREFILTERTYPE filter)
{
    const char* szCall = "StretchRect";
    CSurface* pFrom = static_cast<CSurface*>(pSource);
    CSurface* pTo = static_cast<CSurface*>(pDest);
    if (!Enter(szCall) || !Usable(pFrom, szCall) || !Usable(pTo, szCall) || pFrom == pTo)
        return Log(szCall, D3DERR_INVALIDCALL);
    const RECT rcFrom = pSourceRect ? *pSourceRect : Whole(pFrom->Desc());
    const RECT rcTo = pDestRect ? *pDestRect : Whole(pTo->Desc());
    const bool bDepth = IsDepthFormat(pFrom->Desc().Format) || IsDepthFormat(pTo->Desc().Format);
    // The source must be in the default pool and the destination a render target; depth and
    // compressed formats are refused on either side. The rectangles may differ in size, which is
    // what stretches.
    if (!InsideSurface(rcFrom, pFrom->Desc()) || !InsideSurface(rcTo, pTo->Desc()) || bDepth ||
        pFrom->Desc().Pool != D3DPOOL_DEFAULT || !(pTo->Desc().Usage & D3DUSAGE_RENDERTARGET) ||
        BytesPerBlock(pFrom->Desc().Format) || BytesPerBlock(pTo->Desc().Format)) {
        Report("StretchRect: the copy from the " + pFrom->Describe() + " to the " + pTo->Describe() +
               " is not allowed");
        return Log(szCall, D3DERR_INVALIDCALL);
    }
    // A lost device accepts the copy and does nothing, so callers learn of the loss from Present
    // or TestCooperativeLevel.
    if (m_bLost) return Log(szCall, D3D_OK);
    m_backend->Stretch(*pFrom, rcFrom, *pTo, rcTo, filter);
    return Log(szCall, D3D_OK);
}

// ---- targets and scenes

HRESULT CDevice9::SetRenderTarget(uint32_t uIndex, IDirect3DSurface9* pSurface)
{
    const char* szCall = "SetRenderTarget";
    CSurface* pTarget = static_cast<CSurface*>(pSurface);
    // There is one target, index 0, and null is refused through Usable, so a successful call
    // cannot leave the slot empty.
    if (!Enter(szCall) || uIndex != 0 || !Usable(pTarget, szCall) ||
        !(pTarget->Desc().Usage & D3DUSAGE_RENDERTARGET))
        return Log(szCall, D3DERR_INVALIDCALL);
    Bind(m_state.pRenderTarget, pTarget);
    const D3DSURFACE_DESC& desc = pTarget->Desc();
    // A new target resets viewport and scissor to its full size, so a caller wanting smaller ones
    // must set them after this call.
    m_state.states.viewport = {0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
    m_state.states.scissor = Whole(desc);
    return Log(szCall, D3D_OK, pTarget->Describe());
}

HRESULT CDevice9::GetRenderTarget(uint32_t uIndex, IDirect3DSurface9** pp)
{
    if (!Enter("GetRenderTarget") || uIndex != 0 || !pp) return D3DERR_INVALIDCALL;
    m_state.pRenderTarget->AddRef();
    *pp = m_state.pRenderTarget;
    return D3D_OK;
}

HRESULT CDevice9::SetDepthStencilSurface(IDirect3DSurface9* pSurface)
{
    const char* szCall = "SetDepthStencilSurface";
    CSurface* pDepth = static_cast<CSurface*>(pSurface);
    // Null is allowed here and unbinds the depth surface; Clear then refuses depth and stencil
    // flags.
    if (!Enter(szCall) || (pDepth && (!Usable(pDepth, szCall) || !(pDepth->Desc().Usage & D3DUSAGE_DEPTHSTENCIL))))
        return Log(szCall, D3DERR_INVALIDCALL);
    Bind(m_state.pDepth, pDepth);
    return Log(szCall, D3D_OK);
}

HRESULT CDevice9::GetDepthStencilSurface(IDirect3DSurface9** pp)
{
    if (!Enter("GetDepthStencilSurface") || !pp) return D3DERR_INVALIDCALL;
    // An empty slot has its own result, so a caller can tell it from a wrong call; *pp is not
    // written.
    if (!m_state.pDepth) return D3DERR_NOTFOUND;
    m_state.pDepth->AddRef();
    *pp = m_state.pDepth;
    return D3D_OK;
}

HRESULT CDevice9::BeginScene()
{
    // Scenes do not nest: a second BeginScene fails and leaves the first one open.
    if (!Enter("BeginScene") || m_bInScene) return Log("BeginScene", D3DERR_INVALIDCALL);
    m_bInScene = true;
    return Log("BeginScene", D3D_OK);
}

HRESULT CDevice9::EndScene()
{
    if (!Enter("EndScene") || !m_bInScene) return Log("EndScene", D3DERR_INVALIDCALL);
    m_bInScene = false;
    return Log("EndScene", D3D_OK);
}

HRESULT CDevice9::Clear(uint32_t uCount, const D3DRECT* pRects, uint32_t uFlags, D3DCOLOR colour, float fZ,
                        uint32_t uStencil)
{
    const char* szCall = "Clear";
    if (!Enter(szCall) || (uCount && !pRects) || !(uFlags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
        return Log(szCall, D3DERR_INVALIDCALL);
    if ((uFlags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !m_state.pDepth) {
        Report("Clear: no depth surface to clear");
        return Log(szCall, D3DERR_INVALIDCALL);
    }
    // D3DFMT_D24S8 is the one format taken to have stencil bits, so a stencil flag with another
    // depth format fails the whole clear.
    if ((uFlags & D3DCLEAR_STENCIL) && m_state.pDepth->Desc().Format != D3DFMT_D24S8) {
        Report("Clear: the depth surface has no stencil");
        return Log(szCall, D3DERR_INVALIDCALL);
    }
    // Present fills the next back buffer with this colour. It is remembered even while the device
    // is lost.
    if (uFlags & D3DCLEAR_TARGET) m_lastClearColour = colour;
    // With a count of 0 the rectangle list is empty, even if pRects is null.
    if (!m_bLost) m_backend->Clear(m_state, std::vector<D3DRECT>(pRects, pRects + uCount), uFlags, colour, fZ, uStencil);
    return Log(szCall, D3D_OK, Args("%u, 0x%X, 0x%08X, %g, %u", uCount, uFlags, colour, fZ, uStencil));
}

// ---- states

HRESULT CDevice9::SetTransform(D3DTRANSFORMSTATETYPE state, const float* pMatrix16)
{
    const int iSlot = TransformSlot(state);
    if (!Enter("SetTransform") || iSlot < 0 || !pMatrix16) return Log("SetTransform", D3DERR_INVALIDCALL);
    // Sixteen floats are read whatever the transform, copied in the order given with no
    // transposing.
    std::copy(pMatrix16, pMatrix16 + 16, m_state.states.transforms[iSlot].begin());
    return Log("SetTransform", D3D_OK, Args("%u", state));
}

HRESULT CDevice9::GetTransform(D3DTRANSFORMSTATETYPE state, float* pMatrix16)
{
    const int iSlot = TransformSlot(state);
    if (!Enter("GetTransform") || iSlot < 0 || !pMatrix16) return D3DERR_INVALIDCALL;
    std::copy(m_state.states.transforms[iSlot].begin(), m_state.states.transforms[iSlot].end(), pMatrix16);
    return D3D_OK;
}

HRESULT CDevice9::SetViewport(const D3DVIEWPORT9* pViewport)
{
    const char* szCall = "SetViewport";
    if (!Enter(szCall) || !pViewport) return Log(szCall, D3DERR_INVALIDCALL);
    const D3DSURFACE_DESC& desc = m_state.pRenderTarget->Desc();
    // Added in 64 bits, because an X of 0xFFFFFFFF with a width of 2 would wrap to 1 and seem to
    // fit. Touching the edge is allowed: X 600 with width 200 fits a target 800 wide.
    if (pViewport->Width == 0 || pViewport->Height == 0 || uint64_t(pViewport->X) + pViewport->Width > desc.Width ||
        uint64_t(pViewport->Y) + pViewport->Height > desc.Height) {
        Report("SetViewport: the viewport lies outside the render target");
        return Log(szCall, D3DERR_INVALIDCALL);
    }
    m_state.states.viewport = *pViewport;
    return Log(szCall, D3D_OK,
               Args("%u, %u, %u, %u", pViewport->X, pViewport->Y, pViewport->Width, pViewport->Height));
}

HRESULT CDevice9::GetViewport(D3DVIEWPORT9* pViewport)
{
    if (!pViewport) return D3DERR_INVALIDCALL;
    *pViewport = m_state.states.viewport;
    return D3D_OK;
}

HRESULT CDevice9::SetScissorRect(const RECT* pRect)
{
    if (!Enter("SetScissorRect") || !pRect) return Log("SetScissorRect", D3DERR_INVALIDCALL);
    m_state.states.scissor = *pRect;
    return Log("SetScissorRect", D3D_OK);
}

HRESULT CDevice9::SetClipPlane(uint32_t uIndex, const float* pPlane4)
{
    // One clip plane is kept, so other indices are refused. The plane is four floats.
    if (!Enter("SetClipPlane") || uIndex != 0 || !pPlane4) return Log("SetClipPlane", D3DERR_INVALIDCALL);
    std::copy(pPlane4, pPlane4 + 4, m_state.states.clipPlane0.begin());
    return Log("SetClipPlane", D3D_OK);
}

HRESULT CDevice9::SetRenderState(D3DRENDERSTATETYPE state, uint32_t uValue)
{
    if (!Enter("SetRenderState") || state >= kRenderStateCount) return Log("SetRenderState", D3DERR_INVALIDCALL);
    // Stored without judging the value; the backend receives the whole of m_state with the next
    // draw.
    m_state.states.renderStates[state] = uValue;
    return Log("SetRenderState", D3D_OK, Args("%u, %u", state, uValue));
}

HRESULT CDevice9::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* pValue)
{
    if (state >= kRenderStateCount || !pValue) return D3DERR_INVALIDCALL;
    *pValue = m_state.states.renderStates[state];
    return D3D_OK;
}

HRESULT CDevice9::SetSamplerState(uint32_t uSampler, D3DSAMPLERSTATETYPE type, uint32_t uValue)
{
    // Both numbers index arrays directly, so each is checked against its bound first.
    if (!Enter("SetSamplerState") || uSampler >= kSamplerCount || type >= kSamplerStateCount)
        return Log("SetSamplerState", D3DERR_INVALIDCALL);
    m_state.states.samplerStates[uSampler][type] = uValue;
    return Log("SetSamplerState", D3D_OK, Args("%u, %u, %u", uSampler, type, uValue));
}

HRESULT CDevice9::GetSamplerState(uint32_t uSampler, D3DSAMPLERSTATETYPE type, uint32_t* pValue)
{
    if (uSampler >= kSamplerCount || type >= kSamplerStateCount || !pValue) return D3DERR_INVALIDCALL;
    *pValue = m_state.states.samplerStates[uSampler][type];
    return D3D_OK;
}

HRESULT CDevice9::SetTexture(uint32_t uStage, IDirect3DBaseTexture9* pTexture)
{
    const char* szCall = "SetTexture";
    CBaseTexture* pBase = AsBaseTexture(pTexture);
    if (!Enter(szCall) || uStage >= kSamplerCount || (pBase && !Usable(pBase, szCall)))
        return Log(szCall, D3DERR_INVALIDCALL);
    // Referenced before the old texture is released, so setting the same texture again cannot drop
    // it to zero. Null empties the stage.
    if (pBase) pBase->AddRefCore();
    if (m_state.textures[uStage]) m_state.textures[uStage]->ReleaseCore();
    m_state.textures[uStage] = pBase;
    return Log(szCall, D3D_OK, Args("%u", uStage));
}

HRESULT CDevice9::SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl)
{
    const char* szCall = "SetVertexDeclaration";
    CDeclaration* p = static_cast<CDeclaration*>(pDecl);
    // Null unbinds the declaration, and ValidateDraw then refuses to draw until another is set.
    if (!Enter(szCall) || (p && !Usable(p, szCall))) return Log(szCall, D3DERR_INVALIDCALL);
    Bind(m_state.pDecl, p);
    return Log(szCall, D3D_OK);
}

HRESULT CDevice9::SetStreamSource(uint32_t uStream, IDirect3DVertexBuffer9* pBuffer, uint32_t uOffset,
                                  uint32_t uStride)
{
    const char* szCall = "SetStreamSource";
    CVertexBuffer* p = static_cast<CVertexBuffer*>(pBuffer);
    // The stream must be within both the adapter's reported limit and the array. A nonzero offset
    // needs the stream-offset capability, so settings without it accept offset 0 alone.
    if (!Enter(szCall) || uStream >= Config().caps.MaxStreams || uStream >= m_state.streams.size() ||
        (p && !Usable(p, szCall)) || (uOffset && !(Config().caps.DevCaps2 & D3DDEVCAPS2_STREAMOFFSET)))
        return Log(szCall, D3DERR_INVALIDCALL);
    StreamBinding& stream = m_state.streams[uStream];
    // Whether the buffer is large enough is left to ValidateDraw, since that depends on the
    // declaration and the vertices drawn.
    Bind(stream.pBuffer, p);
    stream.uOffset = uOffset;
    stream.uStride = uStride;
    return Log(szCall, D3D_OK, Args("%u, %u, %u", uStream, uOffset, uStride));
}

HRESULT CDevice9::SetIndices(IDirect3DIndexBuffer9* pBuffer)
{
    const char* szCall = "SetIndices";
    CIndexBuffer* p = static_cast<CIndexBuffer*>(pBuffer);
    if (!Enter(szCall) || (p && !Usable(p, szCall))) return Log(szCall, D3DERR_INVALIDCALL);
    Bind(m_state.pIndices, p);
    return Log(szCall, D3D_OK);
}

HRESULT CDevice9::SetProgram(IProgram* pProgram)
{
    const char* szCall = "SetProgram";
    CProgram* p = static_cast<CProgram*>(pProgram);
    if (!Enter(szCall) || (p && !Usable(p, szCall))) return Log(szCall, D3DERR_INVALIDCALL);
    Bind(m_state.pProgram, p);
    return Log(szCall, D3D_OK);
}

HRESULT CDevice9::SetProgramConstantF(uint32_t uIndex, const float* pValues, uint32_t uCount)
{
    const char* szCall = "SetProgramConstantF";
    CProgram* p = m_state.pProgram;
    // The values may run on into later uniforms but not past the program's last. With offsets 0
    // and 4 and 20 floats in all, index 0 takes up to 20 floats and index 1 up to 16. The sum is
    // made in 64 bits so a huge count cannot wrap.
    if (!Enter(szCall) || !p || !pValues || uIndex >= p->Offsets().size() ||
        uint64_t(p->Offsets()[uIndex]) + uCount > p->m_values.size())
        return Log(szCall, D3DERR_INVALIDCALL);
    // Values live in the program, not in the device states, so a program keeps them while another
    // is bound; a program must be set before its constants.
    std::copy(pValues, pValues + uCount, p->m_values.begin() + p->Offsets()[uIndex]);
    p->m_bDirty = true;
    return Log(szCall, D3D_OK, Args("%u, %u", uIndex, uCount));
}

// ---- draws

HRESULT CDevice9::ValidateDraw(const char* szCall, const DrawCall& call, uint32_t uVertices)
{
    if (!m_bInScene) {
        Report(std::string(szCall) + ": drawing outside a scene");
        return D3DERR_INVALIDCALL;
    }
    if (!m_state.pDecl || call.uElements == 0) {
        Report(std::string(szCall) + (m_state.pDecl ? ": nothing to draw" : ": no vertex declaration"));
        return D3DERR_INVALIDCALL;
    }
    if (call.bIndexed) {
        // Here uStartVertex holds the first index. Starting at 6 with 36 indices needs (6 + 36) *
        // 2 = 84 bytes.
        if (!m_state.pIndices || (uint64_t(call.uStartVertex) + call.uElements) * 2 > m_state.pIndices->Size()) {
            Report(std::string(szCall) + ": the indices lie past the bound index buffer");
            return D3DERR_INVALIDCALL;
        }
        // The vertices the indices reach are checked as a range of their own.
        return D3D_OK;
    }
    const int64_t iFirst = call.bIndexed ? int64_t(call.iBaseVertex) + call.uStartVertex : call.uStartVertex;
    // Visits the streams the declaration reads, lowest first, by clearing the lowest set bit each
    // round: mask 5 gives streams 0 and 2.
    for (uint32_t uMask = m_state.pDecl->StreamMask(); uMask; uMask &= uMask - 1) {
        const uint32_t s = uint32_t(std::countr_zero(uMask));
        const uint32_t uExtent = m_state.pDecl->StreamExtent(s);
        // The caller's memory stands in for stream 0 and its size is unknown here; other streams
        // are still checked.
        if (s == 0 && call.pUserVertices) continue;
        const StreamBinding& stream = m_state.streams[s];
        // The last vertex needs its extent, not a full stride. With offset 0, stride 32 and extent
        // 24, four vertices from 10 end at 13 * 32 + 24 = 440 bytes. Zero vertices were refused
        // above, so the minus 1 is sound.
        const uint64_t uEnd = iFirst < 0 ? ~0ull
                                         : stream.uOffset + uint64_t(iFirst + uVertices - 1) * stream.uStride + uExtent;
        if (!stream.pBuffer || uEnd > stream.pBuffer->Size()) {
            Report(std::string(szCall) + ": the vertices lie past the data of stream " + std::to_string(s));
            return D3DERR_INVALIDCALL;
        }
    }
    return D3D_OK;
}

HRESULT CDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t uStartVertex, uint32_t uPrimitives)
{
    const char* szCall = "DrawPrimitive";
    if (!Enter(szCall)) return D3DERR_INVALIDCALL;
    DrawCall call;
    call.type = type;
    call.uStartVertex = uStartVertex;
    call.uElements = ElementsOf(type, uPrimitives);
    if (const HRESULT hr = ValidateDraw(szCall, call, call.uElements); FAILED(hr)) return Log(szCall, hr);
    // Validation comes first even on a lost device, so a wrong draw fails there too; a correct one
    // succeeds without drawing.
    if (!m_bLost) m_backend->Draw(m_state, call);
    return Log(szCall, D3D_OK, Args("%u, %u, %u", type, uStartVertex, uPrimitives));
}

HRESULT CDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t iBaseVertex, uint32_t uMinIndex,
                                       uint32_t uVertices, uint32_t uStartIndex, uint32_t uPrimitives)
{
    const char* szCall = "DrawIndexedPrimitive";
    if (!Enter(szCall)) return D3DERR_INVALIDCALL;
    DrawCall call;
    call.type = type;
    call.bIndexed = true;
    call.iBaseVertex = iBaseVertex;
    // For an indexed call this field carries the first index, not a vertex; the backend and
    // ValidateDraw tell the two apart by bIndexed.
    call.uStartVertex = uStartIndex;
    call.uElements = ElementsOf(type, uPrimitives);
    // The vertices the indices may reach: base + min index, numVertices of them.
    DrawCall range = call;
    // Turns the copy into a plain draw of the vertex range, so the stream check runs. Base 100
    // with least index 4 and 20 vertices checks vertices 104 to 123.
    range.bIndexed = false;
    range.uStartVertex = uint32_t(std::max<int64_t>(0, int64_t(iBaseVertex) + uMinIndex));
    range.uElements = uVertices;
    HRESULT hr = ValidateDraw(szCall, call, 1);
    // A negative base is fine as long as the least index brings it back to 0 or more: -4 with 4
    // passes. Below that, the start was clamped to 0 above, so the range check alone would not
    // notice.
    if (SUCCEEDED(hr) && int64_t(iBaseVertex) + uMinIndex < 0) hr = D3DERR_INVALIDCALL;
    if (SUCCEEDED(hr)) hr = ValidateDraw(szCall, range, uVertices);
    if (FAILED(hr)) return Log(szCall, hr);
    if (!m_bLost) m_backend->Draw(m_state, call);
    return Log(szCall, D3D_OK,
               Args("%u, %d, %u, %u, %u, %u", type, iBaseVertex, uMinIndex, uVertices, uStartIndex, uPrimitives));
}

HRESULT CDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t uPrimitives, const void* pVertices,
                                  uint32_t uStride)
{
    const char* szCall = "DrawPrimitiveUP";
    if (!Enter(szCall) || !pVertices || uStride == 0) return Log(szCall, D3DERR_INVALIDCALL);
    DrawCall call;
    call.type = type;
    call.uElements = ElementsOf(type, uPrimitives);
    call.pUserVertices = pVertices;
    call.uUserStride = uStride;
    // Vertices in stream 0 come from pVertices, but a declaration that reads further streams still
    // needs them bound and large enough.
    const HRESULT hr = ValidateDraw(szCall, call, call.uElements);
    if (SUCCEEDED(hr) && !m_bLost) m_backend->Draw(m_state, call);
    // Runs after a failed validation as well, so a caller drawing from a buffer next must call
    // SetStreamSource again. Only the early refusal above leaves the stream alone.
    StreamBinding& stream = m_state.streams[0];
    Bind(stream.pBuffer, static_cast<CVertexBuffer*>(nullptr));
    stream = {};
    return Log(szCall, hr, Args("%u, %u, %u", type, uPrimitives, uStride));
}

// Simulates the loss: Present answers D3DERR_DEVICELOST, and an unscripted TestCooperativeLevel
// asks for a reset, until Reset succeeds.
void CDevice9::LoseDevice() { m_bLost = true; }

void CDevice9::SetOwnerThread(std::thread::id id)
{
    // Runs on the calling thread before the new owner is stored. Afterwards Enter accepts the new
    // thread and refuses the old one.
    m_backend->LeaveThread();
    m_owner = id;
}

} // namespace Platform::D3D9
