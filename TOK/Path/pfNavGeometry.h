#pragma once
// The small geometric tests of navigation, on float points. Their tolerances
// are fixed and every caller shares their tie rules: orientation 0.0001,
// closeness to a line 3.0 in the clipper's tests, planes 1.0, segment extents
// 0.01. Only x and y take part unless a test says otherwise.
#include "TOK/Path/pfNavPolygon.h"

namespace TOK {

inline constexpr float kNavEpsilon = 0.0001f;
inline constexpr float kNearLineTolerance = 3.0f;
inline constexpr float kPlaneTolerance = 1.0f;
inline constexpr float kExtentTolerance = 0.01f;

// a, b, c counter-clockwise or collinear within the tolerance.
bool IsLeftOrOn(const NavPoint& a, const NavPoint& b, const NavPoint& c);
// c strictly left of a->b.
bool IsStrictlyLeft(const NavPoint& a, const NavPoint& b, const NavPoint& c);
// Where q lies against the wedge at p between the rays through a and b:
// 0 inside or on a ray, -1 beyond the ray through a, 1 beyond the ray
// through b, 2 behind the apex.
int ClassifyInWedge(const NavPoint& p, const NavPoint& a, const NavPoint& b, const NavPoint& q);
// p closer than 2 · tol to the line through a and b (the length is 3-D).
bool NearLine(const NavPoint& a, const NavPoint& p, const NavPoint& b, float tol);
// p within the extent of a-b, widened by tol, on the segment's dominant axis.
bool WithinSegmentExtent(const NavPoint& a, const NavPoint& p, const NavPoint& b, float tol);
// As above, with the heights checked first when the segment is not level.
bool WithinSegmentExtent3D(const NavPoint& a, const NavPoint& p, const NavPoint& b, float tol);
bool PointOnSegment(const NavPoint& a, const NavPoint& p, const NavPoint& b, float tol);

// The crossing of two lines, in double precision; z of the point is 0.
bool LineIntersection2D(const NavPoint& p1, const NavPoint& p2, const NavPoint& p3, const NavPoint& p4, NavPoint& x);
// The crossing of two segments, each end widened by 0.01.
bool SegmentCrossingPoint(const NavPoint& p1, const NavPoint& p2, const NavPoint& p3, const NavPoint& p4, NavPoint& x);
// A crossing with no end near the other segment's line.
bool SegmentsCrossProperly(const NavPoint& p0, const NavPoint& p1, const NavPoint& p2, const NavPoint& p3);
// A proper crossing, or an end lying on the other segment.
bool SegmentsTouch(const NavPoint& p0, const NavPoint& p1, const NavPoint& p2, const NavPoint& p3);
// The clipper's crossing: strict in the plane, more than 3 units from every
// end, and the two points at the crossing at most 3 apart in 3-D. s and t are
// the parameters along p0-p1 and q0-q1.
bool SegmentsCross3D(const NavPoint& p0, const NavPoint& p1, const NavPoint& q0, const NavPoint& q1, float& s,
                     float& t);
// Where the line through a and b meets the circle of radius 600 around c.
bool LineCircle600(const NavPoint& a, const NavPoint& b, const NavPoint& c, NavPoint& x1, NavPoint& x2);

// The line from-to (not limited to the segment) against a plane.
bool LinePlaneIntersection(const NavPoint& from, const NavPoint& to, const NavPlane& plane, NavPoint& x, float& t);
// The common line of two planes: a point on it and its direction.
bool PlanesLine(const NavPlane& a, const NavPlane& b, NavPoint& point, NavPoint& dir);
NavPlane PlaneFromPoints(const NavPoint& p0, const NavPoint& p1, const NavPoint& p2);
// 0 within 1.0 of the plane, else the sign of the distance.
int PlaneSide(const NavPlane& plane, const NavPoint& p);
bool IsOnPlane(const NavPlane& plane, const NavPoint& p);

} // namespace TOK
