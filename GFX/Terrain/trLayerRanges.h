#pragma once
// The renderer's record of where each terrain layer is drawn on each patch:
// a range of the shared layer index buffer, or a state (nothing, the whole
// patch, almost full). Record (px, py, layer) is at
// (py x patches X + px) x layers + layer.
#include <cstdint>
#include <vector>

#include "GFX/Terrain/trIndexRange.h"

namespace GFX {

struct TerrainLayerRanges {
    TerrainLayerRanges() = default;
    TerrainLayerRanges(int32_t nPatchesX, int32_t nPatchesY, int32_t nLayers)
        : nPatchesX(nPatchesX), nPatchesY(nPatchesY), nLayers(nLayers),
          ranges(size_t(nPatchesX) * size_t(nPatchesY) * size_t(nLayers), IndexRange{0, 0, -1})
    {
    }

    IndexRange& At(int32_t px, int32_t py, int32_t iLayer)
    {
        return ranges[(size_t(py) * size_t(nPatchesX) + size_t(px)) * size_t(nLayers) + size_t(iLayer)];
    }
    // The renderer's slot of the record goes back to -1, the value it always holds.
    void ResetLayerSlot(int32_t px, int32_t py, int32_t iLayer) { At(px, py, iLayer).iSlot = -1; }

    int32_t nPatchesX = 0, nPatchesY = 0, nLayers = 0;
    std::vector<IndexRange> ranges;
};

} // namespace GFX
