#pragma once
// The nearest tile that passes a test, searched ring by ring outward: ring k
// holds the 8k tiles at Chebyshev distance k and is walked clockwise from its
// upper-left corner. Tiles off the grid are skipped; the search ends with the
// last ring whose side is below the grid's larger extent.
#include <algorithm>
#include <cstdint>

#include "TOK/Path/pfSettings.h"
#include "TOK/Path/pfTile.h"

namespace TOK {

template <class Test>
Tile FindTileNearby(const Tile& tile, const Terrain& terrain, Test&& passes)
{
    if (tile == kInvalidTile) return kInvalidTile;
    auto accepts = [&](const Tile& t) { return IsTileInGrid(terrain, t) && passes(t); };
    if (accepts(tile)) return tile;
    const int64_t iExtent = std::max(terrain.m_nCellsX, terrain.m_nCellsY);
    static constexpr int32_t kDirX[4] = {1, 0, -1, 0};
    static constexpr int32_t kDirY[4] = {0, 1, 0, -1};
    Tile t = tile;
    for (int64_t iSide = 2; iSide < iExtent; iSide += 2) {
        --t.x;
        --t.y;
        for (int32_t d = 0; d < 4; ++d)
            for (int64_t k = 0; k < iSide; ++k) {
                if (accepts(t)) return t;
                t.x += kDirX[d];
                t.y += kDirY[d];
            }
    }
    return kInvalidTile;
}

// The nearest tile on which the class is not blocked.
Tile FindPassableTileNearby(const Tile& tile, const Terrain& terrain, const PathfindSettings& settings,
                            int32_t iClass);

class GameObject;
class IPathfindRealm;

// The nearest tile whose centre is free of locks for the radius, on the
// realm's main map, and when asked not blocked for the class. A class out of
// range finds no tile.
Tile FindDestlockableTileNearby(const Tile& tile, IPathfindRealm& realm, int32_t iRadius, bool bCheckPassability,
                                int32_t iClass);
// The same where the object may lock (CanObjectDestlockAt), on the session's
// current realm; the invalid tile without one.
Tile FindObjectDestlockableTileNearby(const Tile& tile, GameObject* pObject, bool bCheckPassability, int32_t iClass);

} // namespace TOK
