// Slab and quadratic ray tests, in the order of operations that the hit
// points of saved and replayed games depend on.
#include "TOK/World/geRayPrimitives.h"

#include <algorithm>
#include <cmath>

#include "TOK/World/geRaySlab.h"

namespace TOK {

namespace {

float Dot(const BAS::Vector3f& a, const BAS::Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

int IntersectRayAABB(const FloatBox& box, const BAS::Vector3f& origin, const BAS::Vector3f& direction,
                     BAS::Vector3f& hit)
{
    return RaySlabHit(box, origin, direction, hit);
}

int IntersectRaySphere(const FloatSphere& sphere, const BAS::Vector3f& origin, const BAS::Vector3f& direction,
                       BAS::Vector3f& hit)
{
    const BAS::Vector3f m{origin.x - sphere.centre.x, origin.y - sphere.centre.y, origin.z - sphere.centre.z};
    const float c = Dot(m, m) - sphere.radius * sphere.radius;
    const float a = Dot(direction, direction);
    const float b = 2 * Dot(direction, m);
    const float disc = b * b - 4 * a * c;
    if (disc > kRayTolerance) {
        const float s = std::sqrt(disc);
        const float t1 = (s - b) / (2 * a), t2 = (-b - s) / (2 * a);
        const bool bFirst = t1 > -kRayTolerance, bSecond = t2 > -kRayTolerance;
        if (!bFirst && !bSecond)
            return -1;
        const float t = bFirst && bSecond ? std::min(t1, t2) : (bFirst ? t1 : t2);
        hit = RayPointAt(origin, direction, t);
        return c < kRayTolerance ? 1 : 0;
    }
    if (disc > -kRayTolerance) {
        if (-b < -kRayTolerance)
            return -1;  // the touching point lies behind the origin
        hit = RayPointAt(origin, direction, -b / (2 * a));
        return 2;
    }
    return -1;
}

} // namespace TOK
