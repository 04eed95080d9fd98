#pragma once
// A surface the renderer draws into: a colour target (a render-target
// texture or surface) with an optional depth target, described once by its
// record and recreated after every device reset (restore pass 1). Index 0 of
// the device's table wraps the back buffer and the device's own depth buffer.
#include <cstdint>
#include <string>

#include "GFX/Device/reDeviceLostRestorer.h"
#include "Platform/D3D9/D3D9.h"

namespace GFX {

// Colour kinds: 0 render-target texture, 1 render-target surface, other: none.
// Depth kinds: 0 none, 1 depth-stencil surface, 2 and 3 depth texture.
struct RenderTargetDesc {
    uint32_t uColourWidth = 0, uColourHeight = 0;
    uint32_t uDepthWidth = 0, uDepthHeight = 0;
    uint32_t uColourKind = 0;
    uint32_t uDepthKind = 0;
    D3DFORMAT colourFormat = D3DFMT_A8R8G8B8;
    D3DFORMAT depthFormat = D3DFMT_D16;
    // Non-maskable multisampling, quality 3, for surfaces.
    uint8_t bMultisampled = 0;
    int32_t iTag = -1;
    std::string strName;
};

// "a8r8g8b8", "d24s8", ... as messages name formats; "unknown" for others.
const char* RenderTargetFormatName(D3DFORMAT format);

class RenderTarget : public DeviceLostRestorer {
public:
    // Creates the resources at once; IsCreated tells whether that worked.
    explicit RenderTarget(const RenderTargetDesc& desc);
    // Wraps the device's back buffer and depth surface.
    static RenderTarget* MakeBackBufferTarget();
    ~RenderTarget() override;

    void OnDeviceLost() override;
    bool OnDeviceReset(int32_t iPass) override;
    // Binds the colour target to slot 0 and the depth surface, or none.
    void Activate();

    bool IsCreated() const { return m_bCreated; }
    // Whoever keeps a picture in the target sets it; losing the device clears it.
    bool IsContentsKept() const { return m_bContentsKept; }
    void SetContentsKept() { m_bContentsKept = true; }
    bool IsBackBuffer() const { return m_bBackBuffer; }
    const RenderTargetDesc& Desc() const { return m_desc; }
    // Display-mode changes follow the screen with the colour size.
    void SetColourSize(uint32_t uWidth, uint32_t uHeight);
    IDirect3DTexture9* ColourTexture() const { return m_pColourTexture; }
    IDirect3DTexture9* DepthTexture() const { return m_pDepthTexture; }
    // The colour surface, or level 0 of the colour texture, with a reference
    // the caller releases; null without a colour target.
    IDirect3DSurface9* AcquireColourSurface() const;

private:
    struct BackBufferTag {};
    explicit RenderTarget(BackBufferTag);
    bool CreateResources();

    IDirect3DTexture9* m_pColourTexture = nullptr;
    IDirect3DSurface9* m_pColourSurface = nullptr;
    IDirect3DSurface9* m_pDepthSurface = nullptr;
    IDirect3DTexture9* m_pDepthTexture = nullptr;
    RenderTargetDesc m_desc;
    bool m_bBackBuffer = false;
    bool m_bCreated = false;
    bool m_bContentsKept = false;
};

} // namespace GFX
