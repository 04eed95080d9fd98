#pragma once
// The resources of the device, shared by both back ends. Every surface and
// buffer keeps its bytes in memory (the recording device draws nothing, the
// GL one keeps managed copies there and reads render targets back into
// them); a back end attaches its own object through m_uHandle. A resource
// whose last reference goes stays behind as a zombie until the device ends,
// so a use after release is caught and reported instead of touching freed memory.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/D3D9/D3D9.h"

namespace Platform::D3D9 {

class CDevice9;

enum class ResourceKind : uint8_t { Surface, Texture, CubeTexture, VertexBuffer, IndexBuffer, Declaration, StateBlock, Program };

const char* ResourceKindName(ResourceKind kind);

// The reference count and zombie state of every resource. A surface that is
// a level of a texture counts on its container, as in Direct3D 9.
class CResourceCore {
public:
    CResourceCore(CDevice9& device, ResourceKind kind, D3DPOOL pool);
    virtual ~CResourceCore() = default;
    CResourceCore(const CResourceCore&) = delete;
    CResourceCore& operator=(const CResourceCore&) = delete;

    uint32_t AddRefCore();
    uint32_t ReleaseCore();
    // Logs the use of a released object; true when it is one.
    bool CheckZombie(const char* szCall) const;

    ResourceKind Kind() const { return m_kind; }
    D3DPOOL Pool() const { return m_pool; }
    bool IsZombie() const { return m_bZombie; }
    uint32_t RefCount() const { return m_uRefs; }
    // What messages call it: "texture 64 x 64 a8r8g8b8 default pool".
    virtual std::string Describe() const;
    // Default-pool bytes it holds against the display memory.
    uint64_t m_uDefaultBytes = 0;
    // Held by the device itself (the implicit back buffer and depth surface).
    bool m_bImplicit = false;
    // The back end's object (a GL name), 0 for none.
    uint32_t m_uHandle = 0;
    uint32_t m_uHandle2 = 0;

protected:
    // Frees what the resource holds when it becomes a zombie.
    virtual void OnZombie() {}
    CDevice9& m_device;

private:
    ResourceKind m_kind;
    D3DPOOL m_pool;
    uint32_t m_uRefs = 1;
    bool m_bZombie = false;
};

class CBaseTexture;

class CSurface final : public IDirect3DSurface9, public CResourceCore {
public:
    // A container (texture) owns its levels; a stand-alone surface has none.
    CSurface(CDevice9& device, const D3DSURFACE_DESC& desc, CBaseTexture* pContainer, uint32_t uLevel,
             uint32_t uFace, bool bLockable);

    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override;
    HRESULT LockRect(D3DLOCKED_RECT* pLocked, const RECT* pRect, uint32_t uFlags) override;
    HRESULT UnlockRect() override;

    std::string Describe() const override;
    const D3DSURFACE_DESC& Desc() const { return m_desc; }
    uint32_t Pitch() const { return RowPitch(m_desc.Format, m_desc.Width); }
    CBaseTexture* Container() const { return m_pContainer; }
    uint32_t Level() const { return m_uLevel; }
    uint32_t Face() const { return m_uFace; }
    bool IsLocked() const { return m_bLocked; }

    std::vector<uint8_t> m_bytes;
    // The bytes hold what the back end drew (render targets of a drawing back end).
    bool m_bBytesCurrent = true;

protected:
    void OnZombie() override;

private:
    D3DSURFACE_DESC m_desc;
    CBaseTexture* m_pContainer;
    uint32_t m_uLevel, m_uFace;
    bool m_bLockable;
    bool m_bLocked = false;
    bool m_bReadOnlyLock = false;
};

class CBaseTexture : public CResourceCore {
public:
    CBaseTexture(CDevice9& device, ResourceKind kind, D3DPOOL pool, const D3DSURFACE_DESC& top, uint32_t uLevels,
                 uint32_t uFaces);
    ~CBaseTexture() override;

    uint32_t LevelCount() const { return m_uLevels; }
    uint32_t FaceCount() const { return m_uFaces; }
    CSurface* Level(uint32_t uFace, uint32_t uLevel) const;
    const D3DSURFACE_DESC& TopDesc() const { return m_top; }
    std::string Describe() const override;

protected:
    void OnZombie() override;
    HRESULT LevelDesc(uint32_t uLevel, D3DSURFACE_DESC* pDesc, const char* szCall) const;
    HRESULT LevelSurface(uint32_t uFace, uint32_t uLevel, IDirect3DSurface9** pp, const char* szCall) const;
    HRESULT LockLevel(uint32_t uFace, uint32_t uLevel, D3DLOCKED_RECT* pLocked, const RECT* pRect, uint32_t uFlags,
                      const char* szCall) const;
    HRESULT UnlockLevel(uint32_t uFace, uint32_t uLevel, const char* szCall) const;

private:
    D3DSURFACE_DESC m_top;
    uint32_t m_uLevels, m_uFaces;
    std::vector<CSurface*> m_surfaces;
};

class CTexture final : public IDirect3DTexture9, public CBaseTexture {
public:
    CTexture(CDevice9& device, D3DPOOL pool, const D3DSURFACE_DESC& top, uint32_t uLevels);

    uint32_t AddRef() override { return AddRefCore(); }
    uint32_t Release() override { return ReleaseCore(); }
    uint32_t GetLevelCount() override { return LevelCount(); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    HRESULT GetLevelDesc(uint32_t uLevel, D3DSURFACE_DESC* pDesc) override;
    HRESULT GetSurfaceLevel(uint32_t uLevel, IDirect3DSurface9** ppSurface) override;
    HRESULT LockRect(uint32_t uLevel, D3DLOCKED_RECT* pLocked, const RECT* pRect, uint32_t uFlags) override;
    HRESULT UnlockRect(uint32_t uLevel) override;
    HRESULT AddDirtyRect(const RECT* pDirty) override;

    // Level-0 rectangles marked since the last UpdateTexture from this texture.
    const std::vector<RECT>& DirtyRects() const { return m_dirty; }
    void ClearDirty() { m_dirty.clear(); }

private:
    std::vector<RECT> m_dirty;
};

class CCubeTexture final : public IDirect3DCubeTexture9, public CBaseTexture {
public:
    CCubeTexture(CDevice9& device, D3DPOOL pool, const D3DSURFACE_DESC& top, uint32_t uLevels);

    uint32_t AddRef() override { return AddRefCore(); }
    uint32_t Release() override { return ReleaseCore(); }
    uint32_t GetLevelCount() override { return LevelCount(); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
    HRESULT GetLevelDesc(uint32_t uLevel, D3DSURFACE_DESC* pDesc) override;
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, uint32_t uLevel, IDirect3DSurface9** ppSurface) override;
    HRESULT LockRect(D3DCUBEMAP_FACES face, uint32_t uLevel, D3DLOCKED_RECT* pLocked, const RECT* pRect,
                     uint32_t uFlags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, uint32_t uLevel) override;
};

// The base texture behind an interface pointer the caller passes in.
CBaseTexture* AsBaseTexture(IDirect3DBaseTexture9* pTexture);

// Vertex and index buffers: one implementation, told apart by kind.
class CBuffer : public CResourceCore {
public:
    CBuffer(CDevice9& device, ResourceKind kind, D3DPOOL pool, uint32_t uSize, uint32_t uUsage);

    uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }
    uint32_t Usage() const { return m_uUsage; }
    uint32_t Serial() const { return m_uSerial; }
    std::string Describe() const override;

    std::vector<uint8_t> m_bytes;

protected:
    HRESULT LockRange(uint32_t uOffset, uint32_t uSize, void** ppData, uint32_t uFlags, const char* szCall);
    HRESULT UnlockRange(const char* szCall);
    void OnZombie() override;

private:
    uint32_t m_uUsage;
    uint32_t m_uSerial;
    bool m_bLocked = false;
    bool m_bReadOnlyLock = false;
    uint32_t m_uLockOffset = 0, m_uLockSize = 0;
};

class CVertexBuffer final : public IDirect3DVertexBuffer9, public CBuffer {
public:
    CVertexBuffer(CDevice9& device, D3DPOOL pool, uint32_t uSize, uint32_t uUsage);
    uint32_t AddRef() override { return AddRefCore(); }
    uint32_t Release() override { return ReleaseCore(); }
    HRESULT Lock(uint32_t uOffset, uint32_t uSize, void** ppData, uint32_t uFlags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc) override;
    uint32_t GetSerial() override { return Serial(); }
};

class CIndexBuffer final : public IDirect3DIndexBuffer9, public CBuffer {
public:
    CIndexBuffer(CDevice9& device, D3DPOOL pool, uint32_t uSize, uint32_t uUsage);
    uint32_t AddRef() override { return AddRefCore(); }
    uint32_t Release() override { return ReleaseCore(); }
    HRESULT Lock(uint32_t uOffset, uint32_t uSize, void** ppData, uint32_t uFlags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* pDesc) override;
    uint32_t GetSerial() override { return Serial(); }
};

class CDeclaration final : public IDirect3DVertexDeclaration9, public CResourceCore {
public:
    CDeclaration(CDevice9& device, std::vector<D3DVERTEXELEMENT9> elements);
    uint32_t AddRef() override { return AddRefCore(); }
    uint32_t Release() override { return ReleaseCore(); }

    const std::vector<D3DVERTEXELEMENT9>& Elements() const { return m_elements; }
    // Bytes the elements of one stream reach into a vertex; 0 for a stream it does not use.
    uint32_t StreamExtent(uint32_t uStream) const { return uStream < 16 ? m_extents[uStream] : 0; }
    // Bit s: the elements read stream s.
    uint32_t StreamMask() const { return m_uStreamMask; }

private:
    std::vector<D3DVERTEXELEMENT9> m_elements;
    uint32_t m_extents[16] = {};
    uint32_t m_uStreamMask = 0;
};

class CProgram final : public IProgram, public CResourceCore {
public:
    CProgram(CDevice9& device, ProgramDesc desc);
    uint32_t AddRef() override { return AddRefCore(); }
    uint32_t Release() override { return ReleaseCore(); }
    const std::string& GetLog() override { return m_strLog; }

    const ProgramDesc& Desc() const { return m_desc; }
    // Float offset of each uniform in m_values.
    const std::vector<uint32_t>& Offsets() const { return m_offsets; }
    std::vector<float> m_values;
    // Values changed since the back end last took them.
    bool m_bDirty = true;
    std::string m_strLog;
    // The back end's per-uniform locations, and the values it last gave the
    // uniforms of its own prelude.
    std::vector<int32_t> m_locations;
    std::vector<float> m_preludeValues;

protected:
    void OnZombie() override;

private:
    ProgramDesc m_desc;
    std::vector<uint32_t> m_offsets;
};

uint32_t DeclTypeSize(uint8_t type);

} // namespace Platform::D3D9
