#pragma once
// Whether a segment passes through the inside of a box, on integers, x and y
// only: the segment's extent must reach into the box and the line through it
// must split the box's corners.
#include "BAS/Core/crPoint.h"

namespace TOK {

bool SegmentTouchesBox(const BAS::Point& p, const BAS::Point& q, const BAS::Box& box);

} // namespace TOK
