#pragma once
// One water level per patch, in centimetres (0 dry): the value most of the
// patch's wet vertices share. Height fog and the reflection view use it.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"

namespace TOK {
class Terrain;
}

namespace GFX {

struct PatchWaterLevels {
    int32_t nPatchesX = 0, nPatchesY = 0;
    // Row-major, patches X a row.
    std::vector<uint16_t> levels;
};

// Sizes the levels for the terrain's patches and votes every one.
void InitPatchWaterLevels(PatchWaterLevels& water, const TOK::Terrain& terrain);
// Votes again the patches whose square meets the world box.
void UpdatePatchWaterLevels(PatchWaterLevels& water, const TOK::Terrain& terrain, const BAS::Box& box);
// Metres: the patch's level at k = 0, else the mean over the 2^k x 2^k
// patches from (x, y), dry ones counting as 0.
float GetBlockWaterLevel(const PatchWaterLevels& water, int32_t k, int32_t x, int32_t y);

} // namespace GFX
