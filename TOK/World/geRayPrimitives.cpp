// Slab and quadratic ray tests, in the order of operations that the hit
// points of saved and replayed games depend on.
#include "TOK/World/geRayPrimitives.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace TOK {

namespace {

constexpr float kEpsilon = 0.001f;
constexpr float kFar = 3.4e38f;

BAS::Vector3f PointAlong(const BAS::Vector3f& origin, const BAS::Vector3f& direction, float t)
{
    return {origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z};
}

float Dot(const BAS::Vector3f& a, const BAS::Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

int IntersectRayAABB(const FloatBox& box, const BAS::Vector3f& origin, const BAS::Vector3f& direction,
                     BAS::Vector3f& hit)
{
    float tMin = -kFar, tMax = kFar;
    float BAS::Vector3f::*const axes[] = {&BAS::Vector3f::z, &BAS::Vector3f::y, &BAS::Vector3f::x};
    for (float BAS::Vector3f::*axis : axes) {
        const float d = direction.*axis, o = origin.*axis;
        const float lo = box.min.*axis, hi = box.max.*axis;
        if (-kEpsilon < d && d < kEpsilon) {
            if (o < lo || o > hi)
                return -1;
            continue;
        }
        const float fInverse = 1.0f / d;
        float t1 = (lo - o) * fInverse, t2 = (hi - o) * fInverse;
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > tMin)
            tMin = t1;
        if (t2 < tMax)
            tMax = t2;
        if (tMin > tMax || tMax < 0)
            return -1;
    }
    hit = PointAlong(origin, direction, tMin > 0 ? tMin : tMax);
    return 0;
}

int IntersectRaySphere(const FloatSphere& sphere, const BAS::Vector3f& origin, const BAS::Vector3f& direction,
                       BAS::Vector3f& hit)
{
    const BAS::Vector3f m{origin.x - sphere.centre.x, origin.y - sphere.centre.y, origin.z - sphere.centre.z};
    const float c = Dot(m, m) - sphere.radius * sphere.radius;
    const float a = Dot(direction, direction);
    const float b = 2 * Dot(direction, m);
    const float disc = b * b - 4 * a * c;
    if (disc > kEpsilon) {
        const float s = std::sqrt(disc);
        const float t1 = (s - b) / (2 * a), t2 = (-b - s) / (2 * a);
        const bool bFirst = t1 > -kEpsilon, bSecond = t2 > -kEpsilon;
        if (!bFirst && !bSecond)
            return -1;
        const float t = bFirst && bSecond ? std::min(t1, t2) : (bFirst ? t1 : t2);
        hit = PointAlong(origin, direction, t);
        return c < kEpsilon ? 1 : 0;
    }
    if (disc > -kEpsilon) {
        if (-b < -kEpsilon)
            return -1;  // the touching point lies behind the origin
        hit = PointAlong(origin, direction, -b / (2 * a));
        return 2;
    }
    return -1;
}

} // namespace TOK
