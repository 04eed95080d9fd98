#include "TOK/Path/pfNearbyTile.h"

namespace TOK {

Tile FindPassableTileNearby(const Tile& tile, const Terrain& terrain, const PathfindSettings& settings,
                            int32_t iClass)
{
    const uint8_t uMask = settings.m_aClasses[iClass].m_uBlockMask;
    return FindTileNearby(tile, terrain, [&](const Tile& t) { return !IsTileBlocked(terrain, uMask, t); });
}

} // namespace TOK
