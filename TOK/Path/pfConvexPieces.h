#pragma once
// Cuts a simple counter-clockwise polygon into convex pieces: ear clipping
// records a diagonal per ear, then every diagonal that is convex at both of
// its ends is dropped and the ring is cut along the rest. A convex polygon
// comes back whole.
#include "TOK/Path/pfNavPolygon.h"

namespace TOK {

// Appends the pieces, each of the polygon's kind. Where ear clipping finds no
// ear in a whole turn it stops, and the pieces follow the diagonals so far.
void DecomposeIntoConvexPieces(const NavPolygon& polygon, NavPolygonList& out);

} // namespace TOK
