#pragma once
// The D3DX image writer: a lockable surface encoded as an image file in
// memory. JPEG, PNG and BMP go through stb_image_write; the surface's format
// must be one the pixel conversions read.
#include "Platform/D3DX/D3DXEffect.h"
#include "Platform/D3DX/D3DXTexture.h"

// A null rectangle saves the whole surface; palettes are not supported and
// must be null. Other file formats answer D3DERR_INVALIDCALL.
HRESULT D3DXSaveSurfaceToFileInMemory(ID3DXBuffer** ppDest, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* pSurface,
                                      const void* pPalette, const RECT* pRect);
