/*
 * Measures, tests and tidies polygons whose corners are indices into the shared vertex pool. Most
 * of the tests look only at x and y, while plane, perimeter and centroid use the height as well.
 * PolygonPlane and PolygonBounds fill caches inside the polygon, which is why they take it
 * non-const. The functions that drop corners from a polygon reset those caches;
 * RemoveCollinearVertices sees only an index list, so its caller must do that.
 */
#include "TOK/Path/pfNavPolygonGeometry.h"

#include <algorithm>
#include <cmath>

namespace TOK {

// Edge e runs from corner e to the next, the last one back to corner 0. An id missing from the
// neighbour map makes at() throw.
NavPoint EdgeMidpoint(const NavPolygon& polygon, int32_t iNeighbourId)
{
    const uint32_t e = static_cast<uint32_t>(polygon.m_neighbours.at(iNeighbourId));
    return (polygon.Point(e) + NextVertex(polygon, e)) * 0.5f;
}

// Sums one cross product for each edge. The square (0,0), (10,0), (10,10), (0,10) gives 0 + 100 +
// 100 + 0 = 200, twice its area; in reverse order it gives -200.
float PolygonArea2(const NavPolygon& polygon)
{
    float sum = 0;
    for (uint32_t i = 0, n = polygon.Size(); i < n; ++i) {
        const NavPoint& a = polygon.Point(i);
        const NavPoint& b = NextVertex(polygon, i);
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

float PolygonPerimeter(const NavPolygon& polygon)
{
    float sum = 0;
    for (uint32_t i = 0, n = polygon.Size(); i < n; ++i)
        sum += Length(NextVertex(polygon, i) - polygon.Point(i));
    return sum;
}

// The mean of the corners, not the centre of the area: the square above has (5,5), but an extra
// corner at (5,0) moves it to (5,4). An empty polygon gives the origin.
NavPoint PolygonCentroid(const NavPolygon& polygon)
{
    NavPoint sum;
    for (uint32_t index : polygon.m_vertices)
        sum = sum + NavVertex(index);
    return polygon.Size() ? sum * (1.0f / float(polygon.Size())) : sum;
}

// Sums in double, as the products of world coordinates are large beside their differences. A level
// counter-clockwise 10 by 10 square gives nz = 200, pointing up.
std::array<double, 3> NewellNormal(const NavPolygon& polygon)
{
    double nx = 0, ny = 0, nz = 0;
    for (uint32_t i = 0, n = polygon.Size(); i < n; ++i) {
        const NavPoint& p = PrevVertex(polygon, i);
        const NavPoint& c = polygon.Point(i);
        nx += (double(p.z) + c.z) * (double(p.y) - c.y);
        ny += (double(p.x) + c.x) * (double(p.z) - c.z);
        nz += (double(p.y) + c.y) * (double(p.x) - c.x);
    }
    return {nx, ny, nz};
}

// The plane goes through the mean of the corners, so a ring that isn't quite flat gets a middle
// plane. A plane through the origin, such as level ground at height 0, has d = 0 and is worked out
// at each call. A ring without area gets a zero normal.
const NavPlane& PolygonPlane(NavPolygon& polygon)
{
    if (polygon.m_plane.d != 0.0f || polygon.m_vertices.empty()) return polygon.m_plane;
    double sx = 0, sy = 0, sz = 0;
    const uint32_t n = polygon.Size();
    for (uint32_t i = 0; i < n; ++i) {
        const NavPoint& c = polygon.Point(i);
        sx += c.x;
        sy += c.y;
        sz += c.z;
    }
    const NavPoint centroid{float(sx / n), float(sy / n), float(sz / n)};
    const auto [nx, ny, nz] = NewellNormal(polygon);
    const NavPoint normal = Normalised({float(nx), float(ny), float(nz)});
    polygon.m_plane = {Dot(normal, centroid), normal.x, normal.y, normal.z, centroid.x, centroid.y, centroid.z};
    polygon.m_centre = centroid;
    return polygon.m_plane;
}

const NavBounds& PolygonBounds(NavPolygon& polygon)
{
    NavBounds& b = polygon.m_bounds;
    if (b.IsValid() || polygon.m_vertices.empty()) return b;
    const NavPoint& first = polygon.Point(0);
    // Starts from a real corner, because the default box has minZ and both maxima at 0: a polygon
    // between heights 50 and 60 would otherwise keep a minimum of 0.
    b = {first.x, first.y, first.z, first.x, first.y, first.z};
    for (uint32_t index : polygon.m_vertices) {
        const NavPoint& p = NavVertex(index);
        b.minX = std::min(b.minX, p.x), b.minY = std::min(b.minY, p.y), b.minZ = std::min(b.minZ, p.z);
        b.maxX = std::max(b.maxX, p.x), b.maxY = std::max(b.maxY, p.y), b.maxZ = std::max(b.maxZ, p.z);
    }
    return b;
}

// An invalid box counts as empty and must not be mixed in, since its zero heights would stretch
// the result. Hence an empty list in PolygonListBounds gives an invalid box.
NavBounds BoundsUnion(const NavBounds& a, const NavBounds& b)
{
    if (!a.IsValid()) return b;
    if (!b.IsValid()) return a;
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::min(a.minZ, b.minZ),
            std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY), std::max(a.maxZ, b.maxZ)};
}

NavBounds PolygonListBounds(NavPolygonList& list)
{
    NavBounds bounds;
    for (NavPolygon& polygon : list)
        bounds = BoundsUnion(bounds, PolygonBounds(polygon));
    return bounds;
}

bool AllVerticesOnPlane(NavPolygon& polygon)
{
    const NavPlane& plane = PolygonPlane(polygon);
    for (uint32_t index : polygon.m_vertices)
        if (!IsOnPlane(plane, NavVertex(index))) return false;
    return true;
}

bool IsConvexCCW(const NavPolygon& polygon)
{
    const uint32_t n = polygon.Size();
    for (uint32_t i = 0; i < n; ++i) {
        const NavPoint& cur = polygon.Point(i);
        const NavPoint& prev = PrevVertex(polygon, i);
        // Every corner is held against every edge, not just the next one: a star-shaped ring turns
        // left at each corner and would pass a test of turns alone.
        for (uint32_t k = 0; k < n; ++k) {
            const NavPoint& p = polygon.Point(k);
            if ((cur.y - p.y) * (prev.x - p.x) - (cur.x - p.x) * (prev.y - p.y) < -kNavEpsilon) return false;
        }
    }
    return true;
}

bool PointInConvexPolygon(const NavPolygon& polygon, const NavPoint& p)
{
    const uint32_t n = polygon.Size();
    uint32_t lo = 0, hi = n;
    const NavPoint& first = n ? polygon.Point(0) : p;
    while (lo + 1 < hi) {
        const uint32_t mid = (lo + hi) / 2;
        if (IsStrictlyLeft(p, first, polygon.Point(mid)))
            lo = mid;
        else
            hi = mid;
    }
    if (lo == 0 || hi == n) return false;
    return IsLeftOrOn(polygon.Point(lo), polygon.Point(hi), p);
}

// An empty polygon gives 0 too, which then names no corner.
uint32_t LowestVertex(const NavPolygon& polygon)
{
    uint32_t best = 0;
    for (uint32_t i = 1; i < polygon.Size(); ++i) {
        const NavPoint& p = polygon.Point(i);
        const NavPoint& b = polygon.Point(best);
        if (p.y < b.y || (p.y == b.y && p.x < b.x)) best = i;
    }
    return best;
}

uint32_t LeftmostVertex(const NavPolygon& polygon)
{
    uint32_t best = 0;
    for (uint32_t i = 1; i < polygon.Size(); ++i)
        if (polygon.Point(i).x < polygon.Point(best).x) best = i;
    return best;
}

// Compares all pairs by squared length. Only a strictly longer pair replaces the best, so the
// first wins ties, and callers must set i and j beforehand in case all points coincide.
void FarthestVertexPair(const std::vector<uint32_t>& indices, uint32_t& i, uint32_t& j)
{
    float best = 0;
    for (uint32_t a = 0; a < indices.size(); ++a)
        for (uint32_t b = a + 1; b < indices.size(); ++b) {
            const NavPoint d = NavVertex(indices[b]) - NavVertex(indices[a]);
            const float dist2 = Dot(d, d);
            if (dist2 > best) best = dist2, i = a, j = b;
        }
}

void RemoveRepeatedVertices(NavPolygon& polygon)
{
    std::vector<uint32_t>& v = polygon.m_vertices;
    const size_t n = v.size();
    if (n < 2) return;
    const uint32_t last = v[n - 1];
    size_t kept = 0;
    // Starting from the last corner closes the ring: 7 7 4 9 7 becomes 4 9 7. If all corners are
    // equal none is kept, and the resize below leaves one.
    uint32_t before = last;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t cur = v[i];
        if (cur != before) v[kept++] = cur;
        before = cur;
    }
    v.resize(std::max<size_t>(kept, 1));
    polygon.ResetCaches();
}

void RemoveSpikes(NavPolygon& polygon)
{
    std::vector<uint32_t>& v = polygon.m_vertices;
    bool bRemoved = false;
    for (size_t i = 0; v.size() >= 3 && i < v.size();) {
        const size_t n = v.size(), after = (i + 1) % n;
        if (v[(i + n - 1) % n] != v[after]) {
            ++i;
            continue;
        }
        // The higher position goes first so that the lower one stays valid. In A B C B D the tip C
        // goes with the second B, leaving A B D. A ring that is all spikes can end with one or two
        // corners.
        v.erase(v.begin() + std::max(i, after));
        v.erase(v.begin() + std::min(i, after));
        bRemoved = true;
        // The corner before may have become a tip itself.
        i = 0;
    }
    if (bRemoved) polygon.ResetCaches();
}

namespace {

// Heights must match exactly, so a corner on a slope stays even when it is straight in plan.
bool IsCollinearCorner(const NavPoint& prev, const NavPoint& cur, const NavPoint& next)
{
    return NearLine(next, cur, prev, 1.0f) && WithinSegmentExtent(prev, cur, next, kExtentTolerance) &&
           cur.z == prev.z && cur.z == next.z;
}

// The corner farthest from the chord of its neighbours: surely a corner.
size_t SharpestCorner(const std::vector<uint32_t>& ring)
{
    const size_t n = ring.size();
    size_t best = 0;
    float bestDepth = -1;
    for (size_t i = 0; i < n; ++i) {
        const NavPoint prev = NavVertex(ring[(i + n - 1) % n]), cur = NavVertex(ring[i]), next = NavVertex(ring[(i + 1) % n]);
        const NavPoint chord = next - prev;
        const float len = Length2D(chord);
        // Distance in the plane from the corner to the chord. Neighbours that coincide in plan
        // have no chord and count as 0.
        const float depth = len > 0 ? std::fabs(chord.x * (cur.y - prev.y) - chord.y * (cur.x - prev.x)) / len : 0;
        if (depth > bestDepth) bestDepth = depth, best = i;
    }
    return best;
}

} // namespace

void RemoveCollinearVertices(std::vector<uint32_t>& indices)
{
    const size_t n = indices.size();
    if (n == 0) return;
    const std::vector<uint32_t> ring = indices;
    // Each corner is judged against the last one kept before it. The walk
    // starts at a sure corner, so that the first judgement does not rest on a
    // neighbour dropped later (two near-collinear corners could both go), and
    // the result keeps the ring's own order.
    const size_t start = SharpestCorner(ring);
    std::vector<bool> keep(n, false);
    size_t last = (start + n - 1) % n, first = n;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (start + k) % n;
        // The last corner walked is followed by the first one kept, as that is what it will adjoin
        // in the result. While nothing has been kept, first is still n and the starting corner
        // stands in.
        const size_t next = k + 1 < n ? (i + 1) % n : first < n ? first : start;
        if (IsCollinearCorner(NavVertex(ring[last]), NavVertex(ring[i]), NavVertex(ring[next]))) continue;
        keep[i] = true;
        last = i;
        if (first == n) first = i;
    }
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) indices[kept++] = ring[i];
    indices.resize(kept);
}

// Angles run from -pi to pi, so the order begins just past the negative x direction and goes
// counter-clockwise. Points at one angle count as equal, whatever their distance.
bool PolarAngleLess::operator()(uint32_t i, uint32_t j) const
{
    const NavPoint& a = NavVertex(i);
    const NavPoint& b = NavVertex(j);
    return std::atan2(a.y - centre.y, a.x - centre.x) < std::atan2(b.y - centre.y, b.x - centre.x);
}

bool DirectionAngleLess::operator()(uint32_t i, uint32_t j) const
{
    const NavPoint a = NavVertex(i) - centre, b = NavVertex(j) - centre;
    // Rounding can lift the dot product of two unit vectors just above 1, where acos gives NaN and
    // the sort would lose a consistent order; hence the clamp. The angle has no sign, so points on
    // opposite sides of dir can tie.
    const float angleA = std::acos(std::clamp(Dot(Normalised(a), dir), -1.0f, 1.0f));
    const float angleB = std::acos(std::clamp(Dot(Normalised(b), dir), -1.0f, 1.0f));
    if (angleA != angleB) return angleA < angleB;
    return Dot(a, a) < Dot(b, b);
}

} // namespace TOK
