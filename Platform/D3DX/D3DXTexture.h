#pragma once
// The D3DX image calls: what an image file holds, textures made from a
// file's bytes in memory, surfaces loaded from files, memory or other
// surfaces, and textures and surfaces saved as image files. DDS files (2-D and cube, with mips, DXT1 to DXT5,
// A4R4G4B4, R5G6B5, R8G8B8, A8R8G8B8) are read by our own reader; TGA, PNG,
// JPEG and BMP decode through stb_image as A8R8G8B8 where they carry alpha,
// else X8R8G8B8. Levels the file does not hold are box-filtered from the one
// above, a different size is resized linearly, and DXT targets are filled
// by the block encoder.
#include <cstdint>

#include "Platform/D3D9/D3D9.h"

class ID3DXBuffer;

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

// Surface loads: the source (the whole image, or its rectangle) goes into the
// destination's rectangle (null: all of it), encoded into the surface's
// format, DXT by the block encoder (a DXT rectangle lies on block edges).
// D3DX_FILTER_NONE copies texels without scaling, leaving transparent black
// where the source does not reach; any other filter scales the source to
// the rectangle, point or linear. Texels of a non-zero colour key
// (0xAARRGGBB) become transparent black. Palettes are not supported and
// must be null.
HRESULT D3DXLoadSurfaceFromFileInMemory(IDirect3DSurface9* pDestSurface, const void* pDestPalette,
                                        const RECT* pDestRect, const void* pSrcData, uint32_t uSrcSize,
                                        const RECT* pSrcRect, uint32_t uFilter, D3DCOLOR colourKey,
                                        D3DXIMAGE_INFO* pSrcInfo);
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* pDestSurface, const void* pDestPalette, const RECT* pDestRect,
                                   IDirect3DSurface9* pSrcSurface, const void* pSrcPalette, const RECT* pSrcRect,
                                   uint32_t uFilter, D3DCOLOR colourKey);
// Rows of uSrcPitch bytes in the format; the source rectangle is required.
HRESULT D3DXLoadSurfaceFromMemory(IDirect3DSurface9* pDestSurface, const void* pDestPalette, const RECT* pDestRect,
                                  const void* pSrcMemory, D3DFORMAT srcFormat, uint32_t uSrcPitch,
                                  const void* pSrcPalette, const RECT* pSrcRect, uint32_t uFilter,
                                  D3DCOLOR colourKey);

// Saves: DDS keeps the texture's format and every level (a surface, its one
// level) as they are; BMP, JPEG (quality 90), TGA and PNG hold the top level,
// with alpha where the format has it (not JPEG). Cube textures are not saved.
HRESULT D3DXSaveTextureToFileInMemory(ID3DXBuffer** ppDestBuf, D3DXIMAGE_FILEFORMAT fileFormat,
                                      IDirect3DBaseTexture9* pSrcTexture, const void* pSrcPalette);
HRESULT D3DXSaveSurfaceToFileInMemory(ID3DXBuffer** ppDestBuf, D3DXIMAGE_FILEFORMAT fileFormat,
                                      IDirect3DSurface9* pSrcSurface, const void* pSrcPalette, const RECT* pSrcRect);
// Into the operating system's file of that name, not the engine's file system.
HRESULT D3DXSaveTextureToFileA(const char* szDestFile, D3DXIMAGE_FILEFORMAT fileFormat,
                               IDirect3DBaseTexture9* pSrcTexture, const void* pSrcPalette);
HRESULT D3DXSaveSurfaceToFileA(const char* szDestFile, D3DXIMAGE_FILEFORMAT fileFormat,
                               IDirect3DSurface9* pSrcSurface, const void* pSrcPalette, const RECT* pSrcRect);
