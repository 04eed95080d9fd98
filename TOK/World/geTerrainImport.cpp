// Heights from a RAW image of one pixel per tile, 8 or 16 bits by its size.
// The last vertex column and row repeat their neighbours; the far corner is
// left as it was.
#include <vector>

#include "BAS/Core/crString.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainException.h"

namespace TOK {

namespace {

// Returns the bytes only when the file size fits one or two bytes per pixel. With another size the
// vector stays empty, which the caller turns into its size message, while a file-system failure
// leaves here as ExTerrain.
std::vector<uint8_t> ReadRawImage(const std::string& strPath, uint32_t uPixels)
{
    std::vector<uint8_t> bytes;
    try {
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(strPath.c_str(), BAS::FS::omRead | BAS::FS::omShareRead);
        uint32_t uSize = pFile->GetSize();
        if (uSize == uPixels || uSize == 2 * uPixels) {
            bytes.resize(uSize);
            pFile->Read(0, bytes.data(), uSize);
        }
    } catch (const BAS::FS::Exception&) {
        BAS_THROW(ExTerrain, BAS::FormatString("Failed to open file %s", strPath.c_str()));
    }
    return bytes;
}

} // namespace

void Terrain::ImportRawHeightMap(const std::string& strPath, uint16_t uMinHeight, uint16_t uMaxHeight)
{
    int32_t nColumns = m_nVertsX - 1, nRows = m_nVertsY - 1;
    uint32_t uPixels = static_cast<uint32_t>(nColumns) * static_cast<uint32_t>(nRows);
    std::vector<uint8_t> bytes = ReadRawImage(strPath, uPixels);
    if (bytes.empty() || (bytes.size() != uPixels && bytes.size() != 2 * size_t(uPixels)))
        BAS_THROW(ExTerrain,
                  BAS::FormatString("Error importing %s: incorrect file size, must be %d x %d pixels - this is %d "
                                    "bytes (8-bit, single channel RAW) or %d bytes (16-bit, single channel RAW)",
                                    strPath.c_str(), nColumns, nRows, int32_t(uPixels), int32_t(2 * uPixels)));
    bool bWide = bytes.size() == 2 * size_t(uPixels);
    // The signed subtraction lets a maximum below the minimum give a falling scale. For 8-bit
    // pixels with limits 1000 and 2020 the scale is 1020 / 255 = 4, so pixel 10 becomes 40 + 1000
    // = 1040.
    float fScale = float(int32_t(uMaxHeight) - int32_t(uMinHeight)) / (bWide ? 65535.0f : 255.0f);
    auto height = [&](int32_t i, int32_t j) {
        size_t k = static_cast<size_t>(j) * static_cast<size_t>(nColumns) + static_cast<size_t>(i);
        // Wide pixels are stored low byte first: the bytes 0x34, 0x12 read as 0x1234.
        uint32_t uPixel = bWide ? uint32_t(bytes[2 * k]) | uint32_t(bytes[2 * k + 1]) << 8 : bytes[k];
        return static_cast<uint16_t>(int32_t(float(uPixel) * fScale) + uMinHeight);
    };
    size_t uStride = static_cast<size_t>(m_nVertsX);
    // Both grids get the same values, so earlier differences between them are lost except at the
    // far corner.
    for (std::vector<uint16_t>* pGrid : {&m_pVisibleHeight, &m_pHeight}) {
        std::vector<uint16_t>& grid = *pGrid;
        for (int32_t j = 0; j < m_nVertsY; ++j) {
            size_t uRow = static_cast<size_t>(j) * uStride;
            // There is one more vertex row than there are pixel rows, so without this cap the last
            // row would read past the image. With 4 pixel rows, vertex row 4 takes pixel row 3.
            int32_t jPixel = j < nRows ? j : nRows - 1;
            for (int32_t i = 0; i < nColumns; ++i)
                grid[uRow + i] = height(i, jPixel);
            if (j < nRows)
                grid[uRow + nColumns] = grid[uRow + nColumns - 1];
        }
    }
    MarkHeightsDirty(MapBox());
}

} // namespace TOK
