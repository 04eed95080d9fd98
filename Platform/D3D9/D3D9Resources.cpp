/*
 * Implements the lifetime, locking and size accounting of the device's resources. A lock checks
 * the object and the range, then hands out a pointer into the resource's own bytes; the matching
 * unlock tells the device what was written, unless the lock was read-only. Textures own one
 * surface per face and level and pass level calls on to it, while such a surface passes its
 * reference counting back to the texture. When the last reference goes, the object is marked, the
 * device is told and the contents are freed, in that order.
 */
#include "Platform/D3D9/D3D9Resources.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "Platform/D3D9/D3D9Device.h"

namespace Platform::D3D9 {

namespace {

const char* PoolName(D3DPOOL pool)
{
    switch (pool) {
    case D3DPOOL_DEFAULT: return "default pool";
    case D3DPOOL_MANAGED: return "managed";
    case D3DPOOL_SYSTEMMEM: return "system memory";
    }
    return "pool ?";
}

std::string FormatName(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_R8G8B8: return "r8g8b8";
    case D3DFMT_A8R8G8B8: return "a8r8g8b8";
    case D3DFMT_X8R8G8B8: return "x8r8g8b8";
    case D3DFMT_R5G6B5: return "r5g6b5";
    case D3DFMT_A4R4G4B4: return "a4r4g4b4";
    case D3DFMT_L8: return "l8";
    case D3DFMT_D24S8: return "d24s8";
    case D3DFMT_D16: return "d16";
    case D3DFMT_R32F: return "r32f";
    case D3DFMT_DXT1: return "dxt1";
    case D3DFMT_DXT2: return "dxt2";
    case D3DFMT_DXT3: return "dxt3";
    case D3DFMT_DXT4: return "dxt4";
    case D3DFMT_DXT5: return "dxt5";
    // Formats without a name here still show up in messages by their number.
    default: return "format " + std::to_string(static_cast<uint32_t>(format));
    }
}

std::string SizeText(uint32_t uWidth, uint32_t uHeight, D3DFORMAT format)
{
    return std::to_string(uWidth) + " x " + std::to_string(uHeight) + " " + FormatName(format);
}

std::string Hex(uint32_t u)
{
    // Eight hex digits and the terminator need 9 bytes at most.
    char sz[16];
    std::snprintf(sz, sizeof sz, "%X", u);
    return sz;
}

} // namespace

const char* ResourceKindName(ResourceKind kind)
{
    switch (kind) {
    case ResourceKind::Surface: return "surface";
    case ResourceKind::Texture: return "texture";
    case ResourceKind::CubeTexture: return "cube texture";
    case ResourceKind::VertexBuffer: return "vertex buffer";
    case ResourceKind::IndexBuffer: return "index buffer";
    case ResourceKind::Declaration: return "vertex declaration";
    case ResourceKind::StateBlock: return "state block";
    case ResourceKind::Program: return "program";
    }
    return "resource";
}

// An unknown type counts as 0 bytes, so in a declaration it reaches no further than its own
// offset.
uint32_t DeclTypeSize(uint8_t type)
{
    switch (type) {
    case D3DDECLTYPE_FLOAT1: return 4;
    case D3DDECLTYPE_FLOAT2: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    case D3DDECLTYPE_FLOAT4: return 16;
    case D3DDECLTYPE_D3DCOLOR: return 4;
    case D3DDECLTYPE_UBYTE4: return 4;
    case D3DDECLTYPE_SHORT2: return 4;
    case D3DDECLTYPE_SHORT4: return 8;
    default: return 0;
    }
}

// ---- reference counts and zombies

CResourceCore::CResourceCore(CDevice9& device, ResourceKind kind, D3DPOOL pool)
    : m_device(device), m_kind(kind), m_pool(pool)
{
}

uint32_t CResourceCore::AddRefCore()
{
    // A released object is not revived: the count stays at 0.
    if (CheckZombie("AddRef")) return 0;
    return ++m_uRefs;
}

uint32_t CResourceCore::ReleaseCore()
{
    // Also keeps the unsigned count from wrapping below 0 on one Release too many.
    if (CheckZombie("Release")) return 0;
    if (--m_uRefs == 0) {
        // The object is not deleted here, so later calls can still read this flag. OnZombie comes
        // last, so that the device still finds the contents, and Describe the full size of a
        // buffer, while ResourceZombie runs.
        m_bZombie = true;
        m_device.ResourceZombie(*this);
        OnZombie();
    }
    return m_uRefs;
}

bool CResourceCore::CheckZombie(const char* szCall) const
{
    if (!m_bZombie) return false;
    m_device.Report(std::string(szCall) + ": use of a released " + Describe());
    return true;
}

std::string CResourceCore::Describe() const { return ResourceKindName(m_kind); }

// ---- surfaces

CSurface::CSurface(CDevice9& device, const D3DSURFACE_DESC& desc, CBaseTexture* pContainer, uint32_t uLevel,
                   uint32_t uFace, bool bLockable)
    : CResourceCore(device, ResourceKind::Surface, desc.Pool), m_desc(desc), m_pContainer(pContainer),
      m_uLevel(uLevel), m_uFace(uFace), m_bLockable(bLockable)
{
    // Rows are counted in blocks for compressed formats: a DXT5 surface of 10 x 6 has a pitch of
    // 48 and 2 rows, so 96 bytes. The product is taken in size_t to keep it out of 32-bit
    // arithmetic.
    m_bytes.assign(size_t(Pitch()) * RowCount(desc.Format, desc.Height), 0);
    // A texture level leaves its own figure at 0, because the texture adds up the bytes of its
    // levels and they would count twice.
    if (desc.Pool == D3DPOOL_DEFAULT && !pContainer) m_uDefaultBytes = m_bytes.size();
}

// Holding a level keeps the whole texture alive. The level's own count is not moved by these two
// calls, so the level does not turn into a zombie with its texture; LockRect therefore asks the
// container as well.
uint32_t CSurface::AddRef() { return m_pContainer ? m_pContainer->AddRefCore() : AddRefCore(); }
uint32_t CSurface::Release() { return m_pContainer ? m_pContainer->ReleaseCore() : ReleaseCore(); }

HRESULT CSurface::GetDesc(D3DSURFACE_DESC* pDesc)
{
    if (CheckZombie("GetDesc") || !pDesc) return D3DERR_INVALIDCALL;
    *pDesc = m_desc;
    return D3D_OK;
}

std::string CSurface::Describe() const
{
    const char* szKind = (m_desc.Usage & D3DUSAGE_RENDERTARGET) ? "render target"
                         : (m_desc.Usage & D3DUSAGE_DEPTHSTENCIL) ? "depth surface" : "surface";
    return std::string(szKind) + " " + SizeText(m_desc.Width, m_desc.Height, m_desc.Format) + " " +
           PoolName(m_desc.Pool);
}

HRESULT CSurface::LockRect(D3DLOCKED_RECT* pLocked, const RECT* pRect, uint32_t uFlags)
{
    // A released container is refused without a message, as IsZombie does not report.
    if (CheckZombie("LockRect") || (m_pContainer && m_pContainer->IsZombie()) || !pLocked) return D3DERR_INVALIDCALL;
    if (m_bLocked) {
        m_device.Report("LockRect: " + Describe() + " is locked already");
        return D3DERR_INVALIDCALL;
    }
    if (!m_bLockable) {
        m_device.Report("LockRect: " + Describe() + " cannot be locked");
        return D3DERR_INVALIDCALL;
    }
    RECT rc{0, 0, int32_t(m_desc.Width), int32_t(m_desc.Height)};
    if (pRect) rc = *pRect;
    // Right and bottom are exclusive: on a 64 x 64 surface a right edge of 64 is fine, while an
    // empty or reversed rectangle is refused.
    if (rc.left < 0 || rc.top < 0 || rc.right > int32_t(m_desc.Width) || rc.bottom > int32_t(m_desc.Height) ||
        rc.left >= rc.right || rc.top >= rc.bottom) {
        m_device.Report("LockRect: the rectangle lies outside " + Describe());
        return D3DERR_INVALIDCALL;
    }
    // Brings the bytes up to date with what the back end drew, before a pointer to them goes out.
    if (!m_bBytesCurrent) m_device.ReadBack(*this);
    const uint32_t uBlock = BytesPerBlock(m_desc.Format);
    // Compressed positions are rounded down to the block that holds them. In a DXT1 surface 64
    // wide (pitch 128), left 8 and top 4 give row 1 and column 16, so byte 144. The pitch handed
    // out is that of the whole surface, not of the rectangle.
    const size_t uRow = uBlock ? size_t(rc.top) / 4 : size_t(rc.top);
    const size_t uColumn = uBlock ? size_t(rc.left) / 4 * uBlock : size_t(rc.left) * BytesPerTexel(m_desc.Format);
    pLocked->Pitch = int32_t(Pitch());
    pLocked->pBits = m_bytes.data() + uRow * Pitch() + uColumn;
    m_bLocked = true;
    // Remembered for UnlockRect, which does not see the flags.
    m_bReadOnlyLock = (uFlags & D3DLOCK_READONLY) != 0;
    return D3D_OK;
}

HRESULT CSurface::UnlockRect()
{
    if (CheckZombie("UnlockRect")) return D3DERR_INVALIDCALL;
    if (!m_bLocked) {
        m_device.Report("UnlockRect: " + Describe() + " is not locked");
        return D3DERR_INVALIDCALL;
    }
    m_bLocked = false;
    // The surface is reported as a whole, whatever rectangle was locked.
    if (!m_bReadOnlyLock) m_device.ResourceWritten(*this);
    return D3D_OK;
}

// Swapping with an empty vector gives the memory back; clear() would keep the capacity.
void CSurface::OnZombie() { std::vector<uint8_t>().swap(m_bytes); }

// ---- textures

CBaseTexture::CBaseTexture(CDevice9& device, ResourceKind kind, D3DPOOL pool, const D3DSURFACE_DESC& top,
                           uint32_t uLevels, uint32_t uFaces)
    : CResourceCore(device, kind, pool), m_top(top), m_uLevels(uLevels), m_uFaces(uFaces)
{
    // In the default pool only dynamic textures can be locked; in the other pools the usage does
    // not matter.
    const bool bLockable = pool != D3DPOOL_DEFAULT || (top.Usage & D3DUSAGE_DYNAMIC);
    // Stores all levels of face 0, then those of face 1 and so on; Level relies on this order.
    for (uint32_t f = 0; f < uFaces; ++f) {
        D3DSURFACE_DESC level = top;
        for (uint32_t l = 0; l < uLevels; ++l) {
            m_surfaces.push_back(new CSurface(device, level, this, l, f, bLockable));
            if (pool == D3DPOOL_DEFAULT) m_uDefaultBytes += m_surfaces.back()->m_bytes.size();
            // The lower bound of 1 lets the longer side go on shrinking: 64 x 16 runs through 8 x
            // 2 and 4 x 1 down to 1 x 1.
            level.Width = std::max(1u, level.Width / 2);
            level.Height = std::max(1u, level.Height / 2);
        }
    }
}

CBaseTexture::~CBaseTexture()
{
    // The levels live exactly as long as the texture object, whatever references to them were
    // counted.
    for (CSurface* pSurface : m_surfaces) delete pSurface;
}

// Returns null outside the range, which the callers turn into an invalid call. In a cube texture
// of 7 levels, face 2 level 3 is entry 2 * 7 + 3 = 17.
CSurface* CBaseTexture::Level(uint32_t uFace, uint32_t uLevel) const
{
    if (uFace >= m_uFaces || uLevel >= m_uLevels) return nullptr;
    return m_surfaces[uFace * m_uLevels + uLevel];
}

std::string CBaseTexture::Describe() const
{
    return std::string(ResourceKindName(Kind())) + " " + SizeText(m_top.Width, m_top.Height, m_top.Format) + " " +
           PoolName(Pool());
}

void CBaseTexture::OnZombie()
{
    // Frees the bytes on behalf of the levels, but keeps the surface objects, so a level pointer
    // still held leads to the zombie check of its texture.
    for (CSurface* pSurface : m_surfaces) std::vector<uint8_t>().swap(pSurface->m_bytes);
}

HRESULT CBaseTexture::LevelDesc(uint32_t uLevel, D3DSURFACE_DESC* pDesc, const char* szCall) const
{
    // Face 0 can speak for all faces, since each starts from the same top description.
    CSurface* pSurface = Level(0, uLevel);
    if (CheckZombie(szCall) || !pSurface || !pDesc) return D3DERR_INVALIDCALL;
    *pDesc = pSurface->Desc();
    return D3D_OK;
}

HRESULT CBaseTexture::LevelSurface(uint32_t uFace, uint32_t uLevel, IDirect3DSurface9** pp, const char* szCall) const
{
    CSurface* pSurface = Level(uFace, uLevel);
    if (CheckZombie(szCall) || !pSurface || !pp) return D3DERR_INVALIDCALL;
    // This reference lands on the texture and must be given back through the surface or the
    // texture. On failure no reference is taken and the caller's pointer is left as it was.
    pSurface->AddRef();
    *pp = pSurface;
    return D3D_OK;
}

HRESULT CBaseTexture::LockLevel(uint32_t uFace, uint32_t uLevel, D3DLOCKED_RECT* pLocked, const RECT* pRect,
                                uint32_t uFlags, const char* szCall) const
{
    CSurface* pSurface = Level(uFace, uLevel);
    if (CheckZombie(szCall) || !pSurface) return D3DERR_INVALIDCALL;
    // LockRect does the remaining checks, a null pLocked among them.
    return pSurface->LockRect(pLocked, pRect, uFlags);
}

HRESULT CBaseTexture::UnlockLevel(uint32_t uFace, uint32_t uLevel, const char* szCall) const
{
    CSurface* pSurface = Level(uFace, uLevel);
    if (CheckZombie(szCall) || !pSurface) return D3DERR_INVALIDCALL;
    return pSurface->UnlockRect();
}

CTexture::CTexture(CDevice9& device, D3DPOOL pool, const D3DSURFACE_DESC& top, uint32_t uLevels)
    : CBaseTexture(device, ResourceKind::Texture, pool, top, uLevels, 1)
{
}

HRESULT CTexture::GetLevelDesc(uint32_t uLevel, D3DSURFACE_DESC* pDesc) { return LevelDesc(uLevel, pDesc, "GetLevelDesc"); }
HRESULT CTexture::GetSurfaceLevel(uint32_t uLevel, IDirect3DSurface9** pp)
{
    return LevelSurface(0, uLevel, pp, "GetSurfaceLevel");
}
HRESULT CTexture::LockRect(uint32_t uLevel, D3DLOCKED_RECT* pLocked, const RECT* pRect, uint32_t uFlags)
{
    return LockLevel(0, uLevel, pLocked, pRect, uFlags, "LockRect");
}
HRESULT CTexture::UnlockRect(uint32_t uLevel) { return UnlockLevel(0, uLevel, "UnlockRect"); }

// Clips the rectangle instead of refusing it, and null marks the whole top level. On a 64 x 64
// texture, -8, 0, 16, 100 (left, top, right, bottom) is stored as 0, 0, 16, 64.
HRESULT CTexture::AddDirtyRect(const RECT* pDirty)
{
    if (CheckZombie("AddDirtyRect")) return D3DERR_INVALIDCALL;
    const RECT whole{0, 0, int32_t(TopDesc().Width), int32_t(TopDesc().Height)};
    RECT rc = pDirty ? *pDirty : whole;
    rc.left = std::max(rc.left, 0);
    rc.top = std::max(rc.top, 0);
    rc.right = std::min(rc.right, whole.right);
    rc.bottom = std::min(rc.bottom, whole.bottom);
    // A rectangle with nothing left after clipping is dropped, yet the call succeeds. Overlapping
    // ones are not merged, so the list grows until ClearDirty.
    if (rc.left < rc.right && rc.top < rc.bottom) m_dirty.push_back(rc);
    return D3D_OK;
}

CCubeTexture::CCubeTexture(CDevice9& device, D3DPOOL pool, const D3DSURFACE_DESC& top, uint32_t uLevels)
    : CBaseTexture(device, ResourceKind::CubeTexture, pool, top, uLevels, 6)
{
}

HRESULT CCubeTexture::GetLevelDesc(uint32_t uLevel, D3DSURFACE_DESC* pDesc)
{
    return LevelDesc(uLevel, pDesc, "GetLevelDesc");
}
HRESULT CCubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES face, uint32_t uLevel, IDirect3DSurface9** pp)
{
    // A face beyond the sixth is caught by the range test in Level.
    return LevelSurface(face, uLevel, pp, "GetCubeMapSurface");
}
HRESULT CCubeTexture::LockRect(D3DCUBEMAP_FACES face, uint32_t uLevel, D3DLOCKED_RECT* pLocked, const RECT* pRect,
                               uint32_t uFlags)
{
    return LockLevel(face, uLevel, pLocked, pRect, uFlags, "LockRect");
}
HRESULT CCubeTexture::UnlockRect(D3DCUBEMAP_FACES face, uint32_t uLevel)
{
    return UnlockLevel(face, uLevel, "UnlockRect");
}

// The interface and CBaseTexture are separate bases of the concrete classes, so the pointer has to
// pass through the right class for its address to be adjusted. It must come from this
// implementation; null stays null.
CBaseTexture* AsBaseTexture(IDirect3DBaseTexture9* pTexture)
{
    if (!pTexture) return nullptr;
    if (pTexture->GetType() == D3DRTYPE_CUBETEXTURE) return static_cast<CCubeTexture*>(pTexture);
    return static_cast<CTexture*>(pTexture);
}

// ---- buffers

namespace {
// Vertex and index buffers share this counter. It is atomic so that buffers created on different
// threads get different serials, and relaxed order is enough because no other data depends on it.
std::atomic<uint32_t> s_uNextBufferSerial{1};
}

CBuffer::CBuffer(CDevice9& device, ResourceKind kind, D3DPOOL pool, uint32_t uSize, uint32_t uUsage)
    : CResourceCore(device, kind, pool), m_bytes(uSize, 0), m_uUsage(uUsage),
      m_uSerial(s_uNextBufferSerial.fetch_add(1, std::memory_order_relaxed))
{
    if (pool == D3DPOOL_DEFAULT) m_uDefaultBytes = uSize;
}

std::string CBuffer::Describe() const
{
    return std::string(ResourceKindName(Kind())) + " of " + std::to_string(Size()) + " bytes " + PoolName(Pool()) +
           ((m_uUsage & D3DUSAGE_DYNAMIC) ? " dynamic" : "");
}

HRESULT CBuffer::LockRange(uint32_t uOffset, uint32_t uSize, void** ppData, uint32_t uFlags, const char* szCall)
{
    if (CheckZombie(szCall) || !ppData) return D3DERR_INVALIDCALL;
    if (m_bLocked) {
        m_device.Report(std::string(szCall) + ": " + Describe() + " is locked already");
        return D3DERR_INVALIDCALL;
    }
    // A size of 0 means the rest of the buffer: offset 40 of 100 bytes locks 60.
    if (uSize == 0 && uOffset <= Size()) uSize = Size() - uOffset;
    // Adding in 64 bits keeps a huge offset plus size from wrapping into range. An offset right at
    // the end leaves 0 bytes and is refused too.
    if (uint64_t(uOffset) + uSize > Size() || uSize == 0) {
        m_device.Report(std::string(szCall) + ": bytes " + std::to_string(uOffset) + " + " + std::to_string(uSize) +
                        " lie outside " + Describe());
        return D3DERR_INVALIDCALL;
    }
    // Discarding needs a dynamic buffer. Beyond this test the flag has no effect on the bytes
    // here; the old contents stay in place.
    if ((uFlags & D3DLOCK_DISCARD) && !(m_uUsage & D3DUSAGE_DYNAMIC)) {
        m_device.Report(std::string(szCall) + ": discarding the static " + Describe());
        return D3DERR_INVALIDCALL;
    }
    m_bLocked = true;
    m_bReadOnlyLock = (uFlags & D3DLOCK_READONLY) != 0;
    // The range is kept because Unlock takes no arguments and has to report what was open for
    // writing.
    m_uLockOffset = uOffset;
    m_uLockSize = uSize;
    *ppData = m_bytes.data() + uOffset;
    return m_device.LogCall(szCall, D3D_OK,
                            std::to_string(uOffset) + ", " + std::to_string(uSize) + ", 0x" + Hex(uFlags));
}

HRESULT CBuffer::UnlockRange(const char* szCall)
{
    if (CheckZombie(szCall)) return D3DERR_INVALIDCALL;
    if (!m_bLocked) {
        m_device.Report(std::string(szCall) + ": " + Describe() + " is not locked");
        return D3DERR_INVALIDCALL;
    }
    m_bLocked = false;
    // Unlike a surface, a buffer reports just the locked range.
    if (!m_bReadOnlyLock) m_device.ResourceWritten(*this, m_uLockOffset, m_uLockSize);
    return D3D_OK;
}

void CBuffer::OnZombie() { std::vector<uint8_t>().swap(m_bytes); }

CVertexBuffer::CVertexBuffer(CDevice9& device, D3DPOOL pool, uint32_t uSize, uint32_t uUsage)
    : CBuffer(device, ResourceKind::VertexBuffer, pool, uSize, uUsage)
{
}
HRESULT CVertexBuffer::Lock(uint32_t uOffset, uint32_t uSize, void** ppData, uint32_t uFlags)
{
    // The prefixed name tells vertex from index buffers in the log and in messages.
    return LockRange(uOffset, uSize, ppData, uFlags, "VertexBuffer::Lock");
}
HRESULT CVertexBuffer::Unlock() { return UnlockRange("VertexBuffer::Unlock"); }
HRESULT CVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* pDesc)
{
    if (CheckZombie("VertexBuffer::GetDesc") || !pDesc) return D3DERR_INVALIDCALL;
    *pDesc = {Usage(), Pool(), Size()};
    return D3D_OK;
}

CIndexBuffer::CIndexBuffer(CDevice9& device, D3DPOOL pool, uint32_t uSize, uint32_t uUsage)
    : CBuffer(device, ResourceKind::IndexBuffer, pool, uSize, uUsage)
{
}
HRESULT CIndexBuffer::Lock(uint32_t uOffset, uint32_t uSize, void** ppData, uint32_t uFlags)
{
    return LockRange(uOffset, uSize, ppData, uFlags, "IndexBuffer::Lock");
}
HRESULT CIndexBuffer::Unlock() { return UnlockRange("IndexBuffer::Unlock"); }
// Indices are described as 16-bit for every buffer, as no format is stored with it.
HRESULT CIndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* pDesc)
{
    if (CheckZombie("IndexBuffer::GetDesc") || !pDesc) return D3DERR_INVALIDCALL;
    *pDesc = {D3DFMT_INDEX16, Usage(), Pool(), Size()};
    return D3D_OK;
}

// ---- declarations and programs

CDeclaration::CDeclaration(CDevice9& device, std::vector<D3DVERTEXELEMENT9> elements)
    : CResourceCore(device, ResourceKind::Declaration, D3DPOOL_MANAGED), m_elements(std::move(elements))
{
    // Taking the maximum makes the order of the elements irrelevant: a FLOAT3 at 0, a D3DCOLOR at
    // 12 and a FLOAT2 at 16 give their stream an extent of 24. Stream numbers are expected to be
    // below 16, the length of m_extents.
    for (const D3DVERTEXELEMENT9& e : m_elements) {
        m_extents[e.Stream] = std::max(m_extents[e.Stream], uint32_t(e.Offset) + DeclTypeSize(e.Type));
        m_uStreamMask |= 1u << e.Stream;
    }
}

CProgram::CProgram(CDevice9& device, ProgramDesc desc)
    : CResourceCore(device, ResourceKind::Program, D3DPOOL_MANAGED), m_desc(std::move(desc))
{
    // Packs the uniforms back to back in declaration order: sizes of 16, 4 and 1 floats get the
    // offsets 0, 16 and 20, and m_values holds 21 floats, all starting at zero.
    uint32_t uOffset = 0;
    for (const ProgramUniform& u : m_desc.uniforms) {
        m_offsets.push_back(uOffset);
        uOffset += u.uFloats;
    }
    m_values.assign(uOffset, 0.0f);
}

// Drops only the values; the description and the offsets stay with the zombie.
void CProgram::OnZombie() { std::vector<float>().swap(m_values); }

} // namespace Platform::D3D9
