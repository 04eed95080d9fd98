// Textures and surfaces saved as image files: DDS by our writer from the
// levels as they lie, the other formats from the top level's texels through
// stb_image_write, into a buffer or the operating system's file.
#include <stb_image_write.h>

#include <cstdio>

#include "Platform/D3DX/D3DXEffect.h"
#include "Platform/D3DX/D3DXTexture.h"
#include "Platform/D3DX/DDSWrite.h"
#include "Platform/D3DX/SurfacePixels.h"

using namespace Platform::D3DX;

namespace {

// On stb_image_write's scale, which runs from 1 to 100.
constexpr int kJpegQuality = 90;

// Decides whether a saved image gets a fourth channel. Of the block formats DXT1 counts as opaque,
// so its texels are saved with three channels.
bool HasAlpha(D3DFORMAT format)
{
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_A4R4G4B4 || (BytesPerBlock(format) && format != D3DFMT_DXT1);
}

// The callback stb_image_write hands its output to. It may be called many times for one image, so
// it adds to the end; pContext must be the byte vector given to the writer.
void Append(void* pContext, void* pData, int iSize)
{
    auto* pOut = static_cast<std::vector<uint8_t>*>(pContext);
    pOut->insert(pOut->end(), static_cast<uint8_t*>(pData), static_cast<uint8_t*>(pData) + iSize);
}

// The top level's texels in the file format; false for DDS and unknown formats.
bool EncodeImage(D3DXIMAGE_FILEFORMAT fileFormat, D3DFORMAT format, const RgbaLevel& level, std::vector<uint8_t>& out)
{
    // Declared out here because pTexels may point into it until the writer has returned.
    std::vector<uint8_t> rgb;
    int iChannels = 4;
    const uint8_t* pTexels = level.texels.data();
    // JPEG has no alpha channel, so it takes this path for every format. The loop keeps the first
    // three bytes of each texel and drops the fourth.
    if (!HasAlpha(format) || fileFormat == D3DXIFF_JPG) {
        iChannels = 3;
        rgb.reserve(uint64_t(level.width) * level.height * 3);
        for (size_t i = 0; i < level.texels.size(); i += 4)
            rgb.insert(rgb.end(), &level.texels[i], &level.texels[i] + 3);
        pTexels = rgb.data();
    }
    const int w = int(level.width), h = int(level.height);
    switch (fileFormat) {
    case D3DXIFF_BMP: return stbi_write_bmp_to_func(Append, &out, w, h, iChannels, pTexels) != 0;
    case D3DXIFF_JPG: return stbi_write_jpg_to_func(Append, &out, w, h, iChannels, pTexels, kJpegQuality) != 0;
    case D3DXIFF_TGA: return stbi_write_tga_to_func(Append, &out, w, h, iChannels, pTexels) != 0;
    // PNG alone takes a row stride in bytes; the rows are packed, so it is the width times the
    // channels.
    case D3DXIFF_PNG: return stbi_write_png_to_func(Append, &out, w, h, iChannels, pTexels, w * iChannels) != 0;
    default: return false;
    }
}

// Saves one surface, or the part of it that SurfaceRect works out from pRect, as a single-level
// file. The encoders append, so file should come in empty, as it does from the callers here.
HRESULT SaveSurface(D3DXIMAGE_FILEFORMAT fileFormat, IDirect3DSurface9* pSurface, const RECT* pRect,
                    std::vector<uint8_t>& file)
{
    D3DSURFACE_DESC desc;
    RECT rect;
    if (!pSurface || FAILED(pSurface->GetDesc(&desc)) || !SurfaceRect(desc, pRect, rect)) return D3DERR_INVALIDCALL;
    const uint32_t w = uint32_t(rect.right - rect.left), h = uint32_t(rect.bottom - rect.top);
    if (fileFormat == D3DXIFF_DDS) {
        std::vector<std::vector<uint8_t>> levels(1);
        if (const HRESULT hr = ReadSurfaceBytes(pSurface, rect, levels[0]); FAILED(hr)) return hr;
        return WriteDDSLevels(desc.Format, w, h, levels, file) ? D3D_OK : D3DERR_INVALIDCALL;
    }
    RgbaLevel level;
    if (const HRESULT hr = ReadSurfaceTexels(pSurface, rect, level); FAILED(hr)) return hr;
    // The surface's own format is passed along because the RGBA texels no longer tell whether
    // their alpha came from the surface.
    return EncodeImage(fileFormat, desc.Format, level, file) ? D3D_OK : D3DERR_INVALIDCALL;
}

// Cube and volume textures are refused, which also makes the cast to IDirect3DTexture9 valid. For
// DDS the loop gathers the bytes of each level and the file is written after it. For other formats
// the loop runs once, and SaveSurface fills file directly while levels stays unused.
HRESULT SaveTexture(D3DXIMAGE_FILEFORMAT fileFormat, IDirect3DBaseTexture9* pBase, std::vector<uint8_t>& file)
{
    if (!pBase || pBase->GetType() != D3DRTYPE_TEXTURE) return D3DERR_INVALIDCALL;
    auto* pTexture = static_cast<IDirect3DTexture9*>(pBase);
    const uint32_t uLevels = fileFormat == D3DXIFF_DDS ? pTexture->GetLevelCount() : 1;
    D3DSURFACE_DESC top;
    if (FAILED(pTexture->GetLevelDesc(0, &top))) return D3DERR_INVALIDCALL;
    std::vector<std::vector<uint8_t>> levels(uLevels);
    for (uint32_t i = 0; i < uLevels; ++i) {
        IDirect3DSurface9* pSurface = nullptr;
        if (const HRESULT hr = pTexture->GetSurfaceLevel(i, &pSurface); FAILED(hr)) return hr;
        HRESULT hr = D3D_OK;
        if (fileFormat == D3DXIFF_DDS) {
            // Each level is asked for its own description, since its rectangle shrinks with the
            // level; top describes level 0 only and serves the file header.
            D3DSURFACE_DESC desc;
            RECT rect;
            hr = SUCCEEDED(pSurface->GetDesc(&desc)) && SurfaceRect(desc, nullptr, rect)
                     ? ReadSurfaceBytes(pSurface, rect, levels[i])
                     : D3DERR_INVALIDCALL;
        } else {
            hr = SaveSurface(fileFormat, pSurface, nullptr, file);
        }
        // GetSurfaceLevel hands over a reference, so it is released before the result is tested;
        // returning first would leak the surface on failure.
        pSurface->Release();
        if (FAILED(hr)) return hr;
    }
    if (fileFormat != D3DXIFF_DDS) return D3D_OK;
    return WriteDDSLevels(top.Format, top.Width, top.Height, levels, file) ? D3D_OK : D3DERR_INVALIDCALL;
}

// Copies the finished file into a new buffer that the caller then owns and releases.
HRESULT HandOut(const std::vector<uint8_t>& file, ID3DXBuffer** ppDestBuf)
{
    if (const HRESULT hr = D3DXCreateBuffer(uint32_t(file.size()), ppDestBuf); FAILED(hr)) return hr;
    std::copy(file.begin(), file.end(), static_cast<uint8_t*>((*ppDestBuf)->GetBufferPointer()));
    return D3D_OK;
}

// A null name counts as a failure. Binary mode keeps the bytes from being altered by line-end
// translation on Windows.
HRESULT WriteOsFile(const char* szFile, const std::vector<uint8_t>& file)
{
    std::FILE* pFile = szFile ? std::fopen(szFile, "wb") : nullptr;
    if (!pFile) return D3DERR_INVALIDCALL;
    const bool bWritten = std::fwrite(file.data(), 1, file.size(), pFile) == file.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may reach the disk only then.
    return std::fclose(pFile) == 0 && bWritten ? D3D_OK : D3DERR_INVALIDCALL;
}

} // namespace

// Palettes are not supported, so a non-null one is refused. The result pointer is cleared before
// any work, so the caller finds null there if saving the texture fails.
HRESULT D3DXSaveTextureToFileInMemory(ID3DXBuffer** ppDestBuf, D3DXIMAGE_FILEFORMAT fileFormat,
                                      IDirect3DBaseTexture9* pSrcTexture, const void* pSrcPalette)
{
    if (!ppDestBuf || pSrcPalette) return D3DERR_INVALIDCALL;
    *ppDestBuf = nullptr;
    std::vector<uint8_t> file;
    if (const HRESULT hr = SaveTexture(fileFormat, pSrcTexture, file); FAILED(hr)) return hr;
    return HandOut(file, ppDestBuf);
}

// Like the texture version, but pSrcRect can limit the file to part of the surface.
HRESULT D3DXSaveSurfaceToFileInMemory(ID3DXBuffer** ppDestBuf, D3DXIMAGE_FILEFORMAT fileFormat,
                                      IDirect3DSurface9* pSrcSurface, const void* pSrcPalette, const RECT* pSrcRect)
{
    if (!ppDestBuf || pSrcPalette) return D3DERR_INVALIDCALL;
    *ppDestBuf = nullptr;
    std::vector<uint8_t> file;
    if (const HRESULT hr = SaveSurface(fileFormat, pSrcSurface, pSrcRect, file); FAILED(hr)) return hr;
    return HandOut(file, ppDestBuf);
}

// The whole file is encoded in memory before the destination is opened, so a texture that cannot
// be saved leaves an existing file of that name untouched.
HRESULT D3DXSaveTextureToFileA(const char* szDestFile, D3DXIMAGE_FILEFORMAT fileFormat,
                               IDirect3DBaseTexture9* pSrcTexture, const void* pSrcPalette)
{
    if (pSrcPalette) return D3DERR_INVALIDCALL;
    std::vector<uint8_t> file;
    if (const HRESULT hr = SaveTexture(fileFormat, pSrcTexture, file); FAILED(hr)) return hr;
    return WriteOsFile(szDestFile, file);
}

// Keeps the same order as the texture version: the name is opened only once the surface has been
// encoded.
HRESULT D3DXSaveSurfaceToFileA(const char* szDestFile, D3DXIMAGE_FILEFORMAT fileFormat,
                               IDirect3DSurface9* pSrcSurface, const void* pSrcPalette, const RECT* pSrcRect)
{
    if (pSrcPalette) return D3DERR_INVALIDCALL;
    std::vector<uint8_t> file;
    if (const HRESULT hr = SaveSurface(fileFormat, pSrcSurface, pSrcRect, file); FAILED(hr)) return hr;
    return WriteOsFile(szDestFile, file);
}
