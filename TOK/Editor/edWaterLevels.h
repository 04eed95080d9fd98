#pragma once
// Water bodies on the vertex grid: a flood up to a level from a point, the
// removal of the body under a point, and the re-levelling that keeps lakes
// level while a brush reshapes the ground under them. Boxes are handed out
// in world units (vertex x 200).
#include <cstdint>
#include <functional>

#include "BAS/Core/crPoint.h"

namespace TOK {
class Terrain;
}

namespace EDIT {

// Floods breadth-first from the vertex under the start (or its first lower
// neighbour when that one is not below the level): vertices at or below
// the level spread, higher ones become the shore and take the level too.
// Returns the vertices written, shore included; stops after iMax.
int64_t FillWater(const BAS::Point& start, TOK::Terrain& terrain, int64_t iMax, uint16_t uLevel, BAS::Box& out);

// Clears the body of water under the start through its side neighbours,
// inside the limit (min inclusive, max exclusive after dividing by 200; the
// empty box is the whole grid). Returns the vertices cleared.
int64_t ClearWater(BAS::Box& out, const BAS::Point& start, TOK::Terrain& terrain, const BAS::Box& limit);

// The first neighbour (sides, then corners) whose height is below the level.
bool FindLowerNeighbour(const TOK::Terrain& terrain, const BAS::Point& vertex, uint16_t uLevel, BAS::Point& out);

// Runs flush while the water bodies with a rim in the area stay level:
// they are cleared first and refilled from their rims afterwards. The area
// grows by every water change.
void FlushKeepingWater(TOK::Terrain& terrain, const std::function<void()>& flush, BAS::Box& area);

} // namespace EDIT
