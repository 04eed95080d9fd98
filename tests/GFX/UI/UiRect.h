#pragma once
// Interface boxes as the tests write them: min and max corners, no z.
#include "BAS/Core/crPoint.h"

inline BAS::Box Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return BAS::Box(BAS::Point(x0, y0), BAS::Point(x1, y1));
}
