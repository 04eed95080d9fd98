/*
 * Compares the mask of cells with water against slower, plainer ways to the same answers.
 * ReferenceCells works out the finest level from the grids, and box queries are checked by looping
 * over those cells. A mask updated edit by edit must equal, on every level, one built over the
 * whole map at once. The random numbers have fixed seeds, so a failure repeats.
 */
#include "GFX/Terrain/trWaterMask.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/GFX/Terrain/TerrainGrids.h"

namespace {

using GFX::TerrainWaterMask;

// The cells straight from the rule: a wet vertex of the map's vertex range
// [0, w - 1) x [0, h - 1) marks the cells of its four diagonal points one
// tile away, the points past the range's first and last vertex left out.
std::vector<uint8_t> ReferenceCells(const TOK::Terrain& terrain, int32_t nWidth, int32_t nHeight)
{
    // nWidth is the mask's row length, which may be padded past the map, so it has to come from
    // the mask and not from the terrain.
    std::vector<uint8_t> cells(static_cast<size_t>(nWidth) * nHeight, 0);
    // The map's last row and column are left out. With 257 vertices the last one counted is 255,
    // in cell 255 x 200 / 800 = 63; vertex 256 would fall in cell 64, past the end.
    const int32_t nLastX = terrain.m_nVertsX - 2, nLastY = terrain.m_nVertsY - 2;
    for (int32_t vy = 0; vy <= nLastY; ++vy)
        for (int32_t vx = 0; vx <= nLastX; ++vx) {
            const size_t i = static_cast<size_t>(vy) * terrain.m_nVertsX + vx;
            // Water level with the ground counts as dry.
            if (terrain.m_pWater[i] <= terrain.m_pVisibleHeight[i]) continue;
            for (int32_t dy : {-1, 1})
                for (int32_t dx : {-1, 1}) {
                    const int32_t x = vx + dx, y = vy + dy;
                    if (x < 0 || y < 0 || x > nLastX || y > nLastY) continue;
                    // A vertex is 200 units and a cell 800, four vertices to a cell. Wet vertex 4
                    // has its points at 3 and 5 and so marks cells 0 and 1.
                    cells[static_cast<size_t>(y * 200 / 800) * nWidth + x * 200 / 800] = 1;
                }
        }
    return cells;
}

TerrainWaterMask WholeMapMask(const TOK::Terrain& terrain)
{
    TerrainWaterMask mask(terrain);
    mask.Update(terrain, terrain.MapBox());
    return mask;
}

// An ASSERT here leaves only this function, so a caller that loops has to look at HasFatalFailure
// itself.
void ExpectSameCells(const TerrainWaterMask& mask, const TerrainWaterMask& expected)
{
    for (int32_t k = 0; k < TerrainWaterMask::kLevels; ++k) {
        // Each level halves both sides but keeps at least one cell, as an oblong map's short side
        // runs out first.
        const int32_t w = std::max(mask.Width() >> k, 1), h = std::max(mask.Height() >> k, 1);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                ASSERT_EQ(mask.Cell(k, x, y), expected.Cell(k, x, y)) << "level " << k << " cell " << x << ", " << y;
    }
}

// Vertices, and the cells expected for them. 300 vertices need 75 cells, padded to 128; 220 need
// 55, padded to 64.
struct MapCase {
    int32_t w, h;
    int32_t iCellsX, iCellsY;
};

// Square, oblong down to one row of coarse cells, and padded.
const MapCase kMaps[] = {{257, 257, 64, 64}, {513, 65, 128, 16}, {300, 220, 128, 64}};

TEST(WaterMask, AnswersAnyBoxAsTheCellsUnderIt)
{
    std::mt19937 random(5);
    for (const MapCase& map : kMaps) {
        const auto pTerrain = TerrainGrids::RandomTerrain(map.w, map.h, 7, 0.004);
        TerrainWaterMask mask = WholeMapMask(*pTerrain);
        // The reference is indexed by the mask's own width, so a wrong size must stop the test
        // here.
        ASSERT_EQ(mask.Width(), map.iCellsX);
        ASSERT_EQ(mask.Height(), map.iCellsY);
        const std::vector<uint8_t> cells = ReferenceCells(*pTerrain, mask.Width(), mask.Height());
        for (int32_t y = 0; y < mask.Height(); ++y)
            for (int32_t x = 0; x < mask.Width(); ++x)
                ASSERT_EQ(mask.Cell(0, x, y), cells[static_cast<size_t>(y) * mask.Width() + x]) << x << ", " << y;
        // Corners reach 2000 units past the map on each side, so boxes partly or fully outside
        // come up as well.
        std::uniform_int_distribution<int32_t> coordX(-2000, pTerrain->m_nSizeX + 2000);
        std::uniform_int_distribution<int32_t> coordY(-2000, pTerrain->m_nSizeY + 2000);
        std::uniform_int_distribution<int32_t> extent(0, 6000);
        for (int32_t iBox = 0; iBox < 3000; ++iBox) {
            const BAS::Point lo(coordX(random), coordY(random));
            // Small boxes mostly, some over much of the map.
            const int32_t iScale = iBox % 10 == 0 ? 8 : 1;
            const BAS::Box box(lo, {lo.x + extent(random) * iScale, lo.y + extent(random) * iScale});
            // Rounds the minimum down. Plain division would take -1 to 0, while this gives -((1 +
            // 799) / 800) = -1, and the clamp to 0 follows.
            const int32_t x0 = std::max(box.min.x < 0 ? -((-box.min.x + 799) / 800) : box.min.x / 800, 0);
            const int32_t y0 = std::max(box.min.y < 0 ? -((-box.min.y + 799) / 800) : box.min.y / 800, 0);
            // Rounds the maximum up to an exclusive cell: 800 gives 1 and 801 gives 2. A box of no
            // size at 900 still covers cell 1, while one at 800 covers none.
            const int32_t x1 = std::min(box.max.x <= 0 ? -(-box.max.x / 800) : (box.max.x + 799) / 800, mask.Width());
            const int32_t y1 = std::min(box.max.y <= 0 ? -(-box.max.y / 800) : (box.max.y + 799) / 800, mask.Height());
            bool bExpected = false;
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x) bExpected |= cells[static_cast<size_t>(y) * mask.Width() + x] != 0;
            ASSERT_EQ(mask.HasWater(box), bExpected)
                << map.w << " x " << map.h << ": " << box.min.x << ", " << box.min.y << " - " << box.max.x << ", "
                << box.max.y;
        }
    }
}

TEST(WaterMask, CountsTheLastColumnAndRow)
{
    // 257 vertices: 64 cells, the last from 50400 to 51200 units.
    const auto pTerrain = TerrainGrids::RandomTerrain(257, 257, 8, 0.0);
    // Vertex 253 has its points at 252 and 254, both in cell 63, so just the corner cell gets wet.
    const size_t uWet = static_cast<size_t>(253) * 257 + 253;
    pTerrain->m_pVisibleHeight[uWet] = 0;
    pTerrain->m_pWater[uWet] = 100;
    const TerrainWaterMask mask = WholeMapMask(*pTerrain);
    struct Case {
        BAS::Box box;
        bool bWater;
    };
    // The third box ends exactly where the wet cell starts, and the fourth starts where the map
    // ends; both must miss it.
    const Case cases[] = {
        {{{50400, 50400}, {51200, 51200}}, true},
        {{{50000, 50000}, {60000, 60000}}, true},
        {{{0, 0}, {50400, 50400}}, false},
        {{{51200, 51200}, {51200, 51200}}, false},
        {{{-900, -900}, {-1, -1}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mask.HasWater(c.box), c.bWater) << c.box.min.x << " - " << c.box.max.x;
}

TEST(WaterMask, UpdatesGiveWhatAWholeBuildGives)
{
    std::mt19937 random(9);
    for (const MapCase& map : kMaps) {
        const auto pTerrain = TerrainGrids::RandomTerrain(map.w, map.h, 10, 0.01);
        TerrainWaterMask mask = WholeMapMask(*pTerrain);
        std::uniform_int_distribution<int32_t> vx(0, map.w - 1), vy(0, map.h - 1), size(0, 12);
        std::bernoulli_distribution wet(0.3);
        for (int32_t iEdit = 0; iEdit < 200; ++iEdit) {
            // Water poured or drained over a few vertices, odd cell edges included.
            const int32_t x0 = vx(random), y0 = vy(random);
            const int32_t x1 = std::min(x0 + size(random), map.w - 1), y1 = std::min(y0 + size(random), map.h - 1);
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t x = x0; x <= x1; ++x)
                    pTerrain->m_pWater[static_cast<size_t>(y) * map.w + x] = wet(random) ? 20000 : 0;
            // The maximum is the last changed vertex itself, not one past it, so an edit of one
            // vertex passes a box of no size. The update must still reach the cells that vertex's
            // diagonal points mark.
            mask.Update(*pTerrain, {{x0 * 200, y0 * 200}, {x1 * 200, y1 * 200}});
            SCOPED_TRACE(testing::Message() << map.w << " x " << map.h << ", edit " << iEdit);
            // Edits pile up in the same mask, so a cell left stale by a drained vertex shows
            // against the fresh build.
            ExpectSameCells(mask, WholeMapMask(*pTerrain));
            if (HasFatalFailure()) return;
        }
    }
}

} // namespace
