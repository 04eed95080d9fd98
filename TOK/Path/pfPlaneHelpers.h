#pragma once
// Plane helpers of movement collision and the obstacle sweeps: only x and y
// of the points take part, and every result point has z 0.
#include "TOK/Path/pfNavPoint.h"

namespace TOK {

// The distance from p to the segment a-b; a segment of length 0 is its start.
float DistPointToSegment2D(const NavPoint& p, const NavPoint& a, const NavPoint& b);

// Where the infinite line through a and b meets the circle of radius r around
// c. A tangent, and a line through two equal points, meet nothing. The order
// of the two points is fixed: sweeps pick between them by it.
bool PathIntersectLineCircle(float r, const NavPoint& a, const NavPoint& b, const NavPoint& c, NavPoint& x1,
                             NavPoint& x2);

// The crossing x of the lines a-b and c-d, in double precision, with its
// parameters ua along a-b and ub along c-d; false only for exactly parallel
// lines, which leaves the outputs alone.
bool LineIntersectionParams(const NavPoint& a, const NavPoint& b, const NavPoint& c, const NavPoint& d, NavPoint& x,
                            double& ua, double& ub);

} // namespace TOK
