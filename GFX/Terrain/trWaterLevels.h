#pragma once
// Each patch's water level voted from the terrain's water heights, for the
// whole map and again where the water changed, and the mean level of a
// coarse block of patches.
#include <cstdint>

#include "BAS/Core/crPoint.h"
#include "GFX/Scene/gfxPatchWaterLevels.h"

namespace TOK {
class Terrain;
}

namespace GFX {

// Sizes the levels for the terrain's patches and votes every one.
void InitPatchWaterLevels(PatchWaterLevels& water, const TOK::Terrain& terrain);
// Votes again the patches whose square meets the world box.
void UpdatePatchWaterLevels(PatchWaterLevels& water, const TOK::Terrain& terrain, const BAS::Box& box);
// Metres: the patch's level at k = 0, else the mean over the 2^k x 2^k
// patches from (x, y), dry ones counting as 0.
float GetBlockWaterLevel(const PatchWaterLevels& water, int32_t k, int32_t x, int32_t y);

} // namespace GFX
