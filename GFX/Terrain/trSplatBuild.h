#pragma once
// A patch's part of the splat maps, built from the working tile types: per
// layer a weight per tile (255 where the tile is of the layer, 128 for an
// empty tile between two or more full ones), the triangles of the quads the
// layer touches, and the patch's texels of the layer's splat map, encoded
// straight to DXT1 blocks.
#include <cstdint>

#include "TOK/Script/luaVar.h"

namespace TOK {
class Terrain;
}

namespace GFX {

struct TerrainLayerRanges;

// Percentage of a patch's quads above which a layer counts as almost full.
extern TOK::LuaInt g_varSplatFullCoef;
// An almost full layer draws over the whole patch, without its list.
extern TOK::LuaInt g_varSplatOptimize;

// Rebuilds the patch's layer records and, with bWriteTextures, its texels;
// bReuse goes to StoreLayerIndices.
void BuildPatchSplat(const TOK::Terrain& terrain, TerrainLayerRanges& ranges, int32_t px, int32_t py,
                     bool bWriteTextures, bool bReuse);

// The DXT1 block of 16 weights in row-major order: both colours carry the
// extremes in green, the codes place every weight between them.
uint64_t EncodeSplatBlock(const uint16_t (&weights)[16]);

} // namespace GFX
