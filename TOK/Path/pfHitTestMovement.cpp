/*
 * Finds where one straight movement first crosses a floor or comes too near a wall. Polygons are
 * taken in list order; those outside the movement's box are passed over, the others go to the
 * floor or the wall test. The wall test splits by how wall and movement lie: level walls, level
 * movements and rising or falling movements each have their own geometry. Record keeps the contact
 * nearest to the start, while Stop puts it at the start itself. Both write straight into the
 * caller's end point and plane.
 */
#include "TOK/Path/pfHitTestMovement.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "TOK/Path/pfCollisionGather.h"
#include "TOK/Path/pfMoveGeometry.h"
#include "TOK/Path/pfNavGeometry.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/Path/pfPolygonShape.h"

namespace TOK {

namespace {

// Compared with a dot product over the whole movement, so running parallel to a wall, give or take
// rounding, is no approach.
constexpr float kApproach = -0.01f;
// Slightly more than the clearance below, so that a movement starting where an earlier one
// stopped, 0.01 from a level wall, counts as touching it.
constexpr float kLevelTouch = 0.011f;
constexpr float kLevelClearance = 0.01f;
constexpr float kSliceTolerance = 0.1f;
constexpr float kEdgeClearance = 0.1f;
constexpr float kCutHeight = 200.0f;

NavPlane LevelPlane(const NavPoint& p) { return {p.z, 0, 0, 1, p.x, p.y, p.z}; }

// The plane's facing seen from p: below -0.01 the movement approaches it.
float Approach(const NavPlane& plane, const NavPoint& p, const NavPoint& m)
{
    // The sign flips behind the plane, so a wall works from both sides: with normal (1, 0, 0) and
    // d = 10, m = (5, 0, 0) gives -5 from x = 0 and 5 from x = 20.
    const float s = Dot(plane.Normal(), m);
    return Dot(plane.Normal(), p) < plane.d ? -s : s;
}

// The plane that holds the edge v-w and the direction u. Callers pass a level u at right angles to
// the line between the edge and a point, which turns the plane to face that point.
NavPlane EdgePlane(const NavPoint& v, const NavPoint& w, const NavPoint& u)
{
    const NavPoint n = Normalised(Cross(w - v, u));
    return {Dot(n, v), n.x, n.y, n.z, v.x, v.y, v.z};
}

// The heights of a and b must differ, which the callers make sure of; an h outside their range
// extends the line.
NavPoint AtHeight(const NavPoint& a, const NavPoint& b, float h) { return a + (b - a) * ((h - a.z) / (b.z - a.z)); }

bool Between(float lo, float x, float hi, float tol = 0) { return std::min(lo, hi) - tol <= x && x <= std::max(lo, hi) + tol; }

// The wall's cut by the plane through the movement's trace on it.
struct Slice {
    int32_t nPoints = 0;
    std::array<NavPoint, 2> points;
    std::array<int32_t, 2> edges{};

    bool Holds(const NavPoint& p) const
    {
        if (nPoints < 2) return false;
        const NavPoint &c1 = points[0], &c2 = points[1];
        // Only the axis along which the cut is longer tells positions apart; a cut running along y
        // has nearly the same x at both ends.
        const bool alongX = std::fabs(c1.x - c2.x) > std::fabs(c1.y - c2.y);
        if (!(alongX ? Between(c1.x, p.x, c2.x, kSliceTolerance) : Between(c1.y, p.y, c2.y, kSliceTolerance)))
            return false;
        return c1.z == c2.z || Between(c1.z, p.z, c2.z, kSliceTolerance);
    }
};

Slice SliceWall(const NavPolygon& wall, const NavPlane& cut)
{
    Slice slice;
    const NavPoint n = cut.Normal();
    for (uint32_t k = 0; k < wall.Size() && slice.nPoints < 2; ++k) {
        const NavPoint &v = wall.Point(k), &w = NextVertex(wall, k);
        if (v == w) continue;
        const float den = Dot(n, w - v);
        if (std::fabs(den) < kNavEpsilon) continue;
        const float u = (cut.d - Dot(n, v)) / den;
        if (u < 0 || u > 1) continue;
        const NavPoint c = v + (w - v) * u;
        // A cut through a corner meets both edges there and would otherwise count the same point
        // twice.
        if (slice.nPoints == 1 && c == slice.points[0]) continue;
        slice.points[size_t(slice.nPoints)] = c, slice.edges[size_t(slice.nPoints)] = int32_t(k);
        ++slice.nPoints;
    }
    // A single touched corner becomes a slice of no length, so nPoints is either 0 or 2 on return.
    if (slice.nPoints == 1) slice.points[1] = slice.points[0], slice.edges[1] = slice.edges[0], slice.nPoints = 2;
    return slice;
}

// b turned negative when the two segments that a and b measure cross between
// their ends; false when both ends lie out of reach and they do not cross.
bool SignedEnd(float a, float& b, const NavPoint& x1, const NavPoint& y1, const NavPoint& x2, const NavPoint& y2)
{
    // k is where the gap would be zero if the segments crossed. With a = 30 and b = 10, k is 0.75:
    // without a crossing the gap there is 30 - 20 * 0.75 = 15, between the two; with one it is
    // about 0, below both.
    const float k = a / (a + b);
    const float d = Length((x1 + (y1 - x1) * k) - (x2 + (y2 - x2) * k));
    if (d < std::min(a, b) || d > std::max(a, b)) {
        b = -b;
        return true;
    }
    return !(a > kWallReach && b > kWallReach);
}

class HitTest {
public:
    HitTest(NavMesh& mesh, const NavPoint& s, const NavPoint& m, bool bNotFirst, NavPoint& e, NavPlane& plane)
        : m_mesh(mesh), m_s(s), m_m(m), m_t(s + m), m_bNotFirst(bNotFirst), m_e(e), m_plane(plane), m_best(Length(m))
    {
        m_e = m_t;
        // Grown by the reach in x and y but not in height.
        m_box = {std::min(s.x, m_t.x) - kWallReach, std::min(s.y, m_t.y) - kWallReach, std::min(s.z, m_t.z),
                 std::max(s.x, m_t.x) + kWallReach, std::max(s.y, m_t.y) + kWallReach, std::max(s.z, m_t.z)};
    }

    int32_t Run(NavPolygonList& polygons, bool bSkipFloors)
    {
        for (size_t i = 0; i < polygons.size(); ++i) {
            NavPolygon& polygon = polygons[i];
            if (!Meets3D(PolygonBounds(polygon), m_box)) continue;
            m_index = int32_t(i);
            if (IsCollisionFloor(polygon.m_iKind)) {
                if (!bSkipFloors) TestFloor(polygon);
            } else if (IsCollisionWall(polygon.m_iKind) && TestWall(polygon)) {
                return m_result;
            }
        }
        return m_result;
    }

private:
    void Record(const NavPoint& x, const NavPlane& plane)
    {
        // The contact must be strictly nearer, so the earlier polygon keeps a tie. As m_best
        // starts at the movement's length, a contact exactly at the target is not recorded.
        const float distance = Length(x - m_s);
        if (distance < m_best) m_e = x, m_plane = plane, m_result = m_index, m_best = distance;
    }
    // A stop at the start; ends the test.
    bool Stop(const NavPlane& plane)
    {
        m_e = m_s, m_plane = plane, m_result = m_index;
        return true;
    }
    bool Rises() const { return m_s.z != m_t.z; }
    NavPoint AtMoveHeight(float h) const { return m_s + m_m * ((h - m_s.z) / (m_t.z - m_s.z)); }

    // Floors are one-sided: only a movement against the normal can hit. The crossing must lie in
    // the floor polygon and also over a polygon of the mesh.
    void TestFloor(NavPolygon& floor)
    {
        const NavPlane& plane = PolygonPlane(floor);
        if (Dot(plane.Normal(), m_m) >= 0) return;
        NavPoint x;
        float t;
        if (!LinePlaneIntersection(m_s, m_t, plane, x, t) || t < 0 || t > 1) return;
        if (PointInPolygon3D(floor, x) && FindContainingPolygon(m_mesh, x)) Record(x, plane);
    }

    // Projects start and target onto the wall; the line between them, the trace, shows which part
    // of the wall the movement passes. True tells Run to end with the stop already stored.
    bool TestWall(NavPolygon& wall)
    {
        const NavPlane plane = PolygonPlane(wall);
        const bool bApproaches = Approach(plane, m_s, m_m) < kApproach;
        if (plane.nx == 0 && plane.ny == 0) return TestLevelWall(wall, plane, bApproaches);
        const NavPoint p1 = ProjectOntoPlaneAtHeight(plane, m_s), p2 = ProjectOntoPlaneAtHeight(plane, m_t);
        // A level movement straight at the wall leaves a trace of one point, which cannot span a
        // plane, so a level cut serves instead. Otherwise the third point, 200 along the normal,
        // sets the cut square to the wall.
        const NavPlane cut = p1 == p2 ? LevelPlane(p1) : PlaneFromPoints(p1, p2, p1 + plane.Normal() * kCutHeight);
        const Slice slice = SliceWall(wall, cut);
        const bool bWithin = slice.Holds(p1);
        if (bWithin) {
            if (!bApproaches) return false;
            if (Length(p1 - m_s) < kWallReach) return Stop(plane);
        }
        if (p1.z == p2.z) return TestLevelTrace(wall, plane, slice, p1, p2, bWithin, bApproaches);
        TestRisingTrace(wall, plane, slice, p1, p2, bApproaches);
        return false;
    }

    bool TestLevelWall(NavPolygon& wall, const NavPlane& plane, bool bApproaches)
    {
        // A level movement keeps its distance from a level wall, and t below divides by the change
        // of height.
        if (!Rises() || !bApproaches) return false;
        if (std::fabs(m_s.z - plane.cz) < kLevelTouch && DistanceToPolygon(wall, m_s) <= kWallReach) return Stop(plane);
        // The contact lies 0.01 to the start's side of the wall: with the wall at 50 and a
        // movement from 40 to 60, z is 49.99 and t is 9.99 / 20 = 0.4995.
        const float z = plane.cz > m_s.z ? plane.cz - kLevelClearance : plane.cz + kLevelClearance;
        const float t = (z - m_s.z) / (m_t.z - m_s.z);
        if (t <= 0 || t >= 1) return false;
        const NavPoint x{m_s.x + t * m_m.x, m_s.y + t * m_m.y, z};
        if (DistanceToPolygon(wall, x) <= kWallReach) Record(x, plane);
        return false;
    }

    // Where the distance, linear from a to b' along the movement, is the reach.
    void RecordReach(float a, float b, const NavPoint& from, const NavPoint& to, const NavPlane& plane)
    {
        // Distances carry a sign for the side of the wall, so both plus and minus the reach are
        // solved. With a at 3 reaches and b at -1, t is 0.5 and 1, and Record keeps the one nearer
        // to the start. A constant distance has no such moment.
        if (b == a) return;
        for (const float t : {(kWallReach - a) / (b - a), (-kWallReach - a) / (b - a)})
            if (t >= 0 && t <= 1) Record(from + (to - from) * t, plane);
    }

    bool TestLevelTrace(const NavPolygon& wall, const NavPlane& plane, const Slice& slice, const NavPoint& p1,
                        const NavPoint& p2, bool bWithin, bool bApproaches)
    {
        if (bWithin) {
            // The same sign test as in SignedEnd: a movement that passes through the wall gets a
            // negative end distance.
            const float a = Length(p1 - m_s), b = Length(p2 - m_t);
            const float r = a / (a + b);
            const float d = Length((p1 + (p2 - p1) * r) - (m_s + m_m * r));
            RecordReach(a, d < std::min(a, b) || d > std::max(a, b) ? -b : b, m_s, m_t, plane);
        }
        if (slice.nPoints < 2) return false;
        // The movement can also catch on either end of the slice, where the wall stops; each end
        // gets a plane of its own, turned towards the start.
        for (size_t k = 0; k < 2; ++k) {
            const NavPoint& c = slice.points[k];
            const uint32_t edge = uint32_t(slice.edges[k]);
            const NavPlane edgePlane =
                EdgePlane(wall.Point(edge), NextVertex(wall, edge), {m_s.y - c.y, c.x - m_s.x, 0});
            if (Approach(edgePlane, m_s, m_m) >= kApproach) continue;
            if (Length(c - m_s) < kWallReach) {
                // A first movement is stopped by any wall end it nears within reach. After a slide
                // the wall's face must be approached too, or sliding along the wall would end at
                // its corner.
                if (bApproaches || !m_bNotFirst) return Stop(edgePlane);
                continue;
            }
            std::array<NavPoint, 2> x;
            if (!LineCircle600(m_s, m_t, c, x[0], x[1])) continue;
            const bool alongY = std::fabs(m_s.x - m_t.x) <= std::fabs(m_s.y - m_t.y);
            // Only crossings between start and target count, judged along the axis on which the
            // movement is longer.
            for (NavPoint& p : x) {
                p.z = m_s.z;
                if (alongY ? Between(m_s.y, p.y, m_t.y) : Between(m_s.x, p.x, m_t.x)) Record(p, edgePlane);
            }
        }
        return false;
    }

    void TestRisingTrace(NavPolygon& wall, const NavPlane& plane, const Slice& slice, const NavPoint& p1,
                         const NavPoint& p2, bool bApproaches)
    {
        // From here on points are paired by height, going upwards even when the movement falls.
        // Record measures from the start, so the order does not change the result.
        const NavPoint &lower = p1.z < p2.z ? p1 : p2, &upper = p1.z < p2.z ? p2 : p1;
        NavPoint c1 = slice.points[0], c2 = slice.points[1];
        if (c1.z > c2.z) std::swap(c1, c2);
        if (slice.nPoints == 2 && bApproaches) {
            // The heights that trace and slice share: a trace from 0 to 80 on a slice from 50 to
            // 200 leaves 50 to 80.
            const NavPoint lo = lower.z > c1.z ? lower : c1, hi = upper.z < c2.z ? upper : c2;
            if (lo.z < hi.z) {
                const NavPoint a = AtMoveHeight(lo.z), b = AtMoveHeight(hi.z);
                // Anything within one unit of the plane counts as 0, a side of its own; ends on
                // different sides make the upper distance negative.
                const auto side = [&](const NavPoint& p) {
                    const float f = Dot(plane.Normal(), p) - plane.d;
                    return f > 1 ? 1 : f < -1 ? -1 : 0;
                };
                const float da = Length(a - lo), db = Length(b - hi);
                RecordReach(da, side(a) != side(b) ? -db : db, a, b, plane);
            }
        }
        const NavBounds& bounds = PolygonBounds(wall);
        for (uint32_t k = 0; k < wall.Size(); ++k) {
            const NavPoint &v = wall.Point(k), &w = NextVertex(wall, k);
            if (v == w) continue;
            TestEdgeRim(v, w, bounds, lower, upper);
            if (v.z != w.z && TestSlantedEdge(v, w, slice, c1, c2, lower, upper, bApproaches)) return;
        }
    }

    // The bottom and top edges: the movement stops 0.1 short of their height.
    void TestEdgeRim(const NavPoint& v, const NavPoint& w, const NavBounds& bounds, const NavPoint& lower,
                     const NavPoint& upper)
    {
        float h;
        if (v.z == bounds.minZ && m_s.z < bounds.minZ)
            h = v.z - kEdgeClearance;
        else if (v.z == bounds.maxZ && m_s.z > bounds.maxZ)
            h = v.z + kEdgeClearance;
        else
            return;
        // With the bottom edge at 100 and a movement from 80 to 120, h is 99.9 and t is 19.9 / 40
        // = 0.4975.
        const float t = (h - m_s.z) / (m_t.z - m_s.z);
        if (t < 0 || t > 1) return;
        const NavPoint x{m_s.x + t * m_m.x, m_s.y + t * m_m.y, h};
        // The corner v counts even if its edge is slanted; the trace counts only on a level edge,
        // which has one height to compare at.
        const bool bNearCorner = Length(v - x) <= kWallReach;
        const bool bNearTrace = v.z == w.z && Length(AtHeight(lower, upper, v.z) - x) <= kWallReach;
        if (bNearCorner || bNearTrace) Record(x, LevelPlane(x));
    }

    // True when the test ends at the start.
    bool TestSlantedEdge(const NavPoint& v, const NavPoint& w, const Slice& slice, const NavPoint& c1,
                         const NavPoint& c2, const NavPoint& lower, const NavPoint& upper, bool bApproaches)
    {
        // The edge is cut down to the heights the movement passes, so that edge, trace and
        // movement can be compared at equal heights.
        NavPoint lo = v.z < w.z ? v : w, hi = v.z < w.z ? w : v;
        if (lo.z > upper.z || lower.z > hi.z) return false;
        if (lo.z < lower.z) lo = AtHeight(v, w, lower.z);
        if (hi.z > upper.z) hi = AtHeight(v, w, upper.z);
        const NavPoint a = AtMoveHeight(lo.z), b = AtMoveHeight(hi.z);
        const NavPoint ta = AtHeight(lower, upper, lo.z), tb = AtHeight(lower, upper, hi.z);
        // Taken at the clipped end that shares the start's height, if there is one; only then is
        // its length compared with the reach below.
        const NavPoint r = lo.z == m_s.z ? m_s - lo : m_s - hi;
        const NavPlane edgePlane = EdgePlane(v, w, {r.y, -r.x, 0});
        if (Approach(edgePlane, m_s, m_m) >= kApproach) return false;
        if ((lo.z == m_s.z || hi.z == m_s.z) && Length(r) < kWallReach)
            return (bApproaches || !m_bNotFirst) && Stop(edgePlane);
        const float a0 = Length(ta - lo), a1 = Length(ta - a);
        float b0 = Length(tb - hi), b1 = Length(tb - b);
        // If either gap stays beyond the reach on one side all the way, the movement cannot touch
        // this edge.
        if (!SignedEnd(a0, b0, ta, tb, lo, hi) || !SignedEnd(a1, b1, ta, tb, a, b)) return false;
        const float p = b0 - a0, q = b1 - a1;
        // a0 + p * t is the gap from trace to edge and a1 + q * t the gap from trace to movement.
        // Taken as the sides of a right angle, their squares add up to the squared reach at a
        // contact. In units of the reach, a0 = b0 = 0.6, a1 = 1.8 and b1 = -0.2 give q2 = 4, q1 =
        // -7.2, root = 3.2 and t = 1.3 or 0.5, of which only 0.5 counts.
        const float q2 = p * p + q * q, q1 = 2 * (a1 * q + a0 * p);
        const float delta = q1 * q1 - 4 * q2 * (a0 * a0 + a1 * a1 - kWallReach * kWallReach);
        if (delta < 0) return false;
        const float root = std::sqrt(delta);
        for (const float t : {(root - q1) / (2 * q2), (-q1 - root) / (2 * q2)}) {
            if (!(t >= 0 && t <= 1)) continue;
            const NavPoint x = a + (b - a) * t;
            // At heights the slice covers, the trace lies on the wall itself, so the edge is not
            // what the movement meets.
            if (slice.nPoints == 2 && c1.z <= x.z && x.z <= c2.z) continue;
            const NavPoint y = AtHeight(v, w, x.z);
            // The third point is set off from v at right angles to the offset between edge and
            // contact, so the plane holds the edge and faces the contact.
            Record(x, PlaneFromPoints(v, w, {v.x + x.y - y.y, v.y - (x.x - y.x), v.z}));
        }
        return false;
    }

    NavMesh& m_mesh;
    const NavPoint m_s, m_m, m_t;
    const bool m_bNotFirst;
    NavPoint& m_e;
    NavPlane& m_plane;
    float m_best;
    NavBounds m_box;
    // List position of the polygon under test, from which Record and Stop take the result.
    int32_t m_index = -1;
    int32_t m_result = -1;
};

} // namespace

int32_t HitTestMovement(NavMesh& mesh, const NavPoint& s, const NavPoint& m, bool bNotFirst, NavPoint& e,
                        NavPlane& plane, NavPolygonList& polygons, bool bSkipFloors)
{
    return HitTest(mesh, s, m, bNotFirst, e, plane).Run(polygons, bSkipFloors);
}

} // namespace TOK
