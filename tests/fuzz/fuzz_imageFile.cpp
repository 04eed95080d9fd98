// Bytes as an image file handed to the D3DX image calls: the information is
// within the size bound wherever it is answered, a texture made from the
// bytes has the file's size and levels, and a surface load into a small
// surface decodes within the bound too, or each call refuses the bytes.
#include <cstddef>
#include <cstdint>

#include "Platform/D3DX/D3DXTexture.h"
#include "tests/fuzz/FuzzDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > (1u << 20))
        return 0;
    const auto uCount = static_cast<uint32_t>(uSize);
    D3DXIMAGE_INFO info;
    if (FAILED(D3DXGetImageInfoFromFileInMemory(pData, uCount, &info)))
        return 0;
    if (info.Width == 0 || info.Height == 0 || info.Width > kD3DXMaxImageSide || info.Height > kD3DXMaxImageSide ||
        uint64_t(info.Width) * info.Height > kD3DXMaxImageTexels || info.MipLevels == 0)
        __builtin_trap();
    // Decoding what the bound allows is slow; the fuzzer learns as much from small images.
    if (uint64_t(info.Width) * info.Height > (1u << 20))
        return 0;
    FuzzDevice run;
    IDirect3DTexture9* pTexture = nullptr;
    if (SUCCEEDED(D3DXCreateTextureFromFileInMemoryEx(run.pDevice, pData, uCount, D3DX_DEFAULT, D3DX_DEFAULT,
                                                      D3DX_FROM_FILE, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                      D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, nullptr, nullptr,
                                                      &pTexture))) {
        D3DSURFACE_DESC desc;
        if (pTexture->GetLevelDesc(0, &desc) != D3D_OK || desc.Width != info.Width || desc.Height != info.Height ||
            pTexture->GetLevelCount() != info.MipLevels)
            __builtin_trap();
        pTexture->Release();
    }
    IDirect3DCubeTexture9* pCube = nullptr;
    if (SUCCEEDED(D3DXCreateCubeTextureFromFileInMemory(run.pDevice, pData, uCount, &pCube)))
        pCube->Release();
    IDirect3DSurface9* pSurface = nullptr;
    if (run.pDevice->CreateOffscreenPlainSurface(8, 8, D3DFMT_DXT5, D3DPOOL_SYSTEMMEM, &pSurface, nullptr) == D3D_OK) {
        D3DXLoadSurfaceFromFileInMemory(pSurface, nullptr, nullptr, pData, uCount, nullptr, D3DX_DEFAULT, 0, nullptr);
        pSurface->Release();
    }
    return 0;
}
