#include "TOK/Path/pfSegmentBox.h"

#include <algorithm>

namespace TOK {

namespace {

// The side of (x, y) of the line through p and q: -1, 0 or 1. Formed as
// (x - q.x)(p.y - q.y) + (y - q.y)(q.x - p.x), exact for any coordinates.
int SideOfLine(const BAS::Point& p, const BAS::Point& q, int32_t x, int32_t y)
{
    using Wide = __int128;
    const Wide f = Wide(int64_t(x) - q.x) * (int64_t(p.y) - q.y) + Wide(int64_t(y) - q.y) * (int64_t(q.x) - p.x);
    return (f > 0) - (f < 0);
}

} // namespace

bool SegmentTouchesBox(const BAS::Point& p, const BAS::Point& q, const BAS::Box& box)
{
    if (std::min(p.x, q.x) >= box.max.x || std::min(p.y, q.y) >= box.max.y || std::max(p.x, q.x) <= box.min.x ||
        std::max(p.y, q.y) <= box.min.y)
        return false;
    const int iFirst = SideOfLine(p, q, box.min.x, box.min.y);
    // Opposite signs only: a corner on the line splits nothing.
    return SideOfLine(p, q, box.max.x, box.min.y) * iFirst < 0 || SideOfLine(p, q, box.max.x, box.max.y) * iFirst < 0 ||
           SideOfLine(p, q, box.min.x, box.max.y) * iFirst < 0;
}

} // namespace TOK
