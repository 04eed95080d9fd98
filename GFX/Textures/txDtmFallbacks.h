#pragma once
// The fallback atlas list as the dynamic texture manager reads it: the small
// copy a managed texture is drawn from while no slot serves it.
#include <array>
#include <cstdint>

#include "Platform/D3D9/D3D9.h"

namespace GFX {

// None answers no texture and the whole rectangle.
class IDtmFallbacks {
public:
    virtual ~IDtmFallbacks() = default;
    virtual IDirect3DBaseTexture9* GetAtlasTexture(int32_t iId) = 0;
    // Offset u, offset v, scale u, scale v.
    virtual const std::array<float, 4>& GetRemap(int32_t iId) const = 0;
};

} // namespace GFX
