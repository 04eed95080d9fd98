#pragma once
// Area tests behind the map's area enumerations: circles, boxes and thick
// lines in the ground plane (z is ignored). Overlap results are 0 none,
// 1 the box lies wholly inside the area, 2 partial.
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace BAS {

// The boundary counts as inside.
bool CircleAreaContains(const Point& centre, int32_t radius, const Point& p);
int CircleBoxOverlap(const Point& centre, int32_t radius, const Box& box);

// A thick line covers the points within radius of the segment a-b.
bool LineAreaContains(const Point& a, const Point& b, int32_t radius, const Point& p);
int LineAreaBoxOverlap(const Point& a, const Point& b, int32_t radius, const Box& box);

} // namespace BAS
