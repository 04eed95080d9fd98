#pragma once
// One straight movement against a list of collision polygons: floors stop it
// where it crosses them over the mesh, walls where it comes within reach.
#include <cstdint>

#include "TOK/Path/pfNavMesh.h"

namespace TOK {

// The index of the polygon that stops the movement m from s first, -1 for
// none; e is where it stops (s + m without a stop) and plane, written only on
// a stop, the contact plane. Of equal stops the earlier polygon wins. A wall
// already within reach at the start stops the movement there unless it moves
// away, or, after the first slide (notFirst), along it.
int32_t HitTestMovement(NavMesh& mesh, const NavPoint& s, const NavPoint& m, bool bNotFirst, NavPoint& e,
                        NavPlane& plane, NavPolygonList& polygons, bool bSkipFloors);

} // namespace TOK
