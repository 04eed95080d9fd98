#pragma once
// Raw grid files: one grid in memory order, little-endian, no header. A file
// of exactly the grid's size is raw; any other is LZIS page-compressed and
// must decompress to exactly the grid's size.
#include <cstdint>
#include <string>

#include "BAS/Files/blk.h"

namespace TOK {

class Terrain;

// Throws ExTerrain, naming the file and the sizes, for a file that is neither.
void LoadRawGridFile(uint32_t uSize, const char* szPath, void* pGrid);
// The same on a file's stored bytes; the name is for the message.
void ReadRawGridBlock(const BAS::RCPtr<BAS::IBlock>& pStored, uint32_t uSize, const char* szName, void* pGrid);
// LZIS with 32 KB pages at level 2.
void SaveRawGridFile(const char* szPath, uint32_t uSize, const void* pGrid);
void SaveRawGridFileUncompressed(uint32_t uSize, const char* szPath, const void* pGrid);

// "terrain.ini" in the folder of the path.
std::string TerrainIniPath(const std::string& strVisiblePath);
// Size and delta flag into the outputs (513, 513, false without the ini) and
// the base layer into the terrain. A size of 1 or above the largest terrain
// throws ExTerrain.
void ReadTerrainIni(const std::string& strVisiblePath, Terrain& terrain, int32_t* pWidth, int32_t* pHeight,
                    bool* pXored);

} // namespace TOK
