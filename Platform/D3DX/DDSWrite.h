#pragma once
// DDS files written from R, G, B, A levels: the 128-byte header (sizes, the
// mip count, a FourCC for DXT, bit count and masks otherwise) and then each
// level in the format, DXT blocks by the shared block encoder. What our
// reader reads back is what was written.
#include <cstdint>
#include <vector>

#include "Platform/D3DX/ImagePixels.h"

namespace Platform::D3DX {

// The top level and uLevels - 1 levels below it, each box-filtered from the
// one above; 0 levels gives the full chain.
std::vector<RgbaLevel> MipChain(RgbaLevel top, uint32_t uLevels);

// A 2-D file of the levels (level 0 first, each half the one above);
// false, with the file left empty, for a format we do not write or levels
// that do not halve.
bool WriteDDS(D3DFORMAT format, const std::vector<RgbaLevel>& levels, std::vector<uint8_t>& file);
// The same from levels already in the format, tightly packed (DXT: rows of
// blocks), level 0 of uWidth x uHeight; false, with the file left empty, for
// a format we do not write or a level of the wrong size.
bool WriteDDSLevels(D3DFORMAT format, uint32_t uWidth, uint32_t uHeight, const std::vector<std::vector<uint8_t>>& levels,
                    std::vector<uint8_t>& file);

} // namespace Platform::D3DX
