// Tiles and world points, the ring search, grid line walks, bit grids, the
// reachability flood and the pull-back, on tiny realms drawn as text.
#include <string>
#include <vector>

#include "tests/TOK/TextRealm.h"
#include "TOK/Path/pfBitGrid.h"
#include "TOK/Path/pfGridLine.h"
#include "TOK/Path/pfNearbyTile.h"
#include "TOK/Path/pfPath.h"
#include "TOK/Path/pfTile.h"

#include <gtest/gtest.h>

namespace {

using TOK::Tile;

// Collects the tiles in visiting order. The visitor returns false to keep going; returning true
// would end the walk early.
std::vector<Tile> Walk(Tile from, Tile to)
{
    std::vector<Tile> tiles;
    TOK::WalkGridLine(from, to, [&](const Tile& t) {
        tiles.push_back(t);
        return false;
    });
    return tiles;
}

// A tile's centre is its index times 50 plus 25, and a point's tile is the coordinate divided by
// 50 with the fraction dropped. The two are not inverse below zero: tile -2 has its centre at -75,
// which converts back to tile -1. Tile 0 accordingly takes in -49 to 49.
TEST(PathTiles, WorldAndTileConversions)
{
    EXPECT_EQ(TOK::WorldToTile({-1, -1, -1}), TOK::kInvalidTile);
    EXPECT_EQ(TOK::WorldToTile({-10, 75}), (Tile{0, 1})) << "truncates toward zero";
    EXPECT_EQ(TOK::WorldToTile({-60, 49, 500}), (Tile{-1, 0}));
    EXPECT_EQ(TOK::WorldToTile({-1, -1}), (Tile{0, 0})) << "only the invalid point itself is special";
    EXPECT_EQ(TOK::TileToWorld({3, 4}), BAS::Point(175, 225));
    EXPECT_EQ(TOK::TileToWorld(TOK::kInvalidTile), TOK::kInvalidPathPoint);
    EXPECT_EQ(TOK::TileToWorld({-2, 0}), BAS::Point(-75, 25));
}

TEST(RingSearch, VisitsEachRingClockwiseFromItsUpperLeftCorner)
{
    TextRealm realm({"........", "........", "........", "........", "........", "........", "........", "........"});
    std::vector<Tile> order;
    // The predicate rejects each tile, so the search runs through its rings to the end and the
    // order can be recorded.
    Tile found = TOK::FindTileNearby({3, 3}, realm.m_terrain, [&](const Tile& t) {
        order.push_back(t);
        return false;
    });
    EXPECT_EQ(found, TOK::kInvalidTile);
    const std::vector<Tile> firstRings = {{3, 3}, {2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}, {3, 4}, {2, 4}, {2, 3},
                                          {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5},
                                          {4, 5}, {3, 5}, {2, 5}, {1, 5}, {1, 4}, {1, 3}, {1, 2}};
    // Must be an assertion that stops the test, because the next line reads 25 elements from the
    // start of the list.
    ASSERT_GE(order.size(), firstRings.size());
    EXPECT_EQ(std::vector<Tile>(order.begin(), order.begin() + 25), firstRings);
    // Rings of side 2, 4 and 6, the last below the extent 8.
    EXPECT_EQ(order.size(), 1u + 8 + 16 + 24);
}

// Order within a ring decides between tiles that are equally near. From (7, 7) the first ring
// offers nothing, and (5, 5) is the upper-left corner of the second. From (-3, 0) the third ring
// is the first to touch the grid; it runs down its right side, x 0, and meets (0, 0) first.
TEST(RingSearch, FindsTheFirstPassableTileInRingOrder)
{
    TextRealm realm({"........", ".##.....", "###.....", "###.....", "........", "........", "......##", "......##"});
    const TOK::PathfindSettings& s = realm.m_settings;
    struct Case {
        Tile from;
        Tile expected;
    } cases[] = {
        {{4, 4}, {4, 4}},    // passable: itself
        {{1, 2}, {0, 1}},    // the upper-left neighbour comes first
        {{2, 2}, {3, 1}},    // after (1, 1) and (2, 1), both blocked
        {{-3, 0}, {0, 0}},   // from off the grid, skipping outside tiles
        {{7, 7}, {5, 5}},    // the first ring is blocked or off the grid
        {TOK::kInvalidTile, TOK::kInvalidTile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TOK::FindPassableTileNearby(c.from, realm.m_terrain, s, 0), c.expected) << c.from.x << "," << c.from.y;
}

// With nothing passable the search must end and report the invalid tile, for more than one class.
TEST(RingSearch, AllBlockedGivesTheInvalidTile)
{
    TextRealm realm({"####", "####", "####", "####"});
    EXPECT_EQ(TOK::FindPassableTileNearby({1, 1}, realm.m_terrain, realm.m_settings, 0), TOK::kInvalidTile);
    EXPECT_EQ(TOK::FindPassableTileNearby({1, 1}, realm.m_terrain, realm.m_settings, 1), TOK::kInvalidTile);
}

// From the gate at (0, 0), class 0 finds the water at (1, 0), the first tile of the ring that lies
// on the grid. Class 1 may stand on the gate itself. Class 2 finds the same water tile, but
// because it can use nothing else.
TEST(RingSearch, ClassesReadTheirOwnMasks)
{
    TextRealm realm({"g~..", "....", "....", "...."});
    EXPECT_EQ(TOK::FindPassableTileNearby({0, 0}, realm.m_terrain, realm.m_settings, 0), (Tile{1, 0})) << "water is walkable";
    EXPECT_EQ(TOK::FindPassableTileNearby({0, 0}, realm.m_terrain, realm.m_settings, 1), (Tile{0, 0})) << "gates pass";
    EXPECT_EQ(TOK::FindPassableTileNearby({0, 0}, realm.m_terrain, realm.m_settings, 2), (Tile{1, 0})) << "water only";
}

// The walk moves one tile at a time along the longer axis and shifts on the shorter one as soon as
// the error reaches half a tile. From (0, 0) to (4, 1) that happens at x 2, giving (2, 1). Walked
// backwards, the same rule gives (2, 0), so a line and its reverse can cross different tiles.
TEST(GridLine, WalksEveryOctant)
{
    struct Case {
        Tile from, to;
        std::vector<Tile> tiles;
    } cases[] = {
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {{4, 1}, {0, 0}, {{4, 1}, {3, 1}, {2, 0}, {1, 0}, {0, 0}}},
        {{0, 0}, {1, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {{0, 0}, {-1, 4}, {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}, {-1, 4}}},
        {{0, 0}, {-4, 1}, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}, {-4, 1}}},
        {{0, 0}, {-4, -1}, {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -1}}},
        {{0, 0}, {1, -4}, {{0, 0}, {0, -1}, {1, -2}, {1, -3}, {1, -4}}},
        {{0, 0}, {4, -1}, {{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -1}}},
        {{2, 2}, {2, 2}, {{2, 2}}},
        {{0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Walk(c.from, c.to), c.tiles) << c.to.x << "," << c.to.y;
}

// The limit is the number of tiles to let pass before recording. With 2, the tiles (0, 0) and (1,
// 0) pass and (2, 1) is kept. The line has 5 tiles, so a limit of 5 runs out of line and the
// recorded flag stays false, which must be checked before the tile is used.
TEST(GridLine, CountingVisitorRecordsTheTileAfterItsLimit)
{
    TOK::CountingVisitor first{0};
    TOK::WalkGridLine({5, 5}, {9, 6}, first);
    EXPECT_TRUE(first.m_bRecorded);
    EXPECT_EQ(first.m_tile, (Tile{5, 5}));
    TOK::CountingVisitor third{2};
    TOK::WalkGridLine({0, 0}, {4, 1}, third);
    EXPECT_EQ(third.m_tile, (Tile{2, 1}));
    TOK::CountingVisitor beyond{5};
    TOK::WalkGridLine({0, 0}, {4, 1}, beyond);
    EXPECT_FALSE(beyond.m_bRecorded);
}

TEST(GridLine, BlockingVisitorStopsAtTheFirstBlockedTileOfAFreeStart)
{
    TextRealm realm({"........", "...#....", "........", "........"});
    // The class costs have to be prepared before the visitor judges tiles by them.
    TOK::PrepareClassCosts(realm.m_settings, 0, realm.m_terrain);
    // The visitor is given the start tile of the line as well, because whether that tile is
    // blocked decides whether the line can be stopped. It must match the start passed to
    // WalkGridLine.
    TOK::BlockingVisitor fromFree(realm.m_settings, realm.m_terrain, 9, {0, 1});
    TOK::WalkGridLine({0, 1}, {7, 1}, fromFree);
    EXPECT_TRUE(fromFree.IsBlocked());
    EXPECT_EQ(fromFree.GetTile(), (Tile{3, 1}));
    TOK::BlockingVisitor fromBlocked(realm.m_settings, realm.m_terrain, 9, {3, 1});
    TOK::WalkGridLine({3, 1}, {7, 1}, fromBlocked);
    EXPECT_FALSE(fromBlocked.IsBlocked()) << "a line from a blocked tile is never stopped";
    // A terrain cost above 0x7FFFFFFF unsigned makes open tiles the costly kind.
    realm.m_settings.m_aClasses[0].m_iTerrain = -1;
    // Prepared again because the terrain cost has just changed. With the kinds swapped, the start
    // on the blocked tile (3, 1) counts as free, and the open tile (4, 1) next to it stops the
    // line.
    TOK::PrepareClassCosts(realm.m_settings, 0, realm.m_terrain);
    TOK::BlockingVisitor inverted(realm.m_settings, realm.m_terrain, 9, {3, 1});
    TOK::WalkGridLine({3, 1}, {7, 1}, inverted);
    EXPECT_EQ(inverted.GetTile(), (Tile{4, 1}));
}

// Cells are addressed in grid coordinates, with the origin subtracted. A width of 9 needs 2 bytes
// per row, so 3 rows take 6. Cell (18, 22) is column 8 of row 2, hence byte 2 * 2 + 1. Column 9
// would still fit in the second byte, yet (19, 22) is outside because the width decides.
TEST(PathBitGrid, BitsInsideAndTheOutsideValue)
{
    TOK::PathBitGrid grid;
    TOK::InitPathBitGrid(grid, {10, 20}, {9, 3, 7}, true);
    EXPECT_EQ(grid.m_iRowBytes, 2);
    EXPECT_EQ(grid.m_iHeight, 3);
    EXPECT_EQ(grid.m_iDepth, 7);
    EXPECT_EQ(grid.m_bits.size(), 6u);
    EXPECT_TRUE(TOK::SetPathBitGridCell(grid, 18, 22));
    EXPECT_EQ(grid.m_bits[5], 1) << "row 2, byte 1, bit 0";
    EXPECT_TRUE(TOK::TestPathBitGridCell(grid, 18, 22));
    EXPECT_FALSE(TOK::TestPathBitGridCell(grid, 17, 22));
    EXPECT_FALSE(TOK::SetPathBitGridCell(grid, 19, 22));
    EXPECT_TRUE(TOK::TestPathBitGridCell(grid, 19, 22)) << "outside value";
    EXPECT_TRUE(TOK::TestPathBitGridCell(grid, 10, 19));
    // A negative width yields a grid without storage, and setting a cell is refused instead of
    // touching memory.
    TOK::InitPathBitGrid(grid, {0, 0}, {-4, 5}, false);
    EXPECT_TRUE(grid.m_bits.empty());
    EXPECT_FALSE(TOK::SetPathBitGridCell(grid, 0, 0));
}

// Draws the window row by row from its origin, so the expected results can be written in the same
// style as the realm.
std::vector<std::string> Marked(const TOK::PathBitGrid& grid)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < grid.m_size.y; ++y) {
        std::string row;
        for (int32_t x = 0; x < grid.m_size.x; ++x)
            row += TOK::TestPathBitGridCell(grid, grid.m_origin.x + x, grid.m_origin.y + y) ? 'x' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Gates and water do not stop the flood, whatever a walker's class could pass. The walls shut in
// the upper-left corner, so the first case marks just its four tiles. A start on a wall marks
// nothing.
TEST(MarkReachable, FloodsWhatOnlyImpassableCellsBound)
{
    TextRealm realm({"..#.....", "..#.~~..", "###g....", "........"});
    struct Case {
        BAS::Point start;
        BAS::Point origin, size;
        std::vector<std::string> marked;
    } cases[] = {
        {{25, 25}, {0, 0}, {8, 4}, {"xx......", "xx......", "........", "........"}},
        {{400 - 25, 25}, {0, 0}, {8, 4}, {"...xxxxx", "...xxxxx", "...xxxxx", "xxxxxxxx"}},
        {{125, 25}, {0, 0}, {8, 4}, {"........", "........", "........", "........"}},
        {{175, 75}, {3, 1}, {3, 2}, {"xxx", "xxx"}},
        {{375, 175}, {3, 1}, {3, 2}, {"...", "..."}},
        {{375, 175}, {6, 2}, {4, 3}, {"xx..", "xx..", "...."}},
    };
    for (const Case& c : cases) {
        TOK::PathBitGrid grid;
        TOK::InitPathBitGrid(grid, c.origin, c.size, false);
        // The grid's window limits the flood as well. The start (375, 175) is tile (7, 3), outside
        // the window of 3 by 2 at (3, 1), so nothing is marked there. In the last case the window
        // reaches past the realm, and its cells beyond the edge stay unmarked.
        TOK::MarkReachable(realm.m_terrain, c.start, grid);
        EXPECT_EQ(Marked(grid), c.marked) << c.start.x << "," << c.start.y;
    }
}

TEST(PullBackToReachable, StepsBackFiftyUnitsAtATime)
{
    TOK::PathBitGrid grid;
    TOK::InitPathBitGrid(grid, {0, 0}, {10, 1}, false);
    // Tiles 0 to 3 are reachable, which is x from 0 up to 200.
    for (int32_t x = 0; x < 4; ++x)
        TOK::SetPathBitGridCell(grid, x, 0);
    EXPECT_EQ(TOK::PullBackToReachable({10, 10}, {130, 10}, grid), BAS::Point(130, 10)) << "already reachable";
    // The end moves towards the start through 260 and 210 to 160, the first position inside tile
    // 3.
    EXPECT_EQ(TOK::PullBackToReachable({10, 10}, {310, 10}, grid), BAS::Point(160, 10));
    // The steps 350, 300 and 250 are all unreachable and the next would pass the start, so the
    // start itself is returned. It lies in tile 4, which is not marked: a result equal to the
    // start does not prove that it is reachable.
    EXPECT_EQ(TOK::PullBackToReachable({210, 10}, {400, 10}, grid), BAS::Point(210, 10));
    EXPECT_EQ(TOK::PullBackToReachable({60, 10}, {60, 10}, grid), BAS::Point(60, 10));
    EXPECT_EQ(TOK::PullBackToReachable({450, 10}, {450, 10}, grid), BAS::Point(450, 10));
}

} // namespace
