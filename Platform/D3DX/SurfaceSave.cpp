#include "Platform/D3DX/D3DXSurfaceSave.h"

#include <stb_image_write.h>

#include <cstring>
#include <vector>

#include "Platform/D3DX/ImageFile.h"
#include "Platform/D3DX/ImagePixels.h"

namespace {

constexpr int kJpegQuality = 90;

void AppendBytes(void* pContext, void* pData, int iSize)
{
    auto* pBytes = static_cast<std::vector<uint8_t>*>(pContext);
    const auto* p = static_cast<const uint8_t*>(pData);
    pBytes->insert(pBytes->end(), p, p + iSize);
}

bool HasAlpha(D3DFORMAT format) { return format == D3DFMT_A8R8G8B8 || format == D3DFMT_A4R4G4B4; }

// The surface's rectangle as R, G, B, A bytes.
HRESULT ReadRgba(IDirect3DSurface9* pSurface, const RECT* pRect, D3DFORMAT& format,
                 Platform::D3DX::RgbaLevel& level)
{
    D3DSURFACE_DESC desc;
    if (FAILED(pSurface->GetDesc(&desc))) return D3DERR_INVALIDCALL;
    RECT rect{0, 0, int32_t(desc.Width), int32_t(desc.Height)};
    if (pRect) rect = *pRect;
    if (rect.left < 0 || rect.top < 0 || rect.right > int32_t(desc.Width) || rect.bottom > int32_t(desc.Height) ||
        rect.right <= rect.left || rect.bottom <= rect.top)
        return D3DERR_INVALIDCALL;
    const uint32_t uWidth = uint32_t(rect.right - rect.left), uHeight = uint32_t(rect.bottom - rect.top);
    const uint64_t uRowBytes = Platform::D3DX::LevelBytes(desc.Format, uWidth, 1);
    if (uRowBytes == 0) return D3DERR_INVALIDCALL;
    D3DLOCKED_RECT locked;
    if (FAILED(pSurface->LockRect(&locked, &rect, D3DLOCK_READONLY))) return D3DERR_INVALIDCALL;
    std::vector<uint8_t> packed(size_t(uRowBytes) * uHeight);
    for (uint32_t y = 0; y < uHeight; ++y)
        std::memcpy(packed.data() + size_t(y) * uRowBytes, static_cast<const uint8_t*>(locked.pBits) + size_t(y) * size_t(locked.Pitch),
                    size_t(uRowBytes));
    pSurface->UnlockRect();
    format = desc.Format;
    return Platform::D3DX::DecodeLevel(desc.Format, packed.data(), uWidth, uHeight, level) ? D3D_OK
                                                                                          : D3DERR_INVALIDCALL;
}

// Drops alpha where the file keeps none.
std::vector<uint8_t> Channels(const Platform::D3DX::RgbaLevel& level, int iComponents)
{
    if (iComponents == 4) return level.texels;
    std::vector<uint8_t> rgb(size_t(level.width) * level.height * 3);
    for (size_t i = 0, n = size_t(level.width) * level.height; i < n; ++i)
        std::memcpy(&rgb[i * 3], &level.texels[i * 4], 3);
    return rgb;
}

} // namespace

HRESULT D3DXSaveSurfaceToFileInMemory(ID3DXBuffer** ppDest, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* pSurface,
                                      const void* pPalette, const RECT* pRect)
{
    if (!ppDest || !pSurface || pPalette) return D3DERR_INVALIDCALL;
    if (format != D3DXIFF_JPG && format != D3DXIFF_PNG && format != D3DXIFF_BMP) return D3DERR_INVALIDCALL;
    D3DFORMAT surfaceFormat = D3DFMT_UNKNOWN;
    Platform::D3DX::RgbaLevel level;
    if (const HRESULT hr = ReadRgba(pSurface, pRect, surfaceFormat, level); FAILED(hr)) return hr;
    const int iComponents = format == D3DXIFF_PNG && HasAlpha(surfaceFormat) ? 4 : 3;
    const std::vector<uint8_t> pixels = Channels(level, iComponents);
    const int w = int(level.width), h = int(level.height);
    std::vector<uint8_t> file;
    int iOk = 0;
    switch (format) {
    case D3DXIFF_JPG: iOk = stbi_write_jpg_to_func(AppendBytes, &file, w, h, iComponents, pixels.data(), kJpegQuality); break;
    case D3DXIFF_PNG: iOk = stbi_write_png_to_func(AppendBytes, &file, w, h, iComponents, pixels.data(), w * iComponents); break;
    default: iOk = stbi_write_bmp_to_func(AppendBytes, &file, w, h, iComponents, pixels.data()); break;
    }
    if (!iOk || file.size() > UINT32_MAX) return E_OUTOFMEMORY;
    ID3DXBuffer* pBuffer = nullptr;
    if (const HRESULT hr = D3DXCreateBuffer(uint32_t(file.size()), &pBuffer); FAILED(hr)) return hr;
    std::memcpy(pBuffer->GetBufferPointer(), file.data(), file.size());
    *ppDest = pBuffer;
    return D3D_OK;
}
