/*
 * Converts between world points and tiles, carrying the invalid value across; a round trip lands
 * on the cell's centre, so 120 becomes tile 2, then 125.
 */
#include "TOK/Path/pfTile.h"

#include "BAS/Core/crIntWrap.h"
#include "TOK/Path/pfPath.h"

namespace TOK {

Tile WorldToTile(const BAS::Point& point)
{
    if (point == kInvalidPathPoint) return kInvalidTile;
    return {point.x / kPassCellSize, point.y / kPassCellSize};
}

BAS::Point TileToWorld(const Tile& tile)
{
    if (tile == kInvalidTile) return kInvalidPathPoint;
    auto centre = [](int32_t v) { return BAS::Add32(BAS::Mul32(v, kPassCellSize), kPassCellSize / 2); };
    return {centre(tile.x), centre(tile.y)};
}

} // namespace TOK
