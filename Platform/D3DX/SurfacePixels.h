#pragma once
// A surface's texels read out and written in, through a lock of a rectangle:
// as the format's tightly packed bytes (DXT: rows of blocks) or as R, G, B, A
// texels.
#include <cstdint>
#include <vector>

#include "Platform/D3D9/D3D9.h"
#include "Platform/D3DX/ImagePixels.h"

namespace Platform::D3DX {

// The rectangle (null: the whole surface), checked against its size.
bool SurfaceRect(const D3DSURFACE_DESC& desc, const RECT* pRect, RECT& rect);

HRESULT ReadSurfaceBytes(IDirect3DSurface9* pSurface, const RECT& rect, std::vector<uint8_t>& bytes);
HRESULT ReadSurfaceTexels(IDirect3DSurface9* pSurface, const RECT& rect, RgbaLevel& level);
// The level is the rectangle's size.
HRESULT WriteSurfaceTexels(IDirect3DSurface9* pSurface, const RECT& rect, const RgbaLevel& level);

} // namespace Platform::D3DX
