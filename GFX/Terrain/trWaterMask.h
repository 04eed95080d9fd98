#pragma once
// Where a terrain has water, in 800-unit cells (four tiles a side), and six
// coarser levels above it, each cell the OR of the 2 x 2 cells below it. A
// rectangle of any size is then answered in a handful of reads: it is cut
// into aligned power-of-two blocks, and each block is read at the level
// where it is only a few cells.
//
// A wet vertex (water above the visible ground) marks the cells of the
// points one tile before and after it on both axes; the grid's outer
// vertices mark only inwards. Every update gives the cells it touches the
// value a build over the whole map gives them.
#include <array>
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"

namespace TOK {
class Terrain;
}

namespace GFX {

class TerrainWaterMask {
public:
    static constexpr int32_t kLevels = 7;
    static constexpr int32_t kCellSize = 800;

    // Sized for the terrain; every cell clear.
    explicit TerrainWaterMask(const TOK::Terrain& terrain);

    // Recomputes the cells under a box in world units, z ignored.
    void Update(const TOK::Terrain& terrain, const BAS::Box& box);
    // Whether a cell under the box (world units, z ignored) holds water;
    // the box's maximum edge counts up to the next cell boundary.
    bool HasWater(const BAS::Box& box) const;

    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    bool Cell(int32_t iLevel, int32_t x, int32_t y) const;

private:
    struct Level {
        int32_t nWidth = 0, nHeight = 0;
        std::vector<uint8_t> cells;
    };

    void MarkWetVertices(const TOK::Terrain& terrain, int32_t cx0, int32_t cy0, int32_t cx1, int32_t cy1);
    void RebuildLevels(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    bool AnySet(int32_t iLevel, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;

    int32_t m_nWidth = 0, m_nHeight = 0;
    std::array<Level, kLevels> m_levels;
};

} // namespace GFX
