#pragma once
// A material's share of the standard effect parameters: each of its maps
// that the effect declares, through the texture registry, with its remap,
// the material's coordinate transform inside the texture's place.
#include <array>

#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

class Material;

// The material's texture-coordinate transform applied inside the texture's
// place in its atlas or slot (offset u, offset v, scale u, scale v).
D3DXVECTOR4 CombineRemap(const Material& material, const std::array<float, 4>& textureRemap);

} // namespace GFX
