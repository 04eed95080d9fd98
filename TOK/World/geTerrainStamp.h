#pragma once
// Stamping one surface triangle into the terrain, and which grid each
// surface kind writes. Stamped grids are the base grids with the surfaces
// drawn over them, so restoring copies the base back.
#include <cstdint>

#include "TOK/Script/luaVar.h"
#include "TOK/World/geTerrain.h"

namespace TOK {

// A tile takes a stamped type only where no neighbour vertex differs by more
// than this percent of the 200-unit step.
extern LuaInt g_varApplyTypeMaxSlope;

void StampPlaneTriangle(Terrain& terrain, const StampTriangle& triangle, bool bRestore);
void StampTileTriangle(const StampTriangle& triangle, Terrain& terrain, uint8_t uType, bool bRestore);
void StampPassTriangle(const StampTriangle& triangle, Terrain& terrain, uint8_t uKeepMask, uint8_t uValue);

enum class StampTarget { kShownTypes, kPassability, kVisibleHeights };

// What a surface kind stamps: asTerrain the shown types, walk surfaces the
// visible heights, bridges, gates and pass blockers the passability nibble.
struct SurfaceStamp {
    uint32_t uKindBit;
    StampTarget target;
    uint8_t uKeepMask;
    uint8_t uValue;
};

inline constexpr SurfaceStamp kSurfaceStamps[] = {
    {0x1, StampTarget::kShownTypes, 0, 0},
    {0x2, StampTarget::kPassability, 7, 2},
    {0x4, StampTarget::kPassability, 7, 6},
    {0x20, StampTarget::kVisibleHeights, 0, 0},
    {0x40, StampTarget::kPassability, 7, 1},
    {0x200, StampTarget::kPassability, 15, 8},
};

// The stamp of one kind bit; null for kinds that stamp nothing.
const SurfaceStamp* FindSurfaceStamp(uint32_t uKindBit);

// Stamps (or restores) the triangles of one surface kind; pTypes gives the
// type of each triangle for asTerrain. Passability has no base grid to copy
// back: it is derived again over the area, so restoring it does nothing here.
void StampSurfaceTriangles(uint32_t uKindBit, int32_t nCount, const StampTriangle* pTriangles,
                           const uint8_t* pTypes, Terrain& terrain, bool bRestore);

} // namespace TOK
