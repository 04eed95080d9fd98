/*
 * Works on polygons whose corners are indices into a shared vertex pool. PolygonIntersection3D
 * cuts each ring by the other's plane and keeps the overlap on the common line, while
 * ProjectIntoPlane and PointInPolygon3D turn a surface into the ground frame and work there. New
 * corners of grown outlines and walls are welded through FindOrAddNavVertex, so building a shape
 * can add to the pool. Functions that fill a list append to it and leave earlier entries in place.
 */
#include "TOK/Path/pfPolygonShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "TOK/Path/pfListNeighbourhood.h"
#include "TOK/Path/pfNavMesh.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/Path/pfPolygonSplit.h"
#include "TOK/Path/pfUnfold.h"

namespace TOK {

namespace {

// Twice the signed area of the triangle on the ground, positive when c lies left of a-b: (0,0),
// (1,0), (0,1) gives 1.
float Turn(uint32_t a, uint32_t b, uint32_t c)
{
    const NavPoint pa = NavVertex(a), pb = NavVertex(b), pc = NavVertex(c);
    return (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
}

// The distinct points where the edges of `edges` meet `plane`.
std::vector<uint32_t> PlaneCrossings(const NavPolygon& edges, const NavPlane& plane)
{
    // A corner on the plane can be reported by both edges that meet there, so each index is kept
    // once; PolygonIntersection3D relies on a plain cut giving exactly two.
    std::vector<uint32_t> points;
    for (uint32_t i = 0; i < edges.Size(); ++i) {
        uint32_t x = 0;
        if (SegmentPlaneCrossing(edges.m_vertices[i], edges.m_vertices[NextIndex(edges, i)], plane, x) &&
            std::find(points.begin(), points.end(), x) == points.end())
            points.push_back(x);
    }
    return points;
}

float DistanceToSegment3D(const NavPoint& p, const NavPoint& a, const NavPoint& b)
{
    const NavPoint ab = b - a;
    const float len2 = Dot(ab, ab);
    // The clamp keeps the nearest point on the segment: from x 0 to x 10 with p at (14,3), t drops
    // from 1.4 to 1 and the distance is 5. A zero-length segment measures to a.
    const float t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(p - (a + ab * t));
}

} // namespace

// A Graham scan. hull is reset before polygon is read, so the two must be different objects; fewer
// than 3 corners are copied as they stand.
void ConvexHull(const NavPolygon& polygon, NavPolygon& hull)
{
    hull = NavPolygon(polygon.m_iKind);
    std::vector<uint32_t> v = polygon.m_vertices;
    if (v.size() < 3) {
        hull.m_vertices = v;
        return;
    }
    std::swap(v[0], v[LowestVertex(polygon)]);
    // The nearer of two points at one angle first, so the collinear rule
    // below keeps the farther one.
    const NavPoint origin = NavVertex(v[0]);
    const PolarAngleLess byAngle{origin};
    std::sort(v.begin() + 1, v.end(), [&](uint32_t i, uint32_t j) {
        if (byAngle(i, j)) return true;
        if (byAngle(j, i)) return false;
        const NavPoint di = NavVertex(i) - origin, dj = NavVertex(j) - origin;
        return di.x * di.x + di.y * di.y < dj.x * dj.x + dj.y * dj.y;
    });
    std::vector<uint32_t>& stack = hull.m_vertices;
    stack = {v[0], v[1]};
    for (size_t k = 2; k < v.size(); ++k) {
        const float turn = Turn(stack[stack.size() - 2], stack.back(), v[k]);
        if (turn > kNavEpsilon) {
            stack.push_back(v[k]);
        } else if (turn < -kNavEpsilon) {
            // A right turn means the top corner lies inside the hull. It goes, with earlier ones
            // that no longer turn left, but the first two entries are never popped.
            while (stack.size() > 2 && Turn(stack[stack.size() - 2], stack.back(), v[k]) <= kNavEpsilon)
                stack.pop_back();
            stack.push_back(v[k]);
        } else {
            stack.back() = v[k];
        }
    }
}

void OffsetPolygon(const NavPolygon& polygon, float d, NavPolygon& grown)
{
    grown = NavPolygon(polygon.m_iKind);
    for (uint32_t i = 0; i < polygon.Size(); ++i) {
        const NavPoint v = polygon.Point(i);
        const NavPoint u = Normalised(PrevVertex(polygon, i) - v), w = Normalised(NextVertex(polygon, i) - v);
        const NavPoint b = Normalised(u + w);
        // At a convex corner of a counter-clockwise ring the three points lie outside, each d
        // away: corner (0,0) with neighbours (0,10) and (10,0) and d 10 gives (-10,0), about
        // (-7.07,-7.07), and (0,-10).
        grown.m_vertices.push_back(FindOrAddNavVertex(v + NavPoint{-u.y, u.x, 0} * d));
        grown.m_vertices.push_back(FindOrAddNavVertex(v - b * d));
        grown.m_vertices.push_back(FindOrAddNavVertex(v + NavPoint{w.y, -w.x, 0} * d));
    }
}

void OffsetPolygonList(float d)
{
    NavGlobals& nav = Nav();
    for (const NavPolygon& outline : nav.m_outlines) {
        nav.m_grownOutlines.emplace_back();
        OffsetPolygon(outline, d, nav.m_grownOutlines.back());
    }
}

bool PolygonIntersection3D(NavPolygon& a, NavPolygon& b, uint32_t& uStart, uint32_t& uEnd)
{
    if (!PolygonBounds(a).Meets2D(PolygonBounds(b))) return false;
    NavPoint point, dir;
    const NavPlane planeA = PolygonPlane(a), planeB = PolygonPlane(b);
    if (!PlanesLine(planeA, planeB, point, dir)) return false;
    const std::vector<uint32_t> onA = PlaneCrossings(a, planeB), onB = PlaneCrossings(b, planeA);
    if (onA.size() != 2 || onB.size() != 2) return false;
    // The overlap of the two crossing segments along the common line.
    std::vector<uint32_t> ends;
    const auto keep = [&](uint32_t v, const std::vector<uint32_t>& segment) {
        if (WithinSegmentExtent(NavVertex(segment[0]), NavVertex(v), NavVertex(segment[1]), kExtentTolerance) &&
            std::find(ends.begin(), ends.end(), v) == ends.end())
            ends.push_back(v);
    };
    // Segments from 0 to 10 and from 4 to 15 along the line keep 10, then 4, so the two ends
    // follow no fixed direction. Surfaces sharing a single point keep one end and return false.
    keep(onA[0], onB), keep(onA[1], onB), keep(onB[0], onA), keep(onB[1], onA);
    if (ends.size() < 2) return false;
    uStart = ends[0];
    uEnd = ends[1];
    return true;
}

NavPolygon TiltPolygonBySegment(NavPolygon& polygon, const NavPoint& a, const NavPoint& b)
{
    const NavPlane plane = PolygonPlane(polygon);
    NavPoint x;
    float t = 0;
    const NavPoint d = b - a, h = Normalised({d.x, d.y, 0.0f});
    // A vertical segment has no direction on the ground to turn from.
    if (!LinePlaneIntersection(a, b, plane, x, t) || (h.x == 0 && h.y == 0)) return polygon;
    // Rounding can push the cosine just past 1, where acos gives NaN. A segment (3,0,4) has cosine
    // 0.6 and turns the polygon by about 53 degrees.
    const float angle = std::acos(std::clamp(Dot(Normalised(d), h), -1.0f, 1.0f));
    return TransformPolygon(polygon, RotationAboutLine(x, Normalised({-h.y, h.x, 0.0f}), angle));
}

float PlaneAngle(NavPolygon& p, NavPolygon& q)
{
    return std::acos(std::clamp(Dot(PolygonPlane(p).Normal(), PolygonPlane(q).Normal()), -1.0f, 1.0f));
}

// Overwrites m_centre of both polygons. The normals may differ by just under 0.1 radians, about
// 5.7 degrees, and the centroid tests keep parallel surfaces at different heights apart.
bool IsCoplanar(NavPolygon& p, NavPolygon& q)
{
    p.m_centre = PolygonCentroid(p);
    q.m_centre = PolygonCentroid(q);
    return std::fabs(PlaneAngle(p, q)) < 0.1f && IsOnPlane(PolygonPlane(q), p.m_centre) &&
           IsOnPlane(PolygonPlane(p), q.m_centre);
}

NavPolygon ProjectIntoPlane(NavPolygon& p, NavPolygon& q)
{
    if (IsCoplanar(p, q)) return q;
    // The sort below rebuilds the ring by angle alone, which suits convex polygons; a concave one
    // could come out with different edges.
    NavPolygon flat = TransformPolygon(q, Unfold(Nav().m_ground, q));
    // Laid flat, the ring is put back in order around its centroid.
    std::sort(flat.m_vertices.begin(), flat.m_vertices.end(), PolarAngleLess{PolygonCentroid(flat)});
    return flat;
}

bool PointInPolygon3D(NavPolygon& polygon, const NavPoint& p)
{
    const D3DXMATRIX m = Unfold(Nav().m_ground, polygon);
    return PointInConvexPolygon(TransformPolygon(polygon, m), TransformPoint(p, m));
}

float DistanceToPolygon(NavPolygon& polygon, const NavPoint& p)
{
    if (PointInPolygon3D(polygon, p)) return 0.0f;
    float best = 3.4e38f;
    for (uint32_t i = 0; i < polygon.Size(); ++i)
        best = std::min(best, DistanceToSegment3D(p, polygon.Point(i), NextVertex(polygon, i)));
    return best;
}

void PolygonsInBox(NavPolygonList& list, const NavBounds& box, NavPolygonList& out)
{
    for (NavPolygon& polygon : list)
        if (PolygonBounds(polygon).Meets2D(box)) out.push_back(polygon);
}

void BorderWalls(NavPolygonList& list, float width, NavPolygonList& out)
{
    // The edge maps must be fresh, since an edge counts as open when its index has no entry or an
    // empty one. out must not be list itself, as walls are added while list is walked.
    RebuildListNeighbourhood(list);
    for (NavPolygon& polygon : list) {
        const NavPoint n = PolygonPlane(polygon).Normal(), centroid = PolygonCentroid(polygon);
        for (uint32_t i = 0; i < polygon.Size(); ++i) {
            const auto found = polygon.m_edgeNeighbours.find(int32_t(i));
            if (found != polygon.m_edgeNeighbours.end() && !found->second.empty()) continue;
            const NavPoint a = polygon.Point(i), b = NextVertex(polygon, i);
            NavPoint w = Normalised(Cross(b - a, n));
            if (Dot(w, centroid - (a + b) * 0.5f) < 0) w = w * -1.0f;
            const D3DXVECTOR3 axis = ToD3DX(Normalised(b - a)), scaled = ToD3DX(w * width);
            D3DXMATRIX rotation;
            // Turning about the edge by a quarter of pi makes a wall of width 10 on a level ring,
            // counter-clockwise from above, reach about 7.07 inward and 7.07 up. The axis follows
            // the edge, so a clockwise ring leans its walls down.
            D3DXMatrixRotationAxis(&rotation, &axis, 0.7853982f);
            D3DXVECTOR3 r;
            D3DXVec3TransformNormal(&r, &scaled, &rotation);
            NavPolygon wall(polygon.m_iKind);
            wall.m_vertices = {FindOrAddNavVertex(a), FindOrAddNavVertex(a + FromD3DX(r)), FindOrAddNavVertex(b + FromD3DX(r)),
                               FindOrAddNavVertex(b)};
            out.push_back(std::move(wall));
        }
    }
}

} // namespace TOK
