#pragma once
// Cutting polygons by planes: a plane splits a ring into the parts on its
// positive and its negative side (points within 1.0 of it count as on it and
// go to the positive part), and boxes cut by their four vertical sides.
#include <cstdint>

#include "TOK/Path/pfNavPolygon.h"

namespace TOK {

// Where edge a-b (pool indices) meets the plane, welded; b itself when it
// lies on the plane, a or b when the crossing welds to them. False past b.
bool SegmentPlaneCrossing(uint32_t a, uint32_t b, const NavPlane& plane, uint32_t& x);
// Each part of the source's kind; a part of fewer than 3 corners stays empty.
void SplitPolygonByPlane(const NavPolygon& polygon, const NavPlane& plane, NavPolygon& positive, NavPolygon& negative);
// Cuts every polygon of the list by the box's four sides; the outer parts
// stay too unless bInnerOnly.
void CutPolygonsByBox(NavPolygonList& list, const NavBounds& box, bool bInnerOnly);
// A polygon meeting the box is cut along the box grown by 20; one apart from
// it comes back whole. Neighbour maps are emptied either way.
void CutPolygonByBox(NavPolygon& polygon, const NavBounds& box, NavPolygonList& out);

} // namespace TOK
