// Straightening a walked-back tile route in place, end first, start last.
#include <vector>

#include "tests/TOK/TextRealm.h"
#include "TOK/Path/pfStraighten.h"

#include <gtest/gtest.h>

namespace {

using TOK::Tile;
using Tiles = std::vector<Tile>;

Tiles Straighten(TextRealm& realm, Tiles tiles)
{
    TOK::PrepareClassCosts(realm.m_settings, 0, realm.m_terrain);
    TOK::StraightenTilePath(tiles, realm.m_settings);
    return tiles;
}

TEST(StraightenTilePath, OpenRoutesShrinkToTheirEnds)
{
    TextRealm realm({"........", "........", "........", "........"});
    EXPECT_EQ(Straighten(realm, {{3, 3}}), (Tiles{{3, 3}}));
    EXPECT_EQ(Straighten(realm, {{3, 3}, {3, 2}, {3, 1}, {2, 1}, {1, 1}, {0, 1}, {0, 0}}), (Tiles{{3, 3}, {0, 0}}));
}

TEST(StraightenTilePath, AnAnchorSlidingOntoTheStartEndsTheListThere)
{
    // The anchor walks from (7, 0) toward (5, 6) and lands on the start
    // (5, 5) before the kept list reaches it; the route then ends there.
    TextRealm realm({".#.#....", ".##...#.", "#.......", ".#...#..", ".....#..", ".......#", "......#.", "##...#.."});
    EXPECT_EQ(Straighten(realm, {{7, 0}, {5, 6}, {7, 7}, {5, 5}}), (Tiles{{7, 0}, {5, 5}}));
}

} // namespace
