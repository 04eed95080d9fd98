#pragma once
// The small operations the movement queries over the navigation mesh share:
// the slide of a movement along a contact plane, the floor under a point, the
// edge where a ray leaves a polygon, the crease of two planes and a plane's
// level line.
#include <cstdint>

#include "TOK/Path/pfNavPolygon.h"

namespace TOK {

// The part of m along the plane, of length l, turned so that it does not
// point into the plane seen from p.
NavPoint SlideVector(const NavPoint& m, const NavPoint& p, NavPlane plane, float l);
// The polygon of kind 0 or more whose plane lies nearest to p straight above
// or below it, with the point on it; false for none.
bool FindFloorAtPoint(NavPolygonList& list, const NavPoint& p, NavPolygon& floor, NavPoint& x);
// The edge where the ray from p along d leaves the polygon, in x and y, with
// the crossing at the ray's height there; -1 for none. A later edge wins ties.
int32_t FarthestEdgeCrossing(const NavPoint& d, const NavPolygon& polygon, const NavPoint& p, NavPoint& x);
// The direction of the line where the planes meet, turned along v, of length l.
NavPoint CreaseDirection(const NavPlane& a, const NavPlane& b, const NavPoint& v, float l);
// The point of the plane's level line at height q.z nearest to q; never
// asked of a level plane, which has no such line.
NavPoint ProjectOntoPlaneAtHeight(const NavPlane& plane, const NavPoint& q);

} // namespace TOK
