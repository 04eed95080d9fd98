// Surface loads: every source is turned into R, G, B, A texels first (a file
// decoded, a surface or memory read in its format), cut to the source
// rectangle, keyed, scaled or copied into the destination rectangle's size,
// and encoded into the destination's format there.
#include <algorithm>
#include <cstring>

#include "Platform/D3DX/D3DXTexture.h"
#include "Platform/D3DX/ImageFile.h"
#include "Platform/D3DX/SurfacePixels.h"

using namespace Platform::D3DX;

namespace {

bool Crop(const RgbaLevel& source, const RECT* pRect, RgbaLevel& out)
{
    if (!pRect) {
        out = source;
        return true;
    }
    const RECT& r = *pRect;
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom || uint32_t(r.right) > source.width ||
        uint32_t(r.bottom) > source.height)
        return false;
    out.width = uint32_t(r.right - r.left);
    out.height = uint32_t(r.bottom - r.top);
    out.texels.resize(uint64_t(out.width) * out.height * 4);
    for (uint32_t y = 0; y < out.height; ++y)
        std::memcpy(&out.texels[uint64_t(y) * out.width * 4],
                    &source.texels[(uint64_t(r.top + y) * source.width + uint32_t(r.left)) * 4], uint64_t(out.width) * 4);
    return true;
}

void ApplyColourKey(RgbaLevel& level, D3DCOLOR colourKey)
{
    if (colourKey == 0) return;
    const uint8_t key[4] = {uint8_t(colourKey >> 16), uint8_t(colourKey >> 8), uint8_t(colourKey), uint8_t(colourKey >> 24)};
    for (size_t i = 0; i < level.texels.size(); i += 4)
        if (std::memcmp(&level.texels[i], key, 4) == 0) std::memset(&level.texels[i], 0, 4);
}

// Without filtering the source keeps its texels from the rectangle's corner on.
RgbaLevel Unscaled(const RgbaLevel& source, uint32_t w, uint32_t h)
{
    RgbaLevel out{w, h, std::vector<uint8_t>(uint64_t(w) * h * 4, 0)};
    const uint32_t uCopyW = std::min(w, source.width), uCopyH = std::min(h, source.height);
    for (uint32_t y = 0; y < uCopyH; ++y)
        std::memcpy(&out.texels[uint64_t(y) * w * 4], &source.texels[uint64_t(y) * source.width * 4], uint64_t(uCopyW) * 4);
    return out;
}

HRESULT LoadTexels(IDirect3DSurface9* pDest, const void* pDestPalette, const RECT* pDestRect, RgbaLevel source,
                   uint32_t uFilter, D3DCOLOR colourKey)
{
    if (!pDest || pDestPalette) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc;
    RECT rect;
    if (FAILED(pDest->GetDesc(&desc)) || !SurfaceRect(desc, pDestRect, rect)) return D3DERR_INVALIDCALL;
    ApplyColourKey(source, colourKey);
    const uint32_t w = uint32_t(rect.right - rect.left), h = uint32_t(rect.bottom - rect.top);
    const uint32_t uKind = uFilter & 0xFF;
    const RgbaLevel placed = uKind == D3DX_FILTER_NONE                   ? Unscaled(source, w, h)
                             : (w == source.width && h == source.height) ? std::move(source)
                                                                         : Resize(source, w, h, uKind != D3DX_FILTER_POINT);
    return WriteSurfaceTexels(pDest, rect, placed);
}

} // namespace

HRESULT D3DXLoadSurfaceFromFileInMemory(IDirect3DSurface9* pDestSurface, const void* pDestPalette,
                                        const RECT* pDestRect, const void* pSrcData, uint32_t uSrcSize,
                                        const RECT* pSrcRect, uint32_t uFilter, D3DCOLOR colourKey,
                                        D3DXIMAGE_INFO* pSrcInfo)
{
    if (!pSrcData) return D3DERR_INVALIDCALL;
    ImageFile image;
    if (!ReadImageFile(static_cast<const uint8_t*>(pSrcData), uSrcSize, image)) return D3DXERR_INVALIDDATA;
    RgbaLevel top{image.info.Width, image.info.Height, std::move(image.rgba)};
    if (image.IsDDS() && !DecodeLevel(image.info.Format, image.faceBytes[0], image.info.Width, image.info.Height, top))
        return D3DXERR_INVALIDDATA;
    RgbaLevel source;
    if (!Crop(top, pSrcRect, source)) return D3DERR_INVALIDCALL;
    if (const HRESULT hr = LoadTexels(pDestSurface, pDestPalette, pDestRect, std::move(source), uFilter, colourKey);
        FAILED(hr))
        return hr;
    if (pSrcInfo) *pSrcInfo = image.info;
    return D3D_OK;
}

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* pDestSurface, const void* pDestPalette, const RECT* pDestRect,
                                   IDirect3DSurface9* pSrcSurface, const void* pSrcPalette, const RECT* pSrcRect,
                                   uint32_t uFilter, D3DCOLOR colourKey)
{
    if (!pSrcSurface || pSrcPalette) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc;
    RECT rect;
    if (FAILED(pSrcSurface->GetDesc(&desc)) || !SurfaceRect(desc, pSrcRect, rect)) return D3DERR_INVALIDCALL;
    RgbaLevel source;
    if (const HRESULT hr = ReadSurfaceTexels(pSrcSurface, rect, source); FAILED(hr)) return hr;
    return LoadTexels(pDestSurface, pDestPalette, pDestRect, std::move(source), uFilter, colourKey);
}

HRESULT D3DXLoadSurfaceFromMemory(IDirect3DSurface9* pDestSurface, const void* pDestPalette, const RECT* pDestRect,
                                  const void* pSrcMemory, D3DFORMAT srcFormat, uint32_t uSrcPitch,
                                  const void* pSrcPalette, const RECT* pSrcRect, uint32_t uFilter,
                                  D3DCOLOR colourKey)
{
    if (!pSrcMemory || !pSrcRect || pSrcPalette) return D3DERR_INVALIDCALL;
    // The memory is as large as the rectangle's far corner says.
    D3DSURFACE_DESC desc;
    desc.Format = srcFormat;
    desc.Width = uint32_t(std::max(0, pSrcRect->right));
    desc.Height = uint32_t(std::max(0, pSrcRect->bottom));
    RECT rect;
    const uint32_t uPitch = RowPitch(srcFormat, uint32_t(pSrcRect->right - pSrcRect->left));
    if (!SurfaceRect(desc, pSrcRect, rect) || uPitch == 0 || uSrcPitch < uPitch) return D3DERR_INVALIDCALL;
    const uint32_t uBlock = BytesPerBlock(srcFormat);
    const auto* pFirst = static_cast<const uint8_t*>(pSrcMemory) +
                         (uBlock ? uint64_t(rect.top / 4) * uSrcPitch + uint64_t(rect.left / 4) * uBlock
                                 : uint64_t(rect.top) * uSrcPitch + uint64_t(rect.left) * BytesPerTexel(srcFormat));
    const uint32_t w = uint32_t(rect.right - rect.left), h = uint32_t(rect.bottom - rect.top);
    std::vector<uint8_t> bytes(uint64_t(uPitch) * RowCount(srcFormat, h));
    for (uint32_t r = 0, n = RowCount(srcFormat, h); r < n; ++r)
        std::memcpy(bytes.data() + uint64_t(r) * uPitch, pFirst + uint64_t(r) * uSrcPitch, uPitch);
    RgbaLevel source;
    if (!DecodeLevel(srcFormat, bytes.data(), w, h, source)) return D3DERR_INVALIDCALL;
    return LoadTexels(pDestSurface, pDestPalette, pDestRect, std::move(source), uFilter, colourKey);
}
