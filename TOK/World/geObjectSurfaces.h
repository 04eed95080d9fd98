#pragma once
// The working set of one stamping or clearing of object surfaces: per kind
// the accepted world triangles and their values, and the area they cover.
#include <array>
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "TOK/Script/luaVar.h"
#include "TOK/World/geSurfaceKind.h"
#include "TOK/World/geTerrain.h"

namespace TOK {

// Non-zero: world surfaces are read from and kept in the surface cache.
extern LuaInt g_varObjSurfaceCache;
// The height band of pass blockers around the ground: a negative upper
// offset switches the test off.
extern LuaInt g_varIgnoreHeightHackMax;
extern LuaInt g_varIgnoreHeightHackMin;

// A pass blocker counts only where it reaches into the band around the
// ground under its centroid: its lowest corner below h + max, its highest
// above h - min. Unset heights stand as 0x7FFFFFFF.
bool InBlockpassHeightBand(const StampTriangle& triangle, const Terrain& terrain);
// The band test alone, whatever the upper offset: obstacles always use it.
bool ReachesBlockpassHeightBand(const StampTriangle& triangle, const Terrain& terrain);

struct SurfaceCollection {
    // The objects' surface rectangles and every accepted triangle.
    BAS::Box box;
    std::array<std::vector<StampTriangle>, kSurfaceKindCount> triangles;
    // For terrain surfaces the remapped terrain type.
    std::array<std::vector<uint8_t>, kSurfaceKindCount> values;

    // Empty again, keeping what the lists have grown to.
    void Clear();
    bool Has(int32_t iKind) const { return !triangles[static_cast<size_t>(iKind)].empty(); }
};

} // namespace TOK
