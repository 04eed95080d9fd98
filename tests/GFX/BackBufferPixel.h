#pragma once
// Reading back what a test drew: one pixel of the back buffer, and colours
// that agree channel by channel within two steps.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/D3D9/D3D9Device.h"

inline uint32_t BackBufferPixel(Platform::D3D9::CDevice9& device, uint32_t x, uint32_t y)
{
    IDirect3DSurface9* pBack = nullptr;
    device.GetBackBuffer(0, 0, 0, &pBack);
    D3DSURFACE_DESC desc;
    pBack->GetDesc(&desc);
    const std::vector<uint8_t>& bytes = device.ReadSurface(pBack);
    pBack->Release();
    uint32_t u = 0;
    std::memcpy(&u, bytes.data() + (size_t(y) * desc.Width + x) * 4, 4);
    return u;
}

inline bool NearColour(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
    return true;
}
