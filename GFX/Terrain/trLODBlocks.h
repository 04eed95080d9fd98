#pragma once
// Coarse blocks of 2, 4, 8 or 16 patches a side, each drawn from a buffer
// pair of its own: 19 x 19 vertices that sample every n-th map vertex, with
// an outer ring lowered by gfx.LODSkirts metres to hide cracks against finer
// neighbours. Blocks of 16 come first, then 8, 4 and 2, each size row-major.
#include <cstdint>

#include "TOK/Script/luaVar.h"

namespace TOK {
class Terrain;
}

namespace GFX {

class VertexBuffer;

inline constexpr int32_t kLODSide = 19;
inline constexpr uint32_t kLODVertices = 361;
inline constexpr uint32_t kLODVertexBytes = 16;
inline constexpr uint32_t kLODIndices = 1944;
inline constexpr uint32_t kLODBlockBytes = kLODVertices * kLODVertexBytes + kLODIndices * 2;

extern TOK::LuaInt g_varLODSkirts;

// The skirt's drop in centimetres from gfx.LODSkirts, held to what 32 bits carry.
int32_t LODSkirtOffset();
// Vertex (i, j) of the block of size n whose top-left patch is (px, py), i
// and j from -1 to 17: the map vertex it samples and its position words.
struct LODVertexPlace {
    int32_t x = 0, y = 0;
    float xyz[3] = {};
};
LODVertexPlace PlaceLODVertex(int32_t px, int32_t py, int32_t n, int32_t i, int32_t j, int32_t iSkirt,
                              const TOK::Terrain& terrain);

// The number of blocks of a map, with M the larger patch count.
int32_t LODBlockCount(int32_t nPatchesX, int32_t nPatchesY);
// The index of the block of size n whose top-left patch is (px, py).
int32_t LODBlockIndex(int32_t nPatchesX, int32_t nPatchesY, int32_t px, int32_t py, int32_t n);

// Makes count blocks' buffers; the bytes they take.
uint32_t CreateLODBuffers(int32_t nCount);
void ReleaseLODBuffers();
void FillLODBlock(int32_t iBlock, int32_t px, int32_t py, int32_t n, const TOK::Terrain& terrain);
bool IsLODBlockValid(int32_t iBlock);
int32_t GetLODBlockCount();
// Binds the block's vertices as stream 0 and its indices.
void ActivateLODBlock(int32_t iBlock);
// The block's vertices, for the vertex caches; null for no such block.
VertexBuffer* GetLODBlockVertices(int32_t iBlock);

} // namespace GFX
