#pragma once
// One water level per terrain patch, in centimetres (0 dry): the value most
// of the patch's wet vertices share. The terrain votes them; height fog and
// the reflection view read them.
#include <cstdint>
#include <vector>

namespace GFX {

struct PatchWaterLevels {
    int32_t nPatchesX = 0, nPatchesY = 0;
    // Row-major, patches X a row.
    std::vector<uint16_t> levels;
};

} // namespace GFX
