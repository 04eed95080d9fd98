#pragma once
// Replaces a walked-back tile route (end first, start tile last) by few tiles
// joined by unblocked grid lines, in place. Needs the cost table and terrain
// that PrepareClassCosts stored for the search under way.
#include <vector>

#include "TOK/Path/pfSettings.h"
#include "TOK/Path/pfTile.h"

namespace TOK {

void StraightenTilePath(std::vector<Tile>& tiles, const PathfindSettings& settings);

} // namespace TOK
