/*
 * Sizes and resets the search's nibble map, and turns a stored code into the step to the parent
 * tile.
 */
#include "TOK/Path/pfDirectionMap.h"

#include <cstring>

namespace TOK {

void DirectionMap::Build(const Terrain& terrain)
{
    m_nCellsX = terrain.m_nCellsX;
    m_nCellsY = terrain.m_nCellsY;
    // Rounded up: a row of 5 tiles takes 3 bytes.
    m_iRowBytes = (m_nCellsX + 1) / 2;
    m_bytes.assign(static_cast<size_t>(m_iRowBytes) * static_cast<size_t>(m_nCellsY), 0);
    Clear();
}

void DirectionMap::Clear()
{
    if (!m_bytes.empty() && m_iDirtyMinX <= m_iDirtyMaxX)
        for (int32_t y = m_iDirtyMinY; y <= m_iDirtyMaxY; ++y)
            std::memset(&m_bytes[Index(m_iDirtyMinX, y)], 0, static_cast<size_t>(m_iDirtyMaxX / 2 - m_iDirtyMinX / 2 + 1));
    // An inverted box means nothing is dirty; the first SetCode pulls both ends onto its tile.
    m_iDirtyMinX = m_nCellsX - 1;
    m_iDirtyMinY = m_nCellsY - 1;
    m_iDirtyMaxX = 0;
    m_iDirtyMaxY = 0;
}

Tile DirectionMap::ParentOffset(uint8_t uCode)
{
    static constexpr Tile kOffsets[9] = {{0, 0},  {0, -1}, {1, -1}, {1, 0}, {1, 1},
                                         {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
    return uCode <= 8 ? kOffsets[uCode] : Tile{0, 0};
}

} // namespace TOK
