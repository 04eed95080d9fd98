#pragma once
// The neighbourhood of mesh 0's current set: after every change the polygons
// are numbered in bucket order, located, and linked to the polygons across
// their edges, so that the geometric search can walk from polygon to polygon.
// Two neighbours must meet along exactly one edge: T-junction vertices of a
// neighbouring bucket are inserted first, and a shared stretch split into
// several edges on both sides is collapsed into one.
#include "TOK/Path/pfNavMesh.h"

namespace TOK {

// Nothing unless the neighbourhood is dirty; a changed mesh is rebuilt once,
// however many searches follow.
void RebuildNeighbourhood(NavMesh& mesh);

} // namespace TOK
