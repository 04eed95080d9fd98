// Area tests. The circle test stays in 32 bits while its operands are small
// enough that no square can overflow, which is the common case on the map.
#include "BAS/Core/crArea.h"

#include <algorithm>

#include "BAS/Core/crGeom2D.h"
#include "BAS/Core/crIntWrap.h"

namespace BAS {

namespace {

constexpr int32_t kSmall = 46341;  // the first value whose square leaves 32 bits

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

} // namespace

bool CircleAreaContains(const Point& centre, int32_t radius, const Point& p)
{
    const int64_t dx = int64_t{p.x} - centre.x, dy = int64_t{p.y} - centre.y;
    if (radius < kSmall && radius > -kSmall && Abs64(dx) + Abs64(dy) < kSmall) {
        const int32_t x = static_cast<int32_t>(dx), y = static_cast<int32_t>(dy);
        return x * x + y * y <= radius * radius;
    }
    return dx * dx + dy * dy <= int64_t{radius} * radius;
}

int CircleBoxOverlap(const Point& centre, int32_t radius, const Box& box)
{
    const int64_t cx = centre.x, cy = centre.y, r = radius;
    if (cx + r < box.min.x || cy + r < box.min.y || cx - r >= box.max.x || cy - r >= box.max.y) return 0;
    const int64_t dx0 = Abs64(cx - box.min.x), dx1 = Abs64(cx - box.max.x);
    const int64_t dy0 = Abs64(cy - box.min.y), dy1 = Abs64(cy - box.max.y);
    const int64_t farX = std::max(dx0, dx1), farY = std::max(dy0, dy1);
    const int64_t nearX = std::min(dx0, dx1), nearY = std::min(dy0, dy1);
    const int64_t r2 = r * r;
    if (farX * farX + farY * farY <= r2) return 1;
    if (nearX * nearX + nearY * nearY <= r2) return 2;
    const bool inX = box.min.x <= cx && cx < box.max.x, inY = box.min.y <= cy && cy < box.max.y;
    const bool inWideX = box.min.x - r <= cx && cx < box.max.x + r;
    const bool inWideY = box.min.y - r <= cy && cy < box.max.y + r;
    return (inWideX && inY) || (inX && inWideY) ? 2 : 0;
}

bool LineAreaContains(const Point& a, const Point& b, int32_t radius, const Point& p)
{
    return DistSqPointSegment2D(a, b, p) <= int64_t{radius} * radius;
}

int LineAreaBoxOverlap(const Point& a, const Point& b, int32_t radius, const Box& box)
{
    if (box.Contains2D(a) && box.Contains2D(b)) return 2;
    const int64_t r2 = int64_t{radius} * radius;
    const Point corners[4] = {{box.min.x, box.min.y}, {box.min.x, box.max.y}, {box.max.x, box.min.y},
                              {box.max.x, box.max.y}};
    int within = 0;
    for (const Point& c : corners) within += DistSqPointSegment2D(a, b, c) < r2;
    if (within == 4) return 1;
    if (within > 0) return 2;
    // Every corner is out of reach: the line can still pass through the box,
    // which it does when it crosses the box grown by the radius.
    const Point lo(Sub32(box.min.x, radius), Sub32(box.min.y, radius));
    const Point hi(Add32(box.max.x, radius), Add32(box.max.y, radius));
    const Point grown[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
    for (int i = 0; i < 4; ++i)
        if (SegmentsCross2D(a, b, grown[i], grown[(i + 1) % 4])) return 2;
    return 0;
}

} // namespace BAS
