#pragma once
// The D3DX image calls: what an image file holds, and textures made from a
// file's bytes in memory. DDS files (2-D and cube, with mips, DXT1 to DXT5,
// A4R4G4B4, R5G6B5, R8G8B8, A8R8G8B8) are read by our own reader; TGA, PNG,
// JPEG and BMP decode through stb_image as A8R8G8B8 where they carry alpha,
// else X8R8G8B8. Levels the file does not hold are box-filtered from the one
// above, a different size is resized linearly, and DXT targets are filled
// by the block encoder.
#include <cstdint>

#include "Platform/D3D9/D3D9.h"

inline constexpr uint32_t D3DX_DEFAULT = 0xFFFFFFFFu;
inline constexpr uint32_t D3DX_FROM_FILE = 0xFFFFFFFDu;

inline constexpr uint32_t D3DX_FILTER_NONE = 1;
inline constexpr uint32_t D3DX_FILTER_POINT = 2;
inline constexpr uint32_t D3DX_FILTER_LINEAR = 3;
inline constexpr uint32_t D3DX_FILTER_TRIANGLE = 4;
inline constexpr uint32_t D3DX_FILTER_BOX = 5;

enum D3DXIMAGE_FILEFORMAT : uint32_t {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
};

struct D3DXIMAGE_INFO {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t Depth = 1;
    uint32_t MipLevels = 1;
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE ResourceType = D3DRTYPE_TEXTURE;
    D3DXIMAGE_FILEFORMAT ImageFileFormat = D3DXIFF_DDS;
};

// Images larger than this are refused before they are decoded.
inline constexpr uint32_t kD3DXMaxImageSide = 16384;
inline constexpr uint64_t kD3DXMaxImageTexels = uint64_t(1) << 26;

// D3DXERR_INVALIDDATA for bytes that are no image we read.
inline constexpr HRESULT D3DXERR_INVALIDDATA = MakeD3DResult(2905);

HRESULT D3DXGetImageInfoFromFileInMemory(const void* pData, uint32_t uSize, D3DXIMAGE_INFO* pInfo);

// Width, height and levels D3DX_DEFAULT (or 0) take the file's size and a
// full chain, D3DX_FROM_FILE the file's own levels; D3DFMT_UNKNOWN takes the
// file's format. The filters pick point or linear sampling; colour keys and
// palettes are not supported and must be 0 and null.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, const void* pData, uint32_t uSize,
                                            uint32_t uWidth, uint32_t uHeight, uint32_t uLevels, uint32_t uUsage,
                                            D3DFORMAT format, D3DPOOL pool, uint32_t uFilter, uint32_t uMipFilter,
                                            D3DCOLOR colourKey, D3DXIMAGE_INFO* pSourceInfo, void* pPalette,
                                            IDirect3DTexture9** ppTexture);

// A cube DDS file with all six faces, at its own size and format with a full
// chain, in the managed pool.
HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice9* pDevice, const void* pData, uint32_t uSize,
                                              IDirect3DCubeTexture9** ppCubeTexture);
