#pragma once
// The corridor of the geometric search: an A* over the polygons of mesh 0's
// current set, from the one under the start to the one under the goal,
// stepping between the midpoints of shared edges. A node costs the distance
// walked from where it was entered to the edge's midpoint, the goal polygon
// also the rest of the way to the goal; the estimate is the distance from a
// polygon's centre to the goal. All in the plane.
#include <vector>

#include "TOK/Path/pfNavMesh.h"

namespace TOK {

inline constexpr int32_t kCorridorBudget = 10000;

// The polygons from start to goal, first to last; false when either point
// lies on no polygon, the goal cannot be reached, or the search examined
// kCorridorBudget nodes without reaching it. The pointers stay valid until
// the mesh changes.
bool FindCorridor(NavMesh& mesh, const NavPoint& start, const NavPoint& goal, std::vector<NavPolygon*>& corridor);

} // namespace TOK
