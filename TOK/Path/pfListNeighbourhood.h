#pragma once
// Neighbours within one polygon list, from exactly shared pool vertices: ids
// become list positions, and polygons sharing both ends of an edge are
// linked across it. The merge and the border walls work on this.
#include "TOK/Path/pfNavPolygon.h"

namespace TOK {

void RebuildListNeighbourhood(NavPolygonList& list);

} // namespace TOK
