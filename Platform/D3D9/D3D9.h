#pragma once
// The renderer's device interface, shaped as Direct3D 9's: a Direct3D object
// that answers adapter questions and makes the one device, reference-counted
// resources, and the device with its states, draws and lost-device rules.
// Effects need programs, which Direct3D 9 leaves to D3DX: a program is two
// GLSL stages with declared uniforms and samplers, set by index.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/D3D9/D3D9Types.h"

class IUnknown {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

class IDirect3DSurface9 : public IUnknown {
public:
    virtual HRESULT GetDesc(D3DSURFACE_DESC* pDesc) = 0;
    // A null rectangle locks the whole surface.
    virtual HRESULT LockRect(D3DLOCKED_RECT* pLocked, const RECT* pRect, uint32_t uFlags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

class IDirect3DBaseTexture9 : public IUnknown {
public:
    virtual uint32_t GetLevelCount() = 0;
    virtual D3DRESOURCETYPE GetType() = 0;
};

class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
public:
    virtual HRESULT GetLevelDesc(uint32_t uLevel, D3DSURFACE_DESC* pDesc) = 0;
    virtual HRESULT GetSurfaceLevel(uint32_t uLevel, IDirect3DSurface9** ppSurface) = 0;
    virtual HRESULT LockRect(uint32_t uLevel, D3DLOCKED_RECT* pLocked, const RECT* pRect, uint32_t uFlags) = 0;
    virtual HRESULT UnlockRect(uint32_t uLevel) = 0;
    // Marks a rectangle of level 0 (null: all of it) for the next UpdateTexture
    // from this texture; locks do not mark anything.
    virtual HRESULT AddDirtyRect(const RECT* pDirty) = 0;
};

class IDirect3DCubeTexture9 : public IDirect3DBaseTexture9 {
public:
    virtual HRESULT GetLevelDesc(uint32_t uLevel, D3DSURFACE_DESC* pDesc) = 0;
    virtual HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, uint32_t uLevel, IDirect3DSurface9** ppSurface) = 0;
    virtual HRESULT LockRect(D3DCUBEMAP_FACES face, uint32_t uLevel, D3DLOCKED_RECT* pLocked, const RECT* pRect,
                             uint32_t uFlags) = 0;
    virtual HRESULT UnlockRect(D3DCUBEMAP_FACES face, uint32_t uLevel) = 0;
};

class IDirect3DVertexBuffer9 : public IUnknown {
public:
    // A size of 0 locks from the offset to the end.
    virtual HRESULT Lock(uint32_t uOffset, uint32_t uSize, void** ppData, uint32_t uFlags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc) = 0;
    // Numbers every buffer in creation order, so what sorts by buffer repeats
    // from run to run where addresses do not.
    virtual uint32_t GetSerial() = 0;
};

class IDirect3DIndexBuffer9 : public IUnknown {
public:
    virtual HRESULT Lock(uint32_t uOffset, uint32_t uSize, void** ppData, uint32_t uFlags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* pDesc) = 0;
    // As the vertex buffer's.
    virtual uint32_t GetSerial() = 0;
};

class IDirect3DVertexDeclaration9 : public IUnknown {};

class IDirect3DStateBlock9 : public IUnknown {
public:
    virtual HRESULT Capture() = 0;
    virtual HRESULT Apply() = 0;
};

// A uniform of a program: Count floats (1 to 4, or 16 for a matrix, which is
// given row by row and reaches GLSL so that `v * M` is the row-vector product).
struct ProgramUniform {
    std::string strName;
    uint32_t uFloats = 4;
};

struct ProgramDesc {
    // GLSL bodies; the device puts its prelude before each. A vertex stage
    // ends with vl_Position(clip position); a pixel stage with vl_Output(colour).
    std::string strVertex;
    std::string strPixel;
    std::vector<ProgramUniform> uniforms;
    // Sampler i of the list reads sampler stage i.
    std::vector<std::string> samplers;
};

class IProgram : public IUnknown {
public:
    // The compiler's messages when the program did not build.
    virtual const std::string& GetLog() = 0;
};

// Vertex attribute locations a vertex stage declares its inputs at.
constexpr uint32_t AttributeLocation(uint8_t usage, uint8_t usageIndex)
{
    switch (usage) {
    // A second position shares the blend weight's place: no layout has both.
    case D3DDECLUSAGE_POSITION: return usageIndex == 0 ? 0 : 1;
    case D3DDECLUSAGE_BLENDWEIGHT: return 1;
    case D3DDECLUSAGE_BLENDINDICES: return 2;
    case D3DDECLUSAGE_NORMAL: return 3;
    case D3DDECLUSAGE_COLOR: return usageIndex == 0 ? 4 : 5;
    case D3DDECLUSAGE_TANGENT: return 6;
    case D3DDECLUSAGE_BINORMAL: return 7;
    case D3DDECLUSAGE_TEXCOORD: return 8 + (usageIndex & 7);
    default: return 15;
    }
}

class IDirect3DDevice9 : public IUnknown {
public:
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual uint32_t GetAvailableTextureMem() = 0;
    virtual HRESULT EvictManagedResources() = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9* pCaps) = 0;
    virtual HRESULT GetDisplayMode(uint32_t uSwapChain, D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* pParams) = 0;
    virtual HRESULT Present(const RECT* pSource, const RECT* pDest, void* hWindow, const void* pDirty) = 0;
    virtual HRESULT GetBackBuffer(uint32_t uSwapChain, uint32_t uIndex, uint32_t uType, IDirect3DSurface9** pp) = 0;

    virtual HRESULT CreateTexture(uint32_t uWidth, uint32_t uHeight, uint32_t uLevels, uint32_t uUsage,
                                  D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** pp, void* hShared) = 0;
    virtual HRESULT CreateCubeTexture(uint32_t uEdge, uint32_t uLevels, uint32_t uUsage, D3DFORMAT format,
                                      D3DPOOL pool, IDirect3DCubeTexture9** pp, void* hShared) = 0;
    virtual HRESULT CreateVertexBuffer(uint32_t uLength, uint32_t uUsage, uint32_t uFVF, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** pp, void* hShared) = 0;
    virtual HRESULT CreateIndexBuffer(uint32_t uLength, uint32_t uUsage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** pp, void* hShared) = 0;
    virtual HRESULT CreateRenderTarget(uint32_t uWidth, uint32_t uHeight, D3DFORMAT format,
                                       D3DMULTISAMPLE_TYPE ms, uint32_t uQuality, int32_t bLockable,
                                       IDirect3DSurface9** pp, void* hShared) = 0;
    virtual HRESULT CreateDepthStencilSurface(uint32_t uWidth, uint32_t uHeight, D3DFORMAT format,
                                              D3DMULTISAMPLE_TYPE ms, uint32_t uQuality, int32_t bDiscard,
                                              IDirect3DSurface9** pp, void* hShared) = 0;
    virtual HRESULT CreateOffscreenPlainSurface(uint32_t uWidth, uint32_t uHeight, D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DSurface9** pp, void* hShared) = 0;
    virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* pElements,
                                            IDirect3DVertexDeclaration9** pp) = 0;
    virtual HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** pp) = 0;
    virtual HRESULT CreateProgram(const ProgramDesc& desc, IProgram** pp) = 0;

    // Copies a system-memory surface into a default-pool one of its format.
    virtual HRESULT UpdateSurface(IDirect3DSurface9* pSource, const RECT* pSourceRect, IDirect3DSurface9* pDest,
                                  const void* pDestPoint) = 0;
    // Reads a render target into a system-memory surface of its size and format.
    virtual HRESULT GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDest) = 0;
    // System-memory 2-D texture to a default-pool one of the same format, size
    // and levels: only the source's dirty rectangles are copied, then forgotten.
    virtual HRESULT UpdateTexture(IDirect3DBaseTexture9* pSource, IDirect3DBaseTexture9* pDest) = 0;
    virtual HRESULT StretchRect(IDirect3DSurface9* pSource, const RECT* pSourceRect, IDirect3DSurface9* pDest,
                                const RECT* pDestRect, D3DTEXTUREFILTERTYPE filter) = 0;

    virtual HRESULT SetRenderTarget(uint32_t uIndex, IDirect3DSurface9* pSurface) = 0;
    virtual HRESULT GetRenderTarget(uint32_t uIndex, IDirect3DSurface9** pp) = 0;
    virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* pSurface) = 0;
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** pp) = 0;

    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT Clear(uint32_t uCount, const D3DRECT* pRects, uint32_t uFlags, D3DCOLOR colour, float fZ,
                          uint32_t uStencil) = 0;

    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const float* pMatrix16) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, float* pMatrix16) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT9* pViewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9* pViewport) = 0;
    virtual HRESULT SetScissorRect(const RECT* pRect) = 0;
    // Plane 0 is in clip space, as it is for programmable pipelines.
    virtual HRESULT SetClipPlane(uint32_t uIndex, const float* pPlane4) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t uValue) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* pValue) = 0;
    virtual HRESULT SetSamplerState(uint32_t uSampler, D3DSAMPLERSTATETYPE type, uint32_t uValue) = 0;
    virtual HRESULT GetSamplerState(uint32_t uSampler, D3DSAMPLERSTATETYPE type, uint32_t* pValue) = 0;
    virtual HRESULT SetTexture(uint32_t uStage, IDirect3DBaseTexture9* pTexture) = 0;

    virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl) = 0;
    virtual HRESULT SetStreamSource(uint32_t uStream, IDirect3DVertexBuffer9* pBuffer, uint32_t uOffset,
                                    uint32_t uStride) = 0;
    virtual HRESULT SetIndices(IDirect3DIndexBuffer9* pBuffer) = 0;
    virtual HRESULT SetProgram(IProgram* pProgram) = 0;
    // uCount floats into the uniform of that index and those after it.
    virtual HRESULT SetProgramConstantF(uint32_t uIndex, const float* pValues, uint32_t uCount) = 0;

    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t uStartVertex, uint32_t uPrimitives) = 0;
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t iBaseVertex, uint32_t uMinIndex,
                                         uint32_t uVertices, uint32_t uStartIndex, uint32_t uPrimitives) = 0;
    // Draws from the caller's memory and leaves stream 0 unbound.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t uPrimitives, const void* pVertices,
                                    uint32_t uStride) = 0;
};

class IDirect3D9 : public IUnknown {
public:
    virtual HRESULT GetAdapterIdentifier(uint32_t uAdapter, uint32_t uFlags, D3DADAPTER_IDENTIFIER9* pId) = 0;
    virtual HRESULT GetAdapterDisplayMode(uint32_t uAdapter, D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT GetDeviceCaps(uint32_t uAdapter, D3DDEVTYPE type, D3DCAPS9* pCaps) = 0;
    virtual HRESULT CheckDeviceFormat(uint32_t uAdapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, uint32_t uUsage,
                                      D3DRESOURCETYPE resourceType, D3DFORMAT format) = 0;
    virtual HRESULT CheckDepthStencilMatch(uint32_t uAdapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                           D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) = 0;
    virtual HRESULT CheckDeviceMultiSampleType(uint32_t uAdapter, D3DDEVTYPE type, D3DFORMAT format,
                                               int32_t bWindowed, D3DMULTISAMPLE_TYPE ms, uint32_t* pQualities) = 0;
    virtual HRESULT CreateDevice(uint32_t uAdapter, D3DDEVTYPE type, void* hFocusWindow, uint32_t uFlags,
                                 D3DPRESENT_PARAMETERS* pParams, IDirect3DDevice9** ppDevice) = 0;
};

// The back end VL_RENDER names ("gl"; "recording" and "headless" record),
// null when it cannot start.
IDirect3D9* Direct3DCreate9(uint32_t uSdkVersion);
