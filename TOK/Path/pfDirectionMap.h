#pragma once
// The search's parent map: a 4-bit code per tile, the high nibble for even x
// (the other way round from the passability grid). Codes 1 to 8 name the
// parent's direction clockwise from above, 9 marks the start, 0 a tile not
// reached. A search writes only inside its dirty box, so the next one clears
// just that box instead of the whole map.
#include <cstdint>
#include <vector>

#include "TOK/Path/pfTile.h"

namespace TOK {

inline constexpr uint8_t kCodeStart = 9;

class DirectionMap {
public:
    // Allocates a zeroed map for the terrain's grid.
    void Build(const Terrain& terrain);
    bool FitsTerrain(const Terrain& terrain) const
    {
        return m_nCellsX == terrain.m_nCellsX && m_nCellsY == terrain.m_nCellsY;
    }
    void Clear();

    uint8_t Code(int32_t x, int32_t y) const
    {
        const uint8_t uByte = m_bytes[Index(x, y)];
        return (x & 1) ? uint8_t(uByte & 0x0F) : uint8_t(uByte >> 4);
    }
    void SetCode(int32_t x, int32_t y, uint8_t uCode)
    {
        uint8_t& uByte = m_bytes[Index(x, y)];
        uByte = (x & 1) ? uint8_t((uByte & 0xF0) | uCode) : uint8_t((uByte & 0x0F) | (uCode << 4));
        if (x < m_iDirtyMinX) m_iDirtyMinX = x;
        if (y < m_iDirtyMinY) m_iDirtyMinY = y;
        if (x > m_iDirtyMaxX) m_iDirtyMaxX = x;
        if (y > m_iDirtyMaxY) m_iDirtyMaxY = y;
    }

    // The offset from a tile to its parent for codes 1 to 8.
    static Tile ParentOffset(uint8_t uCode);

    uint8_t m_uBlockMask = 0;

private:
    size_t Index(int32_t x, int32_t y) const
    {
        return static_cast<size_t>(y) * static_cast<size_t>(m_iRowBytes) + static_cast<size_t>(x / 2);
    }

    int32_t m_iDirtyMinX = 0, m_iDirtyMinY = 0, m_iDirtyMaxX = 0, m_iDirtyMaxY = 0;
    std::vector<uint8_t> m_bytes;
    int32_t m_iRowBytes = 0;
    int32_t m_nCellsX = 0, m_nCellsY = 0;
};

} // namespace TOK
