#pragma once
// Directions and orientations: fixed-point unit vectors (length 4096) and
// axis-and-angle rotations with angles in minutes of arc (21,600 per turn).
// All of it is single precision, as the orientations stored in saves expect.
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace BAS {

// t in 1/4096: t = 0 gives b, t = 4096 gives a.
Point SlerpDirection(const Point& a, const Point& b, int32_t t);

struct AxisAngle {
    Point axis;
    int32_t angle = 0;
};

// angle1 about axis1 followed by angle2 about axis2, in minutes of arc.
AxisAngle ComposeAxisAngles(const Point& axis1, int32_t angle1, const Point& axis2, int32_t angle2);
// The same with whole degrees in and out.
AxisAngle ComposeAxisAnglesDegrees(const Point& axis1, int32_t degrees1, const Point& axis2, int32_t degrees2);

} // namespace BAS
