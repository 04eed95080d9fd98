/*
 * Vector and plane arithmetic for moving over the mesh, with no state kept between calls. A plane
 * is the set of points p with n·p = d, and SlideVector relies on n having unit length. The two
 * searches, for a floor and for an edge, leave their output parameters untouched when they find
 * nothing.
 */
#include "TOK/Path/pfMoveGeometry.h"

#include <algorithm>

#include "TOK/Path/pfNavGeometry.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/Path/pfPolygonShape.h"

namespace TOK {

namespace {

constexpr float kFloorSearchHeight = 1000000.0f;
// Nudge that lifts a slide out of its plane, small against any movement.
constexpr float kSlideLift = 0.001f;

bool WithinExtents2D(const NavPoint& v, const NavPoint& w, const NavPoint& y)
{
    return std::min(v.x, w.x) <= y.x && y.x <= std::max(v.x, w.x) && std::min(v.y, w.y) <= y.y &&
           y.y <= std::max(v.y, w.y);
}

} // namespace

NavPoint SlideVector(const NavPoint& m, const NavPoint& p, NavPlane plane, float l)
{
    NavPoint n = plane.Normal();
    // Turns n to the side p is on, so that a negative n·v below means pointing into the plane.
    if (Dot(n, p) < plane.d) n = n * -1.0f;
    // For n = (0, 0, 1), m = (3, 0, -4) and l = 5, taking out n·m = -4 leaves (3, 0, 0), which is
    // scaled to (5, 0, 0).
    NavPoint v = Normalised(m - n * Dot(n, m)) * l;
    while (Dot(n, v) < 0) v = v + n * kSlideLift;
    return v;
}

bool FindFloorAtPoint(NavPolygonList& list, const NavPoint& p, NavPolygon& floor, NavPoint& x)
{
    const NavBounds square{p.x - 1, p.y - 1, 0, p.x + 1, p.y + 1, 0};
    float best = 1000000.0f;
    const NavPolygon* pChosen = nullptr;
    for (NavPolygon& polygon : list) {
        if (polygon.m_iKind < 0 || !PolygonBounds(polygon).Meets2D(square)) continue;
        NavPoint y;
        float t;
        if (!LinePlaneIntersection(p, p + NavPoint{0, 0, kFloorSearchHeight}, PolygonPlane(polygon), y, t)) continue;
        const float distance = std::fabs(y.z - p.z);
        // The strict comparison lets the earlier polygon win a tie in height.
        if (distance < best && PointInPolygon3D(polygon, y)) best = distance, x = y, pChosen = &polygon;
    }
    if (pChosen) floor = *pChosen;
    return pChosen != nullptr;
}

int32_t FarthestEdgeCrossing(const NavPoint& d, const NavPolygon& polygon, const NavPoint& p, NavPoint& x)
{
    const float reach = Length2D(d);
    float best = 0;
    int32_t result = -1;
    for (uint32_t i = 0; i < polygon.Size(); ++i) {
        const NavPoint &v = polygon.Point(i), &w = NextVertex(polygon, i);
        if (v == w) continue;
        NavPoint y;
        if (!LineIntersection2D(v, w, p, p + d, y) || !WithinExtents2D(v, w, y)) continue;
        if ((y.x - p.x) * d.x + (y.y - p.y) * d.y < 0) continue;
        const float s = Length2D(y - p);
        if (s < best) continue;
        best = s, result = int32_t(i);
        // The crossing may lie beyond the end of d: with d = (3, 4, 10) reach is 5, and a crossing
        // 10 away is 20 above p.
        x = {y.x, y.y, p.z + d.z * s / reach};
    }
    return result;
}

NavPoint CreaseDirection(const NavPlane& a, const NavPlane& b, const NavPoint& v, float l)
{
    NavPoint crease = Cross(a.Normal(), b.Normal());
    if (Dot(crease, v) < 0) crease = crease * -1.0f;
    return Normalised(crease) * l;
}

NavPoint ProjectOntoPlaneAtHeight(const NavPlane& plane, const NavPoint& q)
{
    const float z = q.z;
    NavPoint a, b;
    if (plane.nx == 0) {
        const float y0 = (plane.d - z * plane.nz) / plane.ny;
        a = {0, y0, z}, b = {100, y0, z};
    } else if (plane.ny == 0) {
        const float x0 = (plane.d - z * plane.nz) / plane.nx;
        a = {x0, 0, z}, b = {x0, 100, z};
    } else {
        // Takes the line's crossings with the two axes. A plane (0.6, 0.8, 0) with d = 12 gives
        // (0, 15) and (20, 0); q = (20, 15) then projects at 400 / 625 = 0.64 along the line, to
        // (12.8, 5.4).
        a = {0, (plane.d - z * plane.nz) / plane.ny, z}, b = {(plane.d - z * plane.nz) / plane.nx, 0, z};
    }
    // Both picks meet at the origin when the line passes through it.
    if (a == b) b = a + NavPoint{-plane.ny, plane.nx, 0} * 100.0f;
    const NavPoint line = b - a;
    return a + line * (Dot(q - a, line) / Dot(line, line));
}

} // namespace TOK
