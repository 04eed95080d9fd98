// Ground-plane geometry on integer points. Side values of points against
// edges are 32-bit (the engine's polygons are small); line crossings use
// 64-bit determinants so that the crossing is exact before it is truncated.
#include "BAS/Core/crGeom2D.h"

#include <cmath>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"

namespace BAS {

namespace {

// A coordinate difference formed in 32 bits, then widened.
constexpr int64_t Diff(int32_t a, int32_t b) { return Sub32(a, b); }

// Side of p against the directed line a->b, in 32 bits; negative is "inside"
// for the clipping and hull order the engine uses.
int32_t Side32(const Point& p, const Point& a, const Point& b)
{
    // This is the cross product of b - a and p - a. For a = (0,0), b = (10,0) and p = (5,-3) it
    // gives -3 * 10 - 0 * 5 = -30, so p is inside; a point on the line gives 0.
    return Sub32(Mul32(Sub32(p.y, a.y), Sub32(b.x, a.x)), Mul32(Sub32(b.y, a.y), Sub32(p.x, a.x)));
}

// Sides within 32 bits square into 63 bits each, so the sum fits unsigned.
uint64_t Len2D2(int64_t dx, int64_t dy) { return uint64_t(dx * dx) + uint64_t(dy * dy); }

// Runs f(prev, cur) over the edges of a closed polygon, the closing edge first.
template <typename F>
bool AnyEdge(const Point* polygon, uint32_t count, F f)
{
    // Starting with the closing edge means f sees the edges in corner order, each ending at
    // polygon[i]. The walk stops at the first true.
    for (uint32_t i = 0; i < count; ++i)
        if (f(polygon[i == 0 ? count - 1 : i - 1], polygon[i])) return true;
    return false;
}

} // namespace

bool IntersectLines2D(const Point& p1, const Point& p2, const Point& p3, const Point& p4, Point& out)
{
    // Each line is written as a*x + b*y + c = 0 and the pair is solved by Cramer's rule. The lines
    // (0,0)-(4,4) and (0,4)-(4,0) give det = -32 and x = y = -64 / -32 = 2.
    const int64_t a1 = Diff(p2.y, p1.y), b1 = Diff(p1.x, p2.x);
    const int64_t c1 = Sub64(Mul64(p2.x, p1.y), Mul64(p1.x, p2.y));
    const int64_t a2 = Diff(p4.y, p3.y), b2 = Diff(p3.x, p4.x);
    const int64_t c2 = Sub64(Mul64(p4.x, p3.y), Mul64(p3.x, p4.y));
    const int64_t det = Sub64(Mul64(a1, b2), Mul64(a2, b1));
    // The determinant is 0 for parallel and coincident lines, and also when a line's two points
    // coincide in x and y. The output is then left untouched.
    if (det == 0) return false;
    out.x = static_cast<int32_t>(Div64(Sub64(Mul64(b1, c2), Mul64(b2, c1)), det));
    out.y = static_cast<int32_t>(Div64(Sub64(Mul64(a2, c1), Mul64(a1, c2)), det));
    return true;
}

bool IntersectLineSegment2D(const Point& p1, const Point& p2, const Point& q1, const Point& q2, float& t)
{
    if (p1 == p2) return false;
    Point hit;
    if (!IntersectLines2D(p1, p2, q1, q2, hit)) return false;
    // The crossing already lies on the line through q1 and q2, up to truncation, so a box test is
    // enough to tell whether it falls within the segment. Both ends count as hits.
    const Box span{Point::Min(q1, q2), Point::Max(q1, q2)};
    if (hit.x < span.min.x || hit.x > span.max.x || hit.y < span.min.y || hit.y > span.max.y) return false;
    const int64_t dx = Diff(p2.x, p1.x), dy = Diff(p2.y, p1.y);
    // Dividing along the longer axis loses the least precision and avoids a zero divisor: if both
    // differences were 0, the determinant test would have returned already. For (0,0)->(10,2) with
    // a hit at (5,1), t = 5 / 10 = 0.5.
    if (Mul64(dx, dx) > Mul64(dy, dy))
        t = static_cast<float>(Diff(hit.x, p1.x)) / static_cast<float>(dx);
    else
        t = static_cast<float>(Diff(hit.y, p1.y)) / static_cast<float>(dy);
    return true;
}

bool ClosestPointsOfLines3D(const Point& p1, const Point& p2, const Point& q1, const Point& q2, ClosestPoints3D& out)
{
    if (p1 == p2 || q1 == q2) return false;
    const double d1[3] = {double(Diff(p2.x, p1.x)), double(Diff(p2.y, p1.y)), double(Diff(p2.z, p1.z))};
    const double d2[3] = {double(Diff(q2.x, q1.x)), double(Diff(q2.y, q1.y)), double(Diff(q2.z, q1.z))};
    const double r[3] = {double(Diff(p1.x, q1.x)), double(Diff(p1.y, q1.y)), double(Diff(p1.z, q1.z))};
    auto dot = [](const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
    const double a = dot(d1, d1), b = dot(d1, d2), c = dot(d2, d2), e = dot(d2, r), f = dot(d1, r);
    // This is 0 when the directions are parallel or one of them is zero, so c cannot be 0 in the
    // division for t below.
    const double denom = a * c - b * b;
    if (denom == 0) return false;
    // s and t minimise the distance between the two infinite lines and are not limited to 0..1.
    // For p (0,0,0)->(10,0,0) and q (5,-5,3)->(5,5,3), both are 0.5, giving the points (5,0,0) and
    // (5,0,3).
    out.s = (b * e - f * c) / denom;
    out.t = (out.s * b + e) / c;
    auto along = [](const Point& o, const double* d, double k) {
        return Point(Add32(o.x, TruncToInt32(k * d[0])), Add32(o.y, TruncToInt32(k * d[1])),
                     Add32(o.z, TruncToInt32(k * d[2])));
    };
    out.onP = along(p1, d1, out.s);
    out.onQ = along(q1, d2, out.t);
    return true;
}

namespace {

bool LineCircle2D(const Point& p1, const Point& p2, const Point& centre, double radiusSq, Point& out1, Point& out2)
{
    const double dx = double(Diff(p2.x, p1.x)), dy = double(Diff(p2.y, p1.y));
    const double len2 = dx * dx + dy * dy;
    // Working relative to the centre, d is the cross product of the two line points; d squared
    // over len2 is the squared distance from the centre to the line.
    const double d = double(Diff(p1.x, centre.x)) * double(Diff(p2.y, centre.y)) -
                     double(Diff(p2.x, centre.x)) * double(Diff(p1.y, centre.y));
    const double disc = radiusSq * len2 - d * d;
    // Coinciding points give len2 = 0 and d = 0, so they leave here too and the divisions by len2
    // below never see 0.
    if (disc <= 0) return false;
    const double s = std::sqrt(disc);
    const double sigma = dy > 0 ? 1 : -1;
    // Offsets are rounded away from the centre, 2.1 to 3 and -2.1 to -3, so that rounding does not
    // pull a point into the circle.
    auto away = [](double v) { return TruncToInt32(v > 0 ? std::ceil(v) : std::floor(v)); };
    auto at = [&](double ox, double oy) {
        return Point(Add32(centre.x, away(ox / len2)), Add32(centre.y, away(oy / len2)));
    };
    // The first point is the crossing with the larger y, whichever way the line runs, so it need
    // not be the one nearer p1. A line (-10,3)->(10,3) and a radius of 5 around the origin give s
    // = 80 and the points (-4,3) and (4,3).
    out1 = at(sigma * s * dx + d * dy, std::fabs(dy) * s - d * dx);
    out2 = at(d * dy - sigma * s * dx, -d * dx - std::fabs(dy) * s);
    return true;
}

} // namespace

bool IntersectLineCircle2D(const Point& p1, const Point& p2, const Point& centre, int32_t radius, Point& out1,
                           Point& out2)
{
    return LineCircle2D(p1, p2, centre, double(Mul32(radius, radius)), out1, out2);
}

bool IntersectLineCircle2DWide(const Point& p1, const Point& p2, const Point& centre, int32_t radius, Point& out1,
                               Point& out2)
{
    return LineCircle2D(p1, p2, centre, double(int64_t{radius} * radius), out1, out2);
}

uint64_t DistSqPointSegment2DWide(const Point& a, const Point& b, const Point& p)
{
    const int64_t dx = Diff(b.x, a.x), dy = Diff(b.y, a.y);
    const int64_t dot = Add64(Mul64(Diff(p.x, a.x), dx), Mul64(Diff(p.y, a.y), dy));
    // The projection falls at or before a, so a is nearest. A segment of zero length has dot = 0
    // and also ends here, before the division by len2.
    if (dot <= 0) return Len2D2(Diff(p.x, a.x), Diff(p.y, a.y));
    const int64_t len2 = Add64(Mul64(dx, dx), Mul64(dy, dy));
    if (len2 < dot) return Len2D2(Diff(p.x, b.x), Diff(p.y, b.y));
    // The product is formed before the division, since dot / len2 alone would truncate to 0 inside
    // the segment. For a = (0,0), b = (10,0) and p = (4,3), dot = 40 and len2 = 100, so the foot
    // is (4,0) and the result is 9. The foot itself is truncated to whole units.
    const int32_t qx = Add32(a.x, static_cast<int32_t>(Div64(Mul64(dx, dot), len2)));
    const int32_t qy = Add32(a.y, static_cast<int32_t>(Div64(Mul64(dy, dot), len2)));
    return Len2D2(Diff(p.x, qx), Diff(p.y, qy));
}

int32_t DistSqPointSegment2D(const Point& a, const Point& b, const Point& p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(DistSqPointSegment2DWide(a, b, p)));
}

namespace {

// Value of the line through p1 and p2 at q, in 64 bits.
int64_t LineValue(const Point& p1, const Point& p2, const Point& q)
{
    const int64_t a = Diff(p1.y, p2.y), b = Diff(p2.x, p1.x);
    const int64_t c = Add64(Mul64(a, p2.x), Mul64(b, p2.y));
    return Sub64(Add64(Mul64(a, q.x), Mul64(b, q.y)), c);
}

} // namespace

bool SegmentsCross2D(const Point& p1, const Point& p2, const Point& q1, const Point& q2)
{
    // The two segments are not treated alike, so argument order matters. An end of q lying on the
    // line of p gives 0 and is no crossing, while an end of p on the line of q passes the second
    // test. Thus (2,0)->(2,5) crosses (0,0)->(4,0), but not with the pairs swapped.
    if (Mul64(LineValue(p1, p2, q1), LineValue(p1, p2, q2)) >= 0) return false;
    return Mul64(LineValue(q1, q2, p1), LineValue(q1, q2, p2)) <= 1;
}

bool PolygonCrossesSegment2D(const Point* polygon, uint32_t count, const Point& s0, const Point& s1)
{
    if (!polygon || count < 3) return false;
    return AnyEdge(polygon, count,
                   [&](const Point& e0, const Point& e1) { return SegmentsCross2D(s0, s1, e0, e1); });
}

bool PointInConvexPolygon2D(const Point& p, const Point* polygon, uint32_t count)
{
    if (!polygon || count < 3) return false;
    // Either winding works, because an inside point has the same sign against all edges. A side of
    // 0 goes with the positive ones, so a polygon whose interior is on the negative side excludes
    // its border, and one wound the other way includes it.
    bool negative = false, other = false;
    // The walk's own result is ignored; returning true merely ends it once both signs have been
    // seen.
    AnyEdge(polygon, count, [&](const Point& e0, const Point& e1) {
        (Side32(p, e0, e1) < 0 ? negative : other) = true;
        return negative && other;
    });
    return !(negative && other);
}

Point PolygonCentroid2D(const Point* polygon, uint32_t count)
{
    // The result is the mean of the corners, not the centre of area. For a convex polygon it still
    // lies within the shape, which the intersection test relies on.
    if (count == 0) return {};
    int64_t sx = 0, sy = 0;
    for (uint32_t i = 0; i < count; ++i) {
        sx += polygon[i].x;
        sy += polygon[i].y;
    }
    return {static_cast<int32_t>(sx / count), static_cast<int32_t>(sy / count)};
}

bool ConvexPolygonsIntersect2D(const Point* a, uint32_t na, const Point* b, uint32_t nb)
{
    if (!a || !b || na < 3 || nb < 3) return false;
    // Without crossing edges the polygons are either apart or one holds the other, so one point of
    // each is then tested against the other polygon.
    if (AnyEdge(a, na, [&](const Point& e0, const Point& e1) { return PolygonCrossesSegment2D(b, nb, e0, e1); }))
        return true;
    if (PointInConvexPolygon2D(a[0], b, nb)) return true;
    return PointInConvexPolygon2D(PolygonCentroid2D(b, nb), a, na);
}

void ConvexHull(const Point* points, uint32_t count, Polygon2D& out)
{
    out.clear();
    if (count < 3) {
        if (count >= 1) out.push_back(points[0]);
        if (count == 2 && points[1].DiffersXY(points[0])) out.push_back(points[1]);
        return;
    }
    // The point with the largest y is certain to be on the hull, which makes it a valid place to
    // begin wrapping.
    uint32_t start = 0;
    for (uint32_t i = 1; i < count; ++i)
        if (points[i].y > points[start].y || (points[i].y == points[start].y && points[i].x < points[start].x))
            start = i;
    out.push_back(points[start]);
    Point cur = points[start];
    // A hull has at most count corners; the bound only matters for inputs whose
    // side values overflow 32 bits, where the wrap could otherwise cycle.
    while (out.size() < count) {
        const Point* cand = nullptr;
        for (uint32_t i = 0; i < count; ++i) {
            const Point& p = points[i];
            if (p == cur) continue;
            if (!cand) {
                cand = &p;
                continue;
            }
            const int32_t side = Side32(p, cur, *cand);
            // The candidate moves to any point on the positive side, leaving the rest on the
            // negative side of the finished edge, which is the inside for clipping. On a tie the
            // farther point wins, so corners in the middle of a straight edge are dropped: from
            // (0,4), the point (4,4) beats (2,4).
            if (side > 0 || (side == 0 && Point::Dist2D2(p, cur) > Point::Dist2D2(*cand, cur))) cand = &p;
        }
        // Returning to the first corner closes the hull without storing that corner twice. No
        // candidate means that all points equal the current one.
        if (!cand || cand->EqualXY(out.front())) return;
        out.push_back(*cand);
        cur = *cand;
    }
}

void ClipPolygonByLine2D(const Point& a, const Point& b, const Point* polygon, uint32_t count, Polygon2D& out)
{
    // The output is cleared before the input is read, so polygon must not point into out.
    out.clear();
    if (count == 0) return;
    // A point exactly on the line counts as outside; where an edge enters or leaves there, the
    // crossing supplies it instead.
    auto inside = [&](const Point& p) { return Side32(p, a, b) < 0; };
    auto crossing = [&](const Point& e0, const Point& e1) {
        Point hit;
        if (IntersectLines2D(a, b, e0, e1, hit)) out.push_back(hit);
    };
    // With two points the closing edge is the same segment as the only other edge, and its
    // crossing would be added twice.
    if (count > 2 && inside(polygon[count - 1]) != inside(polygon[0])) crossing(polygon[count - 1], polygon[0]);
    for (uint32_t i = 0; i < count; ++i) {
        // The crossing goes in before the corner to keep the outline in order. Clipping the square
        // (2,-2), (6,-2), (6,2), (2,2) by (0,0)->(10,0) gives (2,0), (2,-2), (6,-2), (6,0).
        if (i > 0 && inside(polygon[i - 1]) != inside(polygon[i])) crossing(polygon[i - 1], polygon[i]);
        if (inside(polygon[i])) out.push_back(polygon[i]);
    }
}

void InflateConvexPolygon2D(const Point* polygon, uint32_t count, int32_t distance, Polygon2D& out)
{
    out.clear();
    Box bounds;
    for (uint32_t i = 0; i < count; ++i) bounds.AddPoint(polygon[i]);
    bounds.Grow(distance, distance, distance);
    if (!bounds.IsValid()) return;
    // The box corners run so that the interior is on the negative side of each edge. The input
    // polygon must be wound the same way, as ConvexHull produces it, or the clips below keep the
    // wrong half.
    out = {bounds.min, Point(bounds.min.x, bounds.max.y), bounds.max, Point(bounds.max.x, bounds.min.y)};

    const int64_t dist2 = Mul32(distance, distance);
    Polygon2D clipped;
    for (uint32_t i = 0; i < count; ++i) {
        const Point& prev = polygon[i == 0 ? count - 1 : i - 1];
        const Point& cur = polygon[i];
        // A repeated corner has no direction and would make len2 0.
        if (prev.EqualXY(cur)) continue;
        // (na, nb) is the edge normal pointing to the positive side, which is outward.
        const int64_t na = Diff(prev.y, cur.y), nb = Diff(cur.x, prev.x);
        const int64_t len2 = Add64(Mul64(na, na), Mul64(nb, nb));
        auto offset = [&](int64_t n) {
            // Each component is distance * n / length, computed as the root of a rounded quotient
            // to stay in integers. For the edge (0,0)->(30,40) and a distance of 10, na = -40
            // gives 100 * 1600 / 2500 = 64, so 8, and nb = 30 gives 6. The sign is restored
            // afterwards, for an offset of (-8,6).
            const int64_t q = Div64(Add64(Mul64(dist2, Mul64(n, n)), len2 / 2), len2);
            const int32_t o = static_cast<int32_t>(ISqrt(static_cast<uint32_t>(q)));
            return Mul64(distance, n) < 0 ? -o : o;
        };
        const int32_t ox = offset(na), oy = offset(nb);
        const Point a(Add32(prev.x, ox), Add32(prev.y, oy));
        const Point b(Add32(cur.x, ox), Add32(cur.y, oy));
        ClipPolygonByLine2D(a, b, out.data(), static_cast<uint32_t>(out.size()), clipped);
        // Clipping needs separate input and output, so the two lists trade places after each edge.
        out.swap(clipped);
        // Moving edges inward can consume the whole shape; the result is then empty.
        if (out.empty()) return;
    }
}

} // namespace BAS
