#pragma once
// The vertex caches of a realm's terrain pack: the coarse blocks' vertices
// and both patch streams stored raw, so that a map is shown without
// recomputing normals, depths and blocks. Each file has a big-endian twin
// with the bytes of every 32-bit word reversed, written for other readers
// and never read here.
#include <string>

namespace TOK {
class Terrain;
}

namespace GFX {

inline constexpr const char* kLODCache = "lod.ltl.vb";
inline constexpr const char* kUniqueCache = "unique.ltl.vb";
inline constexpr const char* kWaterCache = "water.ltl.vb";

// Replaces the streams and block vertices with the folder's caches only when
// all three are there, each of the size the current map needs, and their
// heights, water heights and block positions are the terrain's; otherwise
// the computed data stays and one "Debug" line names the file and why.
void LoadTerrainVertexCaches(const std::string& strFolder, const TOK::Terrain& terrain);
// Writes the six files from the current streams and blocks; a pack that
// cannot be opened is logged and left as it was.
void SaveTerrainVertexCaches(const std::string& strFolder);

} // namespace GFX
