#pragma once
// Joining neighbouring polygons of a list back into larger convex ones:
// pass after pass, each polygon merges with its first unvisited neighbour of
// the same kind when the union stays convex and flat, until a pass merges
// nothing or 100 passes have run.
#include <cstdint>

#include "TOK/Path/pfNavPolygon.h"

namespace TOK {

// The union of p and q across p's edge eP, which is q's edge eQ.
NavPolygon MergeTwoPolygons(const NavPolygon& p, int32_t eP, const NavPolygon& q, int32_t eQ);
void MergePolygonList(NavPolygonList& list);

} // namespace TOK
