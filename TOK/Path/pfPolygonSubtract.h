#pragma once
// Taking one convex polygon out of another. SubtractPolygon is exact: the
// clipper traces crossing boundaries, a hole becomes a keyhole ring cut into
// convex pieces. ClipByConvexPolygon cuts by the vertical planes through the
// cutter's edges, which is cheaper and leaves more pieces.
#include "TOK/Path/pfNavPolygon.h"

namespace TOK {

enum PolygonRelationKind : int { prApart = 0, prOverlap = 1, prHole = 2, prInside = 3 };

// a the polygon to cut, b the cutter, both convex and counter-clockwise:
// apart, touching or overlapping, b strictly inside a, or a inside b.
int PolygonRelation(NavPolygon& a, NavPolygon& b);
// Appends the pieces of a outside b.
void SubtractPolygon(NavPolygon& a, NavPolygon& b, NavPolygonList& out);
// Appends the pieces of p outside the convex polygon c.
void ClipByConvexPolygon(NavPolygon& p, NavPolygon& c, NavPolygonList& out);
// b taken out of a where both lie in one plane; a whole otherwise.
void SubtractPolygon3D(NavPolygon& a, NavPolygon& b, NavPolygonList& out);

} // namespace TOK
