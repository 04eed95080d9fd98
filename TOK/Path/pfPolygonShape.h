#pragma once
// Polygon operations in space: hulls, grown outlines, tilting, planes
// compared and crossed, points against surfaces, and the slanted walls along
// the open edges of a polygon list.
#include <cstdint>

#include "TOK/Path/pfNavPolygon.h"

namespace TOK {

void ConvexHull(const NavPolygon& polygon, NavPolygon& hull);
// The outline grown by d, every corner cut by one extra point.
void OffsetPolygon(const NavPolygon& polygon, float d, NavPolygon& grown);
// Grows every obstacle outline into the grown-outline list.
void OffsetPolygonList(float d);
// The segment (pool indices) where two polygons cross in space.
bool PolygonIntersection3D(NavPolygon& a, NavPolygon& b, uint32_t& uStart, uint32_t& uEnd);
// A copy turned about the line where its plane meets the line a-b, by the
// angle of a-b against the ground.
NavPolygon TiltPolygonBySegment(NavPolygon& polygon, const NavPoint& a, const NavPoint& b);
float PlaneAngle(NavPolygon& p, NavPolygon& q);
bool IsCoplanar(NavPolygon& p, NavPolygon& q);
// q laid into the ground frame unless it already lies in p's plane.
NavPolygon ProjectIntoPlane(NavPolygon& p, NavPolygon& q);
bool PointInPolygon3D(NavPolygon& polygon, const NavPoint& p);
float DistanceToPolygon(NavPolygon& polygon, const NavPoint& p);
void PolygonsInBox(NavPolygonList& list, const NavBounds& box, NavPolygonList& out);
// One wall per edge without a neighbour in the list, leaning over its own
// polygon by 45 degrees, width units wide.
void BorderWalls(NavPolygonList& list, float width, NavPolygonList& out);

} // namespace TOK
