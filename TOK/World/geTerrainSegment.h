#pragma once
// Where a segment from above the ground to below it meets the ground, by
// false-position steps on the interpolated ground height.
#include "BAS/Core/crMath.h"

namespace TOK {

class Terrain;

// True when the start lies above the ground (a start exactly on it is
// raised by 2 first) and the end below it; the hit then lies within 1 unit
// of height or of bracket length, at most 64 steps on, with z on the ground.
bool IntersectSegmentTerrain(const Terrain& terrain, const BAS::Vector3f& start, const BAS::Vector3f& end,
                             BAS::Vector3f& hit);

} // namespace TOK
