#pragma once
// The per-map patch data: two 4-byte vertex streams of every patch (the
// visible height with the normal, the water height with the mean depth
// around the vertex) and the water and layer triangle lists in their shared
// index buffers. Patch p = py x patches X + px holds the 289 vertices from
// p x 289; vertex (c, r) of a patch is r x 17 + c in every list.
#include <cstdint>

#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Terrain/trIndexRange.h"
#include "GFX/Terrain/trSharedIndexList.h"

namespace TOK {
class Terrain;
}

namespace GFX {

inline constexpr uint32_t kPatchStreamBytes = 4;

struct PatchBuffers {
    int32_t nPatchesX = 0, nPatchesY = 0;
    VertexBuffer unique;
    VertexBuffer water;
    SharedIndexList waterIndices;
    SharedIndexList layerIndices;
};

PatchBuffers& GetPatchBuffers();

// Makes both streams for the patch counts and empties both index lists.
void CreatePatchVertexBuffers(int32_t nPatchesX, int32_t nPatchesY);
void ReleasePatchVertexBuffers();

// One patch's 289 vertices of a stream; a patch off the map is ignored.
void FillUniqueVertices(int32_t px, int32_t py, const TOK::Terrain& terrain);
void FillWaterVertices(int32_t px, int32_t py, const TOK::Terrain& terrain);

// The triangles of the patch with a wet corner into its water range.
void BuildWaterIndices(int32_t px, int32_t py, const TOK::Terrain& terrain, IndexRange& range);
void FreeWaterIndices(IndexRange& range);

// One layer list; reuse tries the range freed last and at least doubles a
// growth. Without a range the record draws the whole patch.
void StoreLayerIndices(IndexRange& range, const uint16_t* pIndices, uint32_t uCount, bool bReuse);
void FreeLayerIndices(IndexRange& range);
// Brings the GPU layer buffer to the list's capacity; the passes call it first.
void SyncLayerIndexBuffer();

} // namespace GFX
