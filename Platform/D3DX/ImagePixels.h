#pragma once
// Levels as R, G, B, A bytes, the one form every conversion passes through:
// from and into a texture format's bytes, resized linearly or by nearest
// texel, and halved by a box filter for the next mip level.
#include <cstdint>
#include <vector>

#include "Platform/D3D9/D3D9Types.h"

namespace Platform::D3DX {

struct RgbaLevel {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> texels;
};

// Tightly packed rows (blocks for DXT) of the format; false for a format we do not read.
bool DecodeLevel(D3DFORMAT format, const uint8_t* pBytes, uint32_t uWidth, uint32_t uHeight, RgbaLevel& level);
// Into tightly packed rows of the format; false for a format we do not write.
bool EncodeLevel(D3DFORMAT format, const RgbaLevel& level, std::vector<uint8_t>& bytes);

RgbaLevel Resize(const RgbaLevel& source, uint32_t uWidth, uint32_t uHeight, bool bLinear);
// The next level down: each texel the mean of the two by two above it.
RgbaLevel BoxDown(const RgbaLevel& source, uint32_t uWidth, uint32_t uHeight);

} // namespace Platform::D3DX
