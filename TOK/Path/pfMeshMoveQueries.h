#pragma once
// The two movement queries of the pathfinding debug view, over the mesh it
// shows: a point that slides along whatever stops it, and a point swept
// across the mesh polygons by their neighbour links, falling off an open
// edge or stopped there as const.FallFromEdges says. Both report what they
// passed and touched, for drawing.
#include <cstdint>
#include <vector>

#include "TOK/Path/pfNavPolygon.h"

namespace TOK {

// Moves s by m, sliding along each contact plane, seven slides at most; e is
// the end. positions receives the start, every contact and the end; segments
// a pair of points a slide; hits every polygon hit; nearby the collision
// polygons around what the movement covered. The kind of the last polygon
// hit, 0 for none; a movement shorter than 0.0001 changes nothing.
int32_t SlideAlongMesh(NavPoint s, NavPoint m, NavPoint& e, NavPolygonList& nearby, std::vector<NavPoint>& positions,
                       std::vector<NavPoint>& segments, NavPolygonList& hits);
// Sweeps s by m over the mesh, six steps at most, and pulls an end off the
// mesh back towards s. True when s lies on no mesh polygon or over no floor,
// or when the point fell from an edge.
bool SweepAlongMesh(const NavPoint& s, const NavPoint& m, NavPoint& e, NavPolygonList& nearby,
                    std::vector<NavPoint>& firstSegments, std::vector<NavPoint>& secondSegments, NavPolygonList& hits);

} // namespace TOK
