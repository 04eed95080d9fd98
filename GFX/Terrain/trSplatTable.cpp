/*
 * Keeps the splat textures in one vector indexed by layer and counts their number and bytes as
 * they come and go. AllocSplatTable sizes the vector with empty slots; until then lookups give
 * null. GetOrCreateSplatTexture fills a slot on demand and ReplaceSplatTexture swaps its texture,
 * both keeping the figures in step. Nothing here enters the splat lock, so holding it is the
 * caller's part.
 */
#include "GFX/Terrain/trSplatTable.h"

#include <vector>

#include "BAS/Core/crString.h"
#include "GFX/Device/reDXError.h"
#include "GFX/Device/reRenderDevice.h"

namespace GFX {

namespace {

std::vector<IDirect3DTexture9*>& Slots()
{
    static std::vector<IDirect3DTexture9*> s_slots;
    return s_slots;
}

// DXT1 packs 4 x 4 texels into 8 bytes, half a byte a texel, so a 256 x 256 texture counts as
// 32768. Lower mips are left out on adding and on removing alike, so the total returns to where it
// was.
uint32_t TextureBytes(IDirect3DTexture9* pTexture)
{
    D3DSURFACE_DESC desc;
    return SUCCEEDED(pTexture->GetLevelDesc(0, &desc)) ? desc.Width * desc.Height / 2 : 0;
}

} // namespace

SplatStatistics& GetSplatStatistics()
{
    static SplatStatistics s_stats;
    return s_stats;
}

BAS::CriticalSection& GetSplatLock()
{
    static BAS::CriticalSection s_lock;
    return s_lock;
}

void AllocSplatTable(int32_t nLayers)
{
    // The old textures must leave the figures before their slots are overwritten with null.
    FreeSplatTable();
    Slots().assign(size_t(nLayers > 0 ? nLayers : 0), nullptr);
    GetSplatStatistics().nAlmostFull = 0;
    GetSplatStatistics().iSavedBytes = 0;
}

void FreeSplatTable()
{
    SplatStatistics& stats = GetSplatStatistics();
    for (IDirect3DTexture9* pTexture : Slots()) {
        if (!pTexture) continue;
        stats.iTextureBytes -= TextureBytes(pTexture);
        --stats.nTextures;
        pTexture->Release();
    }
    Slots().clear();
}

int32_t GetSplatLayerCount() { return int32_t(Slots().size()); }

IDirect3DTexture9* GetSplatTexture(int32_t iLayer)
{
    return iLayer >= 0 && size_t(iLayer) < Slots().size() ? Slots()[size_t(iLayer)] : nullptr;
}

IDirect3DTexture9* GetOrCreateSplatTexture(int32_t iLayer, uint32_t uWidth, uint32_t uHeight)
{
    if (iLayer < 0 || size_t(iLayer) >= Slots().size()) return nullptr;
    // Bound by reference, so CreateTexture writes straight into the table.
    IDirect3DTexture9*& pSlot = Slots()[size_t(iLayer)];
    if (pSlot) return pSlot;
    const HRESULT hr = g_pD3DDevice ? g_pD3DDevice->CreateTexture(uWidth, uHeight, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED,
                                                                  &pSlot, nullptr)
                                    : D3DERR_INVALIDCALL;
    if (FAILED(hr)) {
        pSlot = nullptr;
        ReportDXError(hr, "Creation of splatmap %d failed", iLayer);
        return nullptr;
    }
    ++GetSplatStatistics().nTextures;
    GetSplatStatistics().iTextureBytes += TextureBytes(pSlot);
    return pSlot;
}

void ReplaceSplatTexture(int32_t iLayer, IDirect3DTexture9* pTexture)
{
    if (iLayer < 0 || size_t(iLayer) >= Slots().size()) {
        if (pTexture) pTexture->Release();
        return;
    }
    SplatStatistics& stats = GetSplatStatistics();
    IDirect3DTexture9*& pSlot = Slots()[size_t(iLayer)];
    if (pSlot) {
        stats.iTextureBytes -= TextureBytes(pSlot);
        --stats.nTextures;
        pSlot->Release();
    }
    pSlot = pTexture;
    if (pSlot) {
        ++stats.nTextures;
        stats.iTextureBytes += TextureBytes(pSlot);
    }
}

std::string SplatMapName(int32_t iLayer) { return BAS::FormatString("slpat.%02d.dds", iLayer); }

} // namespace GFX
