#pragma once
// Wings: margins of twice the class radius cut along the open edges of the
// current set, so that a walker's centre keeps its distance from water,
// steep ground, obstacles and the map's rim. Each bucket is walled on its
// own, and an edge on a bucket border counts as open only where the
// neighbouring bucket has no ground across it: the mesh stays one piece.
#include "TOK/Path/pfNavMesh.h"

namespace TOK {

// Cumulative: every call cuts the margins again from the current set.
void BuildWingsForAllBuckets(NavMesh& mesh);

} // namespace TOK
