#pragma once
// The circle edit on one vertex grid: heights, visible heights or water.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"

namespace TOK {

class Terrain;

// Vertices within the inner radius take the value (clamped to 0..65535);
// between the radii they blend linearly from it to their old height. The
// last vertex column and row are never edited.
void EditHeightCircle(int32_t iOuterRadius, Terrain& terrain, std::vector<uint16_t>& grid, int32_t iStride,
                      const BAS::Point& centre, int32_t iInnerRadius, int32_t iValue);

} // namespace TOK
