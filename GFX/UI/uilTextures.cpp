/*
 * Keeps the UI texture's two copies and the staging texture in one function-local static.
 * CreateUiTextures comes first, since it records the sizes from which CreateDrawnUiTexture later
 * builds the render target. Pixels then go from the system copy to the drawn one in
 * UploadUiTexture. The drawn copy can be released and rebuilt alone, as a default-pool resource
 * must be around a device reset.
 */
#include "GFX/UI/uilTextures.h"

#include "GFX/Device/reDXError.h"

namespace GFX::UIL {

namespace {

struct UiTextures {
    UiTextureSizes sizes;
    IDirect3DTexture9* pSystem = nullptr;
    IDirect3DTexture9* pDrawn = nullptr;
    IDirect3DTexture9* pStaging = nullptr;
};

UiTextures& Textures()
{
    static UiTextures textures;
    return textures;
}

IDirect3DTexture9* CreateTexture(IDirect3DDevice9* pDevice, int32_t iWidth, int32_t iHeight, uint32_t uUsage,
                                 D3DPOOL pool)
{
    IDirect3DTexture9* pTexture = nullptr;
    if (!pDevice || iWidth < 1 || iHeight < 1)
        return nullptr;
    const HRESULT hr = pDevice->CreateTexture(uint32_t(iWidth), uint32_t(iHeight), 1, uUsage, D3DFMT_A8R8G8B8, pool,
                                              &pTexture, nullptr);
    if (FAILED(hr)) {
        ReportDXError(hr, "UI texture creation failed");
        return nullptr;
    }
    return pTexture;
}

// Takes the pointer by reference to null it, so releasing twice does nothing.
void Release(IDirect3DTexture9*& pTexture)
{
    if (pTexture)
        pTexture->Release();
    pTexture = nullptr;
}

} // namespace

void CreateUiTextures(IDirect3DDevice9* pDevice, const UiTextureSizes& sizes)
{
    // This drops the drawn copy too, so CreateDrawnUiTexture has to follow before an upload can do
    // anything.
    ReleaseUiTextures();
    UiTextures& t = Textures();
    t.sizes = sizes;
    t.pSystem = CreateTexture(pDevice, sizes.iWidth, sizes.iHeight, 0, D3DPOOL_SYSTEMMEM);
    // A 2048 by 1024 texture with a text width of 1024 gives 512 by 512 here.
    t.pStaging = CreateTexture(pDevice, (sizes.iWidth - sizes.iTextWidth) / 2, sizes.iHeight / 2, 0, D3DPOOL_SYSTEMMEM);
}

void CreateDrawnUiTexture(IDirect3DDevice9* pDevice)
{
    UiTextures& t = Textures();
    Release(t.pDrawn);
    t.pDrawn = CreateTexture(pDevice, t.sizes.iWidth, t.sizes.iHeight, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
}

void ReleaseDrawnUiTexture() { Release(Textures().pDrawn); }

void ReleaseUiTextures()
{
    UiTextures& t = Textures();
    Release(t.pDrawn);
    Release(t.pSystem);
    Release(t.pStaging);
    t.sizes = {};
}

IDirect3DTexture9* GetSystemUiTexture() { return Textures().pSystem; }
IDirect3DTexture9* GetDrawnUiTexture() { return Textures().pDrawn; }
IDirect3DTexture9* GetStagingTexture() { return Textures().pStaging; }
const UiTextureSizes& GetUiTextureSizes() { return Textures().sizes; }

void MarkWholeUiTextureDirty()
{
    if (IDirect3DTexture9* pSystem = Textures().pSystem)
        pSystem->AddDirtyRect(nullptr);
}

void UploadUiTexture(IDirect3DDevice9* pDevice)
{
    const UiTextures& t = Textures();
    if (!pDevice || !t.pSystem || !t.pDrawn)
        return;
    // UpdateTexture needs a system-memory source and a default-pool target of the same format.
    if (const HRESULT hr = pDevice->UpdateTexture(t.pSystem, t.pDrawn); FAILED(hr))
        ReportDXError(hr, "UI texture upload failed");
}

} // namespace GFX::UIL
