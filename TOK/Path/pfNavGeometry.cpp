/*
 * Answers navigation's orientation, distance and crossing questions with signed areas, line
 * equations and plane distances, keeping no state between calls. Small tests build larger ones: a
 * line crossing becomes a segment crossing once its point passes both extents, and a touch is a
 * proper crossing or an end on the other segment. Points and parameters returned by reference
 * count only after a true result.
 */
#include "TOK/Path/pfNavGeometry.h"

#include <cmath>

namespace TOK {

namespace {

float Cross2D(const NavPoint& u, const NavPoint& v) { return u.x * v.y - u.y * v.x; }

int SignWithin(float f) { return f > kNavEpsilon ? 1 : f < -kNavEpsilon ? -1 : 0; }

bool InRange(float f, float lo, float hi) { return f >= lo && f <= hi; }

} // namespace

bool IsLeftOrOn(const NavPoint& a, const NavPoint& b, const NavPoint& c)
{
    // Twice the triangle's signed area: (0,0), (4,0), (0,3) gives 12, the reverse order -12. The
    // tolerance is thus on area, not distance.
    return (a.x - c.x) * (b.y - c.y) - (b.x - c.x) * (a.y - c.y) >= -kNavEpsilon;
}

bool IsStrictlyLeft(const NavPoint& a, const NavPoint& b, const NavPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > kNavEpsilon;
}

int ClassifyInWedge(const NavPoint& p, const NavPoint& a, const NavPoint& b, const NavPoint& q)
{
    if (a == p && b == p) return 0;
    const NavPoint* pA = &a;
    const NavPoint* pB = &b;
    // Orders the rays so that pA is the counter-clockwise one; the signs below, and so -1 and 1,
    // refer to this order and not to the argument order. With p (0,0), pA (0,1) and pB (1,0), q
    // (1,1) gives s1 = 1, s2 = -1 and so 0, while q (-1,1) gives -1 for both and so -1.
    if ((a.x - b.x) * (p.y - b.y) - (p.x - b.x) * (a.y - b.y) < -kNavEpsilon) std::swap(pA, pB);
    const int s1 = SignWithin((pA->x - q.x) * (p.y - q.y) - (pA->y - q.y) * (p.x - q.x));
    const int s2 = SignWithin((pB->x - q.x) * (p.y - q.y) - (pB->y - q.y) * (p.x - q.x));
    if (s1 >= 0) return s2 <= 0 ? 0 : 1;
    return s2 <= 0 ? -1 : 2;
}

bool NearLine(const NavPoint& a, const NavPoint& p, const NavPoint& b, float tol)
{
    // The cross product is length times distance, so this compares half the distance: on a level
    // segment a tol of 3 accepts points less than 6 away. When a equals b the quotient is 0/0, and
    // the comparison is false.
    return std::fabs(Cross2D(b - p, a - p)) / (2.0f * Length(a - b)) < tol;
}

bool WithinSegmentExtent(const NavPoint& a, const NavPoint& p, const NavPoint& b, float tol)
{
    const bool bAlongX = std::fabs(b.x - a.x) > std::fabs(b.y - a.y);
    const float fa = bAlongX ? a.x : a.y, fb = bAlongX ? b.x : b.y, fp = bAlongX ? p.x : p.y;
    // Trying both directions spares sorting the ends. The other axis is not looked at, so
    // closeness to the line needs its own test.
    return InRange(fp, fb - tol, fa + tol) || InRange(fp, fa - tol, fb + tol);
}

bool WithinSegmentExtent3D(const NavPoint& a, const NavPoint& p, const NavPoint& b, float tol)
{
    if (a.z != b.z && !InRange(p.z, a.z - tol, b.z + tol) && !InRange(p.z, b.z - tol, a.z + tol)) return false;
    return WithinSegmentExtent(a, p, b, tol);
}

bool PointOnSegment(const NavPoint& a, const NavPoint& p, const NavPoint& b, float tol)
{
    // The caller's tol governs only the distance to the line; the overrun past the ends stays
    // fixed.
    return NearLine(a, p, b, tol) && WithinSegmentExtent(a, p, b, kExtentTolerance);
}

bool LineIntersection2D(const NavPoint& p1, const NavPoint& p2, const NavPoint& p3, const NavPoint& p4, NavPoint& x)
{
    const double a1 = double(p2.y) - p1.y, b1 = double(p1.x) - p2.x;
    const double c1 = double(p1.y) * p2.x - double(p1.x) * p2.y;
    const double a2 = double(p4.y) - p3.y, b2 = double(p3.x) - p4.x;
    const double c2 = double(p3.y) * p4.x - double(p3.x) * p4.y;
    const double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) < kNavEpsilon) return false;
    // Cramer's rule on a·x + b·y + c = 0. For (0,0)-(4,4) and (0,4)-(4,0), det is -32 and both
    // numerators are -64, giving (2,2).
    x = {float((b1 * c2 - b2 * c1) / det), float((c1 * a2 - c2 * a1) / det), 0.0f};
    return true;
}

bool SegmentCrossingPoint(const NavPoint& p1, const NavPoint& p2, const NavPoint& p3, const NavPoint& p4, NavPoint& x)
{
    // x is already written when an extent test fails, so it may change on a false result.
    return LineIntersection2D(p1, p2, p3, p4, x) && WithinSegmentExtent(p1, x, p2, kExtentTolerance) &&
           WithinSegmentExtent(p3, x, p4, kExtentTolerance);
}

bool SegmentsCrossProperly(const NavPoint& p0, const NavPoint& p1, const NavPoint& p2, const NavPoint& p3)
{
    if (NearLine(p1, p2, p0, kNearLineTolerance) || NearLine(p1, p3, p0, kNearLineTolerance) ||
        NearLine(p3, p0, p2, kNearLineTolerance) || NearLine(p3, p1, p2, kNearLineTolerance))
        return false;
    return IsStrictlyLeft(p2, p0, p1) != IsStrictlyLeft(p3, p0, p1) &&
           IsStrictlyLeft(p0, p2, p3) != IsStrictlyLeft(p1, p2, p3);
}

bool SegmentsTouch(const NavPoint& p0, const NavPoint& p1, const NavPoint& p2, const NavPoint& p3)
{
    if (SegmentsCrossProperly(p0, p1, p2, p3)) return true;
    const auto on = [](const NavPoint& a, const NavPoint& p, const NavPoint& b) {
        return NearLine(a, p, b, kNearLineTolerance) && WithinSegmentExtent(a, p, b, kExtentTolerance);
    };
    return on(p0, p2, p1) || on(p0, p3, p1) || on(p2, p0, p3) || on(p2, p1, p3);
}

bool SegmentsCross3D(const NavPoint& p0, const NavPoint& p1, const NavPoint& q0, const NavPoint& q1, float& s,
                     float& t)
{
    const NavPoint dp = p1 - p0, dq = q1 - q0;
    // Each segment's ends strictly on opposite sides of the other's line.
    if (Cross2D(dp, q0 - p0) * Cross2D(dp, q1 - p0) >= 0) return false;
    if (Cross2D(dq, p0 - q0) * Cross2D(dq, p1 - q0) >= 0) return false;
    // Ends on opposite sides rule out parallel lines, so the division has a usable denominator.
    const float den = Cross2D(dp, dq);
    const float fs = Cross2D(q0 - p0, dq) / den;
    const float ft = Cross2D(q0 - p0, dp) / den;
    const float lenP = Length(dp), lenQ = Length(dq);
    if (!(fs * lenP > kWeldDistance && (1 - fs) * lenP > kWeldDistance && ft * lenQ > kWeldDistance &&
          (1 - ft) * lenQ > kWeldDistance))
        return false;
    // Both points share x and y up to rounding, so this is in effect the height gap; a path
    // passing well above another is no crossing.
    if (Length((p0 + dp * fs) - (q0 + dq * ft)) > kWeldDistance) return false;
    s = fs;
    t = ft;
    return true;
}

bool LineCircle600(const NavPoint& a, const NavPoint& b, const NavPoint& c, NavPoint& x1, NavPoint& x2)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    const float dr2 = dx * dx + dy * dy;
    const float big = (a.y - c.y) * (b.x - c.x) - (a.x - c.x) * (b.y - c.y);
    const float delta = 360000.0f * dr2 - big * big;
    // A tangent line counts as a miss. Equal a and b also leave here, with delta 0, before the
    // divisions by dr2.
    if (delta <= 0) return false;
    const float sg = dy > 0 ? 1.0f : -1.0f, root = std::sqrt(delta);
    // x1 is the crossing with the larger y; on a level line it is the one towards b.
    x1 = {(sg * root * dx + big * dy) / dr2 + c.x, (std::fabs(dy) * root - big * dx) / dr2 + c.y, 0.0f};
    x2 = {(big * dy - sg * root * dx) / dr2 + c.x, (-big * dx - std::fabs(dy) * root) / dr2 + c.y, 0.0f};
    return true;
}

bool LinePlaneIntersection(const NavPoint& from, const NavPoint& to, const NavPlane& plane, NavPoint& x, float& t)
{
    const NavPoint dir = to - from, n = plane.Normal();
    const float den = Dot(n, dir);
    if (std::fabs(den) < kNavEpsilon) return false;
    // Planes hold Dot(n, p) = d. A t below 0 or above 1 lies outside from-to.
    t = (plane.d - Dot(n, from)) / den;
    x = from + dir * t;
    return true;
}

bool PlanesLine(const NavPlane& a, const NavPlane& b, NavPoint& point, NavPoint& dir)
{
    const NavPoint na = a.Normal(), nb = b.Normal();
    dir = Cross(na, nb);
    const float len2 = Dot(dir, dir);
    if (len2 < kNavEpsilon) return false;
    // For the planes z = 5 and x = 2, dir is (0,1,0) and the point (2,0,5). dir keeps the length
    // of the cross product, not 1.
    point = Cross(nb * a.d - na * b.d, dir) * (1.0f / len2);
    return true;
}

NavPlane PlaneFromPoints(const NavPoint& p0, const NavPoint& p1, const NavPoint& p2)
{
    // Corners running counter-clockwise seen from above give an upward normal; collinear ones give
    // no direction.
    const NavPoint n = Normalised(Cross(p1 - p0, p2 - p0));
    return {Dot(n, p0), n.x, n.y, n.z, p0.x, p0.y, p0.z};
}

int PlaneSide(const NavPlane& plane, const NavPoint& p)
{
    const float s = Dot(plane.Normal(), p) - plane.d;
    if (std::fabs(s) <= kPlaneTolerance) return 0;
    return s > kPlaneTolerance ? 1 : -1;
}

bool IsOnPlane(const NavPlane& plane, const NavPoint& p)
{
    return std::fabs(Dot(plane.Normal(), p) - plane.d) <= kPlaneTolerance;
}

} // namespace TOK
