#pragma once
// Integer geometry in the ground plane over world points. Only x and y take
// part unless a function says otherwise; points produced have no z. Products
// are taken in the widths the engine has always used (32-bit side values,
// 64-bit determinants), wrapping rather than trapping beyond world ranges.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"

namespace BAS {

using Polygon2D = std::vector<Point>;

// Exact crossing of two lines, truncated toward zero; out.z is left alone.
bool IntersectLines2D(const Point& p1, const Point& p2, const Point& p3, const Point& p4, Point& out);
// t is the crossing's position along p1->p2, not tested against 0..1.
bool IntersectLineSegment2D(const Point& p1, const Point& p2, const Point& q1, const Point& q2, float& t);

struct ClosestPoints3D {
    Point onP;
    Point onQ;
    double s = 0;
    double t = 0;
};
bool ClosestPointsOfLines3D(const Point& p1, const Point& p2, const Point& q1, const Point& q2, ClosestPoints3D& out);

// A tangent line misses. The radius is squared in 32 bits.
bool IntersectLineCircle2D(const Point& p1, const Point& p2, const Point& centre, int32_t radius, Point& out1,
                           Point& out2);
// The same with the radius squared in 64 bits, right for every radius.
bool IntersectLineCircle2DWide(const Point& p1, const Point& p2, const Point& centre, int32_t radius, Point& out1,
                               Point& out2);

// Wraps when the distance reaches 46,341: the low 32 bits of the wide one.
int32_t DistSqPointSegment2D(const Point& a, const Point& b, const Point& p);
// The squared distance, exact in 64 bits.
uint64_t DistSqPointSegment2DWide(const Point& a, const Point& b, const Point& p);
bool SegmentsCross2D(const Point& p1, const Point& p2, const Point& q1, const Point& q2);

bool PolygonCrossesSegment2D(const Point* polygon, uint32_t count, const Point& s0, const Point& s1);
bool PointInConvexPolygon2D(const Point& p, const Point* polygon, uint32_t count);
Point PolygonCentroid2D(const Point* polygon, uint32_t count);
bool ConvexPolygonsIntersect2D(const Point* a, uint32_t na, const Point* b, uint32_t nb);

// Gift wrapping from the point of largest y (smallest x among those).
void ConvexHull(const Point* points, uint32_t count, Polygon2D& out);
// Keeps the part where the side value against a->b is negative.
void ClipPolygonByLine2D(const Point& a, const Point& b, const Point* polygon, uint32_t count, Polygon2D& out);
// Moves every edge outward by distance (inward when negative), within the
// bounding box grown by the same distance. |distance| must stay below 46,341.
void InflateConvexPolygon2D(const Point* polygon, uint32_t count, int32_t distance, Polygon2D& out);

} // namespace BAS
