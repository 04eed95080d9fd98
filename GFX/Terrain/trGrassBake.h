#pragma once
// Baking a grass cell: its packed tufts, thinned by the grass density, are
// turned into quantised vertices in the renderer's slots, grouped by
// material so that one render object draws all tufts of a material in a
// slot. A cell is baked at its first visit while no slot holds it; later
// visits only show or hide its objects.
#include <cstdint>

#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/World/geGrassPack.h"

namespace GFX {

class GrassRenderObj;
class GrassRenderer;
class Material;
struct GrassClassEntry;
struct GrassSlot;

// T = density x 4095 / 100: a tuft is kept while its hash is below T, so
// the same tufts survive every bake.
uint32_t GrassDensityThreshold(int32_t iDensity);
uint32_t GrassInstanceHash(uint32_t uPacked);

// The cube of side E world units anchored at the minimum corner (metres),
// scaled into +-59.95 on every axis, and its inverse.
struct GrassCellCube {
    D3DXMATRIX toCube;
    D3DXMATRIX fromCube;
};
GrassCellCube MakeGrassCellCube(const int32_t (&min)[3], int32_t iExtent);

// What the bake keeps of each mesh it has seen, by the mesh's address;
// emptied by every renderer's construction.
void ClearGrassMeshCache();

// Adds one tuft's vertices and indices to the slot: false when they do not
// fit, true when added or when the class has no mesh. The cell corner is in
// world units; sunDirWorld serves terrain-shaded materials.
bool AddGrassInstance(const GrassClassEntry& entry, GrassSlot& slot, const TOK::GrassRecord& record,
                      const Material& material, const D3DXMATRIX& toCube, const TOK::Terrain& terrain,
                      int32_t iCellX, int32_t iCellY, const D3DXVECTOR3& sunDirWorld);

// Shows, hides or bakes the cell at the distance (metres) of the view.
void GenerateGrassCell(GrassRenderer& renderer, int32_t x, int32_t y, float fDistance, float fDistanceSq);

} // namespace GFX
