// The grid-file reader on any stored bytes: it fills the grid exactly or
// refuses the file with ExTerrain, and never reads or writes past the grid.
// The first two bytes give the grid's size, the rest is the file.
#include <cstdint>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "TOK/World/geTerrainException.h"
#include "TOK/World/geTerrainFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 2 || uSize > (1 << 20))
        return 0;
    uint32_t uGrid = uint32_t(pData[0]) << 8 | pData[1];
    std::vector<uint8_t> file(pData + 2, pData + uSize);
    std::vector<uint8_t> grid(uGrid);
    try {
        TOK::ReadRawGridBlock(BAS::CreateStaticMemBlock(file.data(), uint32_t(file.size())), uGrid, "fuzz.terrain",
                              grid.data());
    } catch (const TOK::ExTerrain&) {
    }
    return 0;
}
