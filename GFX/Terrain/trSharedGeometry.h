#pragma once
// The geometry every patch of every map draws with: positions and texture
// coordinates of a 17 x 17 vertex patch, a strip over it, and the three
// vertex declarations. One copy serves all renderers: the first user makes
// it, the last one frees it.
#include <cstdint>

#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reVertexBuffer.h"

namespace TOK {
class Terrain;
}

namespace GFX {

inline constexpr int32_t kPatchTiles = 16;
inline constexpr int32_t kPatchSide = 17;
inline constexpr uint32_t kPatchVertices = 289;
inline constexpr uint32_t kGridVertexBytes = 24;
inline constexpr uint32_t kFlatVertexBytes = 8;
inline constexpr uint32_t kStripIndices = 574;
// Grid, flat and strip buffers together.
inline constexpr uint32_t kSharedGeometryBytes = 10396;

struct TerrainSharedData {
    int32_t nUsers = 0;
    VertexBuffer grid;
    VertexBuffer flat;
    IndexBuffer strip;
    IDirect3DVertexDeclaration9* pGridDecl = nullptr;
    IDirect3DVertexDeclaration9* pFlatDecl = nullptr;
    IDirect3DVertexDeclaration9* pLODDecl = nullptr;
};

TerrainSharedData& GetTerrainSharedData();

// Texture coordinates over the map follow the terrain's tile counts when
// the first user comes.
void CreateTerrainSharedData(const TOK::Terrain& terrain, IDirect3DDevice9* pDevice);
void ReleaseTerrainSharedData();

} // namespace GFX
