// Direction and rotation operations on integer vectors. Vectors are turned
// into floats, normalised with the fast inverse square root and truncated back,
// so small differences from exact math are part of the stored results.
#include "BAS/Core/crDirection.h"

#include <algorithm>
#include <cmath>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"

namespace BAS {

namespace {

struct V3 {
    float x, y, z;
};

V3 ToFloat(const Point& p) { return {float(p.x), float(p.y), float(p.z)}; }
// Counts a missing z as 0, so that the kNoZ marker does not enter the length as if it were a
// coordinate.
V3 ToFloatNoZAsZero(const Point& p) { return {float(p.x), float(p.y), p.HasZ() ? float(p.z) : 0.0f}; }
float Dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(const V3& a, const V3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 Scale(const V3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
V3 Add(const V3& a, const V3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
// The length comes out only close to 1, because the inverse square root is an approximation.
V3 Unit(const V3& a) { return Scale(a, FastInvSqrt(Dot(a, a))); }
Point Truncate(const V3& v) { return {TruncToInt32(v.x), TruncToInt32(v.y), TruncToInt32(v.z)}; }
// trunc(v * 4096 / d), in that order of operations.
Point ScaleTo4096(const V3& v, float d)
{
    return Truncate({v.x * 4096.0f / d, v.y * 4096.0f / d, v.z * 4096.0f / d});
}

// The approximate normalisation can leave a cosine just outside [-1, 1].
float AcosClamped(float c) { return std::acos(std::clamp(c, -1.0f, 1.0f)); }

} // namespace

Point Point::Normalize4096() const
{
    const V3 v = ToFloatNoZAsZero(*this);
    const float scale = 4096.0f * FastInvSqrt(Dot(v, v));
    // A point without z stays without it. For (3, 0, 4) the scale is about 4096 / 5, and the
    // result is near (2457, 0, 3276).
    return {TruncToInt32(v.x * scale), TruncToInt32(v.y * scale), HasZ() ? TruncToInt32(v.z * scale) : kNoZ};
}

int32_t Point::AngleBetween(const Point& a, const Point& b)
{
    int32_t dot = Add32(Mul32(a.x, b.x), Mul32(a.y, b.y));
    // The z product counts only when both points have one; otherwise the dot product is taken in
    // the plane.
    if (a.HasZ() && b.HasZ()) dot = Add32(dot, Mul32(a.z, b.z));
    const int32_t lengths = Mul32(a.Len(), b.Len());
    if (lengths == 0) return 0;
    // Half pi minus the arcsine is the arccosine. Perpendicular vectors have a dot product of 0
    // and give about 90; the fraction of a degree is dropped.
    return TruncToInt32((kHalfPi - Asin(double(dot) / double(lengths))) / kRadiansPerDegree);
}

Point Point::RotateAxis(const Point& p, const Point& axis, float sine, float cosine)
{
    const V3 k = Unit(ToFloat(axis));
    const V3 v = ToFloat(p);
    // Rodrigues' formula: the part along the axis is kept and the rest turns around it. With sine
    // 1 and cosine 0, (4096, 0, 0) about the z axis becomes about (0, 4096, 0). Both points need a
    // real z, since ToFloat does not test for it.
    const V3 r = Add(Add(Scale(v, cosine), Scale(Cross(k, v), sine)), Scale(k, Dot(k, v) * (1.0f - cosine)));
    return Truncate(r);
}

Point Point::RotateAxisDegrees(const Point& p, const Point& axis, float degrees)
{
    const float radians = degrees * kRadiansPerDegreeF;
    return RotateAxis(p, axis, std::sin(radians), std::cos(radians));
}

Point SlerpDirection(const Point& a, const Point& b, int32_t t)
{
    const V3 va = Scale(ToFloat(a), 1.0f / 4096), vb = Scale(ToFloat(b), 1.0f / 4096);
    // The product of both squared lengths lets a single inverse square root normalise the dot
    // product. It is 0 when either vector is, and b is returned.
    const float n = Dot(va, va) * Dot(vb, vb);
    if (n == 0) return b;
    const float w = AcosClamped(Dot(va, vb) * FastInvSqrt(n));
    // Equal directions would make the final division one by sin(0).
    if (w == 0) return b;
    const float f = float(t) / 4096;
    // At t = 4096 the weights are sin(w) and 0, leaving a; at t = 0 they are 0 and sin(w), leaving
    // b.
    const V3 mix = Add(Scale(va, std::sin(f * w)), Scale(vb, std::sin((1 - f) * w)));
    return ScaleTo4096(mix, std::sin(w));
}

AxisAngle ComposeAxisAngles(const Point& axis1, int32_t angle1, const Point& axis2, int32_t angle2)
{
    if (axis1.x == 0 && axis1.y == 0 && axis2.x == 0 && axis2.y == 0) {
        // With both axes on z the angles simply add or subtract, without rounding. Angles 600
        // about +z and 200 about -z give 400 about the first axis. The product is formed in 64
        // bits so that it cannot overflow.
        const bool sameWay = int64_t{axis1.z} * axis2.z >= 1;
        return {axis1, sameWay ? Add32(angle1, angle2) : Sub32(angle1, angle2)};
    }
    // No rotation has no axis of its own and its half angle has sine 0, so a fixed z axis is
    // answered.
    if (angle1 == 0 && angle2 == 0) return {Point(0, 0, 4096), 0};

    constexpr float kHalfAnglePerMinute = 0.00014544410f;  // pi / 21,600
    const V3 a = Unit(ToFloat(axis1)), b = Unit(ToFloat(axis2));
    const float h1 = float(angle1) * kHalfAnglePerMinute, h2 = float(angle2) * kHalfAnglePerMinute;
    const float c1 = std::cos(h1), s1 = std::sin(h1), c2 = std::cos(h2), s2 = std::sin(h2);
    // q2 * q1: the first rotation is applied first.
    const float w = c1 * c2 - Dot(a, b) * s1 * s2;
    const V3 v = Add(Add(Scale(a, s1 * c2), Scale(b, c1 * s2)), Scale(Cross(b, a), s1 * s2));
    float half = AcosClamped(w);
    // Negating the half angle flips both the axis, through the sine below, and the angle. The
    // rotation is the same, but the axis comes out with z not below 0.
    if (v.z < 0) half = -half;
    // 6875.494 is 21,600 / pi, which turns half the angle in radians into the whole angle in
    // minutes of arc.
    return {ScaleTo4096(v, std::sin(half)), TruncToInt32(half * 6875.494f)};
}

AxisAngle ComposeAxisAnglesDegrees(const Point& axis1, int32_t degrees1, const Point& axis2, int32_t degrees2)
{
    AxisAngle r = ComposeAxisAngles(axis1, Mul32(degrees1, 60), axis2, Mul32(degrees2, 60));
    // Integer division cuts toward zero, so 5399 minutes become 89 degrees, not 90.
    r.angle /= 60;
    return r;
}

} // namespace BAS
