#include "Platform/D3DX/SurfacePixels.h"

#include <cstring>

#include "Platform/D3DX/D3DXTexture.h"

namespace Platform::D3DX {

namespace {

uint32_t Width(const RECT& rect) { return uint32_t(rect.right - rect.left); }
uint32_t Height(const RECT& rect) { return uint32_t(rect.bottom - rect.top); }

D3DFORMAT FormatOf(IDirect3DSurface9* pSurface)
{
    D3DSURFACE_DESC desc;
    return SUCCEEDED(pSurface->GetDesc(&desc)) ? desc.Format : D3DFMT_UNKNOWN;
}

} // namespace

bool SurfaceRect(const D3DSURFACE_DESC& desc, const RECT* pRect, RECT& rect)
{
    rect = pRect ? *pRect : RECT{0, 0, int32_t(desc.Width), int32_t(desc.Height)};
    if (rect.left < 0 || rect.top < 0 || rect.left >= rect.right || rect.top >= rect.bottom ||
        uint32_t(rect.right) > desc.Width || uint32_t(rect.bottom) > desc.Height)
        return false;
    // Blocks are whole: a DXT rectangle starts on a block edge and ends on one or at the surface's edge.
    if (BytesPerBlock(desc.Format) &&
        (rect.left % 4 || rect.top % 4 || (rect.right % 4 && uint32_t(rect.right) != desc.Width) ||
         (rect.bottom % 4 && uint32_t(rect.bottom) != desc.Height)))
        return false;
    return true;
}

HRESULT ReadSurfaceBytes(IDirect3DSurface9* pSurface, const RECT& rect, std::vector<uint8_t>& bytes)
{
    const D3DFORMAT format = FormatOf(pSurface);
    const uint32_t uPitch = RowPitch(format, Width(rect)), uRows = RowCount(format, Height(rect));
    if (uPitch == 0) return D3DERR_INVALIDCALL;
    D3DLOCKED_RECT locked;
    if (const HRESULT hr = pSurface->LockRect(&locked, &rect, D3DLOCK_READONLY); FAILED(hr)) return hr;
    bytes.resize(uint64_t(uPitch) * uRows);
    for (uint32_t r = 0; r < uRows; ++r)
        std::memcpy(bytes.data() + uint64_t(r) * uPitch, static_cast<const uint8_t*>(locked.pBits) + uint64_t(r) * uint32_t(locked.Pitch), uPitch);
    pSurface->UnlockRect();
    return D3D_OK;
}

HRESULT ReadSurfaceTexels(IDirect3DSurface9* pSurface, const RECT& rect, RgbaLevel& level)
{
    std::vector<uint8_t> bytes;
    if (const HRESULT hr = ReadSurfaceBytes(pSurface, rect, bytes); FAILED(hr)) return hr;
    return DecodeLevel(FormatOf(pSurface), bytes.data(), Width(rect), Height(rect), level) ? D3D_OK
                                                                                           : D3DERR_INVALIDCALL;
}

HRESULT WriteSurfaceTexels(IDirect3DSurface9* pSurface, const RECT& rect, const RgbaLevel& level)
{
    const D3DFORMAT format = FormatOf(pSurface);
    std::vector<uint8_t> bytes;
    if (!EncodeLevel(format, level, bytes)) return D3DERR_INVALIDCALL;
    D3DLOCKED_RECT locked;
    if (const HRESULT hr = pSurface->LockRect(&locked, &rect, 0); FAILED(hr)) return hr;
    const uint32_t uPitch = RowPitch(format, Width(rect));
    for (uint32_t r = 0, n = RowCount(format, Height(rect)); r < n; ++r)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + uint64_t(r) * uint32_t(locked.Pitch), bytes.data() + uint64_t(r) * uPitch, uPitch);
    pSurface->UnlockRect();
    return D3D_OK;
}

} // namespace Platform::D3DX
