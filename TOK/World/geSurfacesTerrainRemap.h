#pragma once
// Named remaps of terrain type indices that object surfaces pass their terrain
// type through before stamping it; scripts store them and select one.
#include <cstdint>
#include <map>
#include <string>

namespace TOK {

using SurfacesTerrainRemap = std::map<int32_t, uint8_t>;

// The entry of that name becomes a copy of the table, created when missing.
void StoreSurfacesTerrainRemap(const std::string& strName, const SurfacesTerrainRemap& remap);
// The remap in force becomes the entry of that name, or none.
void SelectSurfacesTerrainRemap(const std::string& strName);
// The type through the remap in force; unchanged without one or without an
// entry for the type.
uint8_t RemapSurfaceTerrainType(int8_t iType);

// No remaps stored, none in force.
void ResetSurfacesTerrainRemaps();

} // namespace TOK
