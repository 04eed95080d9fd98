// Textures from a file's bytes. Each target level is copied straight from
// the file where the file holds it in the target's size and format; only
// otherwise is it made from R, G, B, A texels: the top level from the file's
// own, resized, every further one box-filtered from the level above.
#include <algorithm>
#include <cstring>
#include <functional>

#include "Platform/D3DX/D3DXTexture.h"
#include "Platform/D3DX/ImageFile.h"
#include "Platform/D3DX/ImagePixels.h"

using namespace Platform::D3DX;

namespace {

uint32_t Side(uint32_t uTop, uint32_t uLevel) { return std::max(1u, uTop >> uLevel); }

// Locks one level for writing, or answers a failure.
using LevelLock = std::function<HRESULT(uint32_t uLevel, D3DLOCKED_RECT& locked)>;
using LevelUnlock = std::function<void(uint32_t uLevel)>;

HRESULT WriteRows(const LevelLock& lock, const LevelUnlock& unlock, uint32_t uLevel, D3DFORMAT format,
                  uint32_t uWidth, uint32_t uHeight, const uint8_t* pBytes)
{
    D3DLOCKED_RECT locked;
    if (const HRESULT hr = lock(uLevel, locked); FAILED(hr)) return hr;
    const uint32_t uPitch = RowPitch(format, uWidth);
    for (uint32_t r = 0, n = RowCount(format, uHeight); r < n; ++r)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + uint64_t(r) * uint32_t(locked.Pitch),
                    pBytes + uint64_t(r) * uPitch, uPitch);
    unlock(uLevel);
    return D3D_OK;
}

// The levels of one face (pFaceBytes null for a decoded image).
HRESULT FillLevels(const ImageFile& image, const uint8_t* pFaceBytes, D3DFORMAT format, uint32_t uWidth,
                   uint32_t uHeight, uint32_t uLevels, bool bLinear, const LevelLock& lock,
                   const LevelUnlock& unlock)
{
    const D3DXIMAGE_INFO& info = image.info;
    RgbaLevel current;
    bool bHaveCurrent = false;
    const uint8_t* pFileLevel = pFaceBytes;
    std::vector<uint8_t> encoded;
    for (uint32_t i = 0; i < uLevels; ++i) {
        const uint32_t w = Side(uWidth, i), h = Side(uHeight, i);
        const bool bInFile = pFaceBytes && i < info.MipLevels;
        const bool bCopy = bInFile && format == info.Format && w == Side(info.Width, i) && h == Side(info.Height, i);
        if (bCopy) {
            if (const HRESULT hr = WriteRows(lock, unlock, i, format, w, h, pFileLevel); FAILED(hr)) return hr;
            bHaveCurrent = false;
        } else {
            if (i == 0) {
                RgbaLevel top{info.Width, info.Height, {}};
                if (!pFaceBytes) top.texels = image.rgba;
                else if (!DecodeLevel(info.Format, pFaceBytes, info.Width, info.Height, top))
                    return D3DXERR_INVALIDDATA;
                current = (w == top.width && h == top.height) ? std::move(top) : Resize(top, w, h, bLinear);
            } else {
                if (!bHaveCurrent) {
                    // The level above was copied; its texels come from the file.
                    const uint8_t* pAbove = pFileLevel - LevelBytes(info.Format, Side(info.Width, i - 1),
                                                                    Side(info.Height, i - 1));
                    if (!DecodeLevel(info.Format, pAbove, Side(info.Width, i - 1), Side(info.Height, i - 1),
                                     current))
                        return D3DXERR_INVALIDDATA;
                }
                current = BoxDown(current, w, h);
            }
            bHaveCurrent = true;
            if (!EncodeLevel(format, current, encoded)) return D3DERR_INVALIDCALL;
            if (const HRESULT hr = WriteRows(lock, unlock, i, format, w, h, encoded.data()); FAILED(hr)) return hr;
        }
        if (bInFile) pFileLevel += LevelBytes(info.Format, Side(info.Width, i), Side(info.Height, i));
    }
    return D3D_OK;
}

bool IsDefault(uint32_t u) { return u == 0 || u == D3DX_DEFAULT; }

} // namespace

HRESULT D3DXGetImageInfoFromFileInMemory(const void* pData, uint32_t uSize, D3DXIMAGE_INFO* pInfo)
{
    if (!pData || !pInfo) return D3DERR_INVALIDCALL;
    D3DXIMAGE_INFO info;
    if (!ReadImageInfo(static_cast<const uint8_t*>(pData), uSize, info)) return D3DXERR_INVALIDDATA;
    *pInfo = info;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, const void* pData, uint32_t uSize,
                                            uint32_t uWidth, uint32_t uHeight, uint32_t uLevels, uint32_t uUsage,
                                            D3DFORMAT format, D3DPOOL pool, uint32_t uFilter, uint32_t /*uMipFilter*/,
                                            D3DCOLOR colourKey, D3DXIMAGE_INFO* pSourceInfo, void* pPalette,
                                            IDirect3DTexture9** ppTexture)
{
    if (!ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    if (!pDevice || !pData || colourKey != 0 || pPalette) return D3DERR_INVALIDCALL;
    ImageFile image;
    if (!ReadImageFile(static_cast<const uint8_t*>(pData), uSize, image)) return D3DXERR_INVALIDDATA;
    const D3DXIMAGE_INFO& info = image.info;
    const uint32_t w = IsDefault(uWidth) ? info.Width : uWidth;
    const uint32_t h = IsDefault(uHeight) ? info.Height : uHeight;
    const uint32_t uFull = FullChain(w, h);
    const uint32_t n = uLevels == D3DX_FROM_FILE ? std::min(info.MipLevels, uFull)
                                                 : IsDefault(uLevels) ? uFull : std::min(uLevels, uFull);
    const D3DFORMAT target = format == D3DFMT_UNKNOWN ? info.Format : format;
    IDirect3DTexture9* pTexture = nullptr;
    if (const HRESULT hr = pDevice->CreateTexture(w, h, n, uUsage, target, pool, &pTexture, nullptr); FAILED(hr)) return hr;
    const HRESULT hr = FillLevels(
        image, image.IsDDS() ? image.faceBytes[0] : nullptr, target, w, h, pTexture->GetLevelCount(),
        (uFilter & 0xFF) != D3DX_FILTER_POINT,
        [&](uint32_t uLevel, D3DLOCKED_RECT& locked) { return pTexture->LockRect(uLevel, &locked, nullptr, 0); },
        [&](uint32_t uLevel) { pTexture->UnlockRect(uLevel); });
    if (FAILED(hr)) {
        pTexture->Release();
        return hr;
    }
    if (pSourceInfo) *pSourceInfo = info;
    *ppTexture = pTexture;
    return D3D_OK;
}

HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice9* pDevice, const void* pData, uint32_t uSize,
                                              IDirect3DCubeTexture9** ppCubeTexture)
{
    if (!ppCubeTexture) return D3DERR_INVALIDCALL;
    *ppCubeTexture = nullptr;
    if (!pDevice || !pData) return D3DERR_INVALIDCALL;
    ImageFile image;
    if (!ReadImageFile(static_cast<const uint8_t*>(pData), uSize, image)) return D3DXERR_INVALIDDATA;
    if (image.faces != 6) return D3DXERR_INVALIDDATA;
    const D3DXIMAGE_INFO& info = image.info;
    IDirect3DCubeTexture9* pCube = nullptr;
    if (const HRESULT hr = pDevice->CreateCubeTexture(info.Width, FullChain(info.Width, info.Height), 0,
                                                      info.Format, D3DPOOL_MANAGED, &pCube, nullptr);
        FAILED(hr))
        return hr;
    for (uint32_t f = 0; f < 6; ++f) {
        const auto face = static_cast<D3DCUBEMAP_FACES>(f);
        const HRESULT hr = FillLevels(
            image, image.faceBytes[f], info.Format, info.Width, info.Height, pCube->GetLevelCount(), true,
            [&](uint32_t uLevel, D3DLOCKED_RECT& locked) { return pCube->LockRect(face, uLevel, &locked, nullptr, 0); },
            [&](uint32_t uLevel) { pCube->UnlockRect(face, uLevel); });
        if (FAILED(hr)) {
            pCube->Release();
            return hr;
        }
    }
    *ppCubeTexture = pCube;
    return D3D_OK;
}
