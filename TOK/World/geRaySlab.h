#pragma once
// The slab test behind IntersectRayAABB, inline for the per-object ray
// loop: each object's ray then stays in registers from its frame's
// transform to the hit, with the same operations in the same order.
#include <utility>

#include "TOK/World/geRayPrimitives.h"

namespace TOK {

inline constexpr float kRayTolerance = 0.001f;

inline BAS::Vector3f RayPointAt(const BAS::Vector3f& origin, const BAS::Vector3f& direction, float t)
{
    return {origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z};
}

inline int RaySlabHit(const FloatBox& box, const BAS::Vector3f& origin, const BAS::Vector3f& direction,
                      BAS::Vector3f& hit)
{
    constexpr float kFar = 3.4e38f;
    float tMin = -kFar, tMax = kFar;
    float BAS::Vector3f::*const axes[] = {&BAS::Vector3f::z, &BAS::Vector3f::y, &BAS::Vector3f::x};
    for (float BAS::Vector3f::*axis : axes) {
        const float d = direction.*axis, o = origin.*axis;
        const float lo = box.min.*axis, hi = box.max.*axis;
        if (-kRayTolerance < d && d < kRayTolerance) {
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
    hit = RayPointAt(origin, direction, tMin > 0 ? tMin : tMax);
    return 0;
}

} // namespace TOK
