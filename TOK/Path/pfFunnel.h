#pragma once
// The line pulled taut through a corridor. The corridor is unfolded into the
// ground plane first (each surface polygon turned into the plane of the one
// before it), so the funnel works in the plane; its corners, and the points
// where the line crosses each portal on the way, are mapped back onto the
// mesh, keeping the line on the surface of every polygon it passes.
#include <vector>

#include "TOK/Path/pfNavPolygon.h"

namespace TOK {

// p dropped vertically onto the plane; p itself when the plane stands upright.
NavPoint DropOntoPlane(const NavPoint& p, const NavPlane& plane);

// start, the corners and crossings, goal; start and goal dropped onto the
// first and the last polygon. Consecutive corridor polygons are neighbours.
void PullStringThroughCorridor(const std::vector<NavPolygon*>& corridor, const NavPoint& start, const NavPoint& goal,
                               std::vector<NavPoint>& out);

} // namespace TOK
