#pragma once
// The two single-precision ray tests that picking, gizmos and the script
// geometry share. A ray is an origin and a direction of any length; its
// points are origin + t * direction for t >= 0. Tolerances are 0.001.
#include "BAS/Core/crMath.h"

namespace TOK {

struct FloatSphere {
    BAS::Vector3f centre;
    float radius = 0;
};

// Closed: points on a face are inside.
struct FloatBox {
    BAS::Vector3f min;
    BAS::Vector3f max;
};

// 0 on a hit, the hit written (the exit point when the origin is inside);
// -1 on a miss.
int IntersectRayAABB(const FloatBox& box, const BAS::Vector3f& origin, const BAS::Vector3f& direction,
                     BAS::Vector3f& hit);

// -1 miss, 0 hit from outside, 1 hit with the origin inside or on the
// sphere (the exit point), 2 tangent; the hit is written unless -1.
int IntersectRaySphere(const FloatSphere& sphere, const BAS::Vector3f& origin, const BAS::Vector3f& direction,
                       BAS::Vector3f& hit);

} // namespace TOK
