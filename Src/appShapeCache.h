#pragma once
// Footprints of entities, built once per entity name from the blocking and
// service surfaces of the entity's most built pile state, its entrance and
// take lanes and its protest squares, and kept for the process; an object's
// footprint is a copy of its entity's, placed where the object stands. The
// cache takes no lock: scripts reach it under the game lock.
#include <string>

#include "Src/appSurfaceShape.h"

namespace TOK {
class GameObject;
}

ShapePlacement GetShapePlacement(TOK::GameObject& object);
// The placed footprint written over shape: a caller placing one footprint
// after another keeps its storage, so that placing allocates nothing once
// it has grown to the largest.
void GetPlacedShape(const ShapePlacement& placement, SurfaceShape& shape);
SurfaceShape GetPlacedShape(const ShapePlacement& placement);
// False only where the placed footprint's bounds cannot overlap the box:
// every placed point lies within the entity footprint's reach around the
// position. Cheaper than placing it; upright placements only, others (and
// reaches where the placement could wrap) answer true.
bool MayOverlap(const ShapePlacement& placement, const BAS::Box& box);
// The entity's local footprint; one with nothing gets the unit square.
void BuildEntityShape(SurfaceShape& shape, const std::string& strName);

// Spot types and state indices that footprints and height limits look up
// once per process; -1 where unknown.
struct ConstructionIds {
    int32_t enterExit = -1, enterExitInner = -1, protest = -1, take = -1, takeInner = -1;
    int32_t aboveGround = -1, aboveSurface = -1, aboveWater = -1, underGround = -1, underWater = -1;
    int32_t piles[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // "pile0" .. "pile10"
};
const ConstructionIds& GetConstructionIds();

// For tests: forgets the footprints and the looked-up ids.
void ResetShapeCache();
