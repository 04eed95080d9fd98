/*
 * Removes one convex polygon from another by classifying the pair first and then choosing a
 * method. An overlap is both traced and cut by planes, and TraceIsSound decides which result is
 * used; a hole becomes one keyhole ring that is decomposed. The measuring helpers assume convex
 * counter-clockwise rings and look at x and y only. SubtractPolygon3D turns a coplanar pair into
 * the ground frame, cuts there and turns the pieces back.
 */
#include "TOK/Path/pfPolygonSubtract.h"

#include <algorithm>
#include <cmath>

#include "TOK/Path/pfConvexPieces.h"
#include "TOK/Path/pfNavMesh.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/Path/pfPolygonClip.h"
#include "TOK/Path/pfPolygonShape.h"
#include "TOK/Path/pfPolygonSplit.h"
#include "TOK/Path/pfUnfold.h"

namespace TOK {

namespace {

std::vector<uint32_t> Distinct(const NavPolygon& polygon)
{
    std::vector<uint32_t> v = polygon.m_vertices;
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

size_t CountInside(const std::vector<uint32_t>& vertices, const NavPolygon& polygon)
{
    return static_cast<size_t>(std::count_if(vertices.begin(), vertices.end(),
                                             [&](uint32_t v) { return PointInConvexPolygon(polygon, NavVertex(v)); }));
}

bool EndOnEdge(const NavPoint& a, const NavPoint& p, const NavPoint& b)
{
    // The line test alone would accept points beyond the ends of the edge, so the extent test
    // limits it.
    return NearLine(a, p, b, kNearLineTolerance) && WithinSegmentExtent(a, p, b, kExtentTolerance);
}

bool BoundariesTouch(const NavPolygon& a, const NavPolygon& b)
{
    NavPoint x;
    for (uint32_t i = 0; i < a.Size(); ++i) {
        const NavPoint& a0 = a.Point(i);
        const NavPoint& a1 = NextVertex(a, i);
        for (uint32_t j = 0; j < b.Size(); ++j) {
            const NavPoint& b0 = b.Point(j);
            const NavPoint& b1 = NextVertex(b, j);
            if (SegmentCrossingPoint(a0, a1, b0, b1, x) || EndOnEdge(b0, a0, b1) || EndOnEdge(b0, a1, b1) ||
                EndOnEdge(a0, b0, a1) || EndOnEdge(a0, b1, a1))
                return true;
        }
    }
    return false;
}

// A's ring from its leftmost corner once around, then B's backwards from its
// leftmost corner once around: one simple ring around the hole.
NavPolygon Keyhole(const NavPolygon& a, const NavPolygon& b)
{
    // The first corner of each ring is repeated, which makes the bridge between them run once each
    // way; two squares give 4 + 4 + 2 = 10 entries. With m 4 and iB 1, the inner ring is read as
    // 1, 0, 3, 2, 1.
    NavPolygon ring(a.m_iKind);
    const uint32_t n = a.Size(), m = b.Size(), iA = LeftmostVertex(a), iB = LeftmostVertex(b);
    for (uint32_t k = 0; k <= n; ++k)
        ring.m_vertices.push_back(a.m_vertices[(iA + k) % n]);
    for (uint32_t k = 0; k <= m; ++k)
        ring.m_vertices.push_back(b.m_vertices[(iB + m - k % m) % m]);
    return ring;
}

double TotalArea(const NavPolygonList& list)
{
    double sum = 0;
    for (const NavPolygon& polygon : list)
        sum += PolygonArea2(polygon) * 0.5;
    return sum;
}

// The least distance of p inside the convex ring's edges; negative outside.
float DepthInside(const NavPolygon& ring, const NavPoint& p)
{
    // Each edge gives a signed distance, positive on its left. In a square of side 10, (3,5) has
    // depth 3 and (-2,5) has -2. Edges of no length are skipped, as they would divide by zero.
    float depth = 3.4e38f;
    for (uint32_t i = 0; i < ring.Size(); ++i) {
        const NavPoint a = ring.Point(i), edge = NextVertex(ring, i) - a;
        const float len = Length2D(edge);
        if (len > 0) depth = std::min(depth, (edge.x * (p.y - a.y) - edge.y * (p.x - a.x)) / len);
    }
    return depth;
}

// The area of the part of the piece inside convex counter-clockwise b.
double OverlapArea(const NavPolygon& piece, const NavPolygon& b)
{
    // Clips the piece by one edge of b after another on plain points, so nothing is welded or
    // added to the vertex pool.
    std::vector<NavPoint> ring(piece.Size()), kept;
    for (uint32_t i = 0; i < piece.Size(); ++i) ring[i] = piece.Point(i);
    for (uint32_t j = 0; j < b.Size() && !ring.empty(); ++j) {
        const NavPoint c0 = b.Point(j), edge = NextVertex(b, j) - c0;
        const auto side = [&](const NavPoint& p) {
            return double(edge.x) * (double(p.y) - c0.y) - double(edge.y) * (double(p.x) - c0.x);
        };
        kept.clear();
        for (size_t k = 0; k < ring.size(); ++k) {
            const NavPoint& p = ring[k];
            const NavPoint& q = ring[(k + 1) % ring.size()];
            const double sp = side(p), sq = side(q);
            if (sp >= 0) kept.push_back(p);
            // The two sides differ in sign here, so the divisor cannot be zero: distances 3 and -1
            // place the crossing at 3/4 of the way to q.
            if ((sp >= 0) != (sq >= 0)) kept.push_back(p + (q - p) * float(sp / (sp - sq)));
        }
        ring.swap(kept);
    }
    double area2 = 0;
    for (size_t k = 0; k < ring.size(); ++k) {
        const NavPoint& p = ring[k];
        const NavPoint& q = ring[(k + 1) % ring.size()];
        area2 += double(p.x) * q.y - double(q.x) * p.y;
    }
    return area2 * 0.5;
}

// Corners and crossings alone miss a piece that near-touching boundaries let
// into b with every corner on b's boundary or within welding distance of it,
// so the area they share is bounded too.
bool Overlap(const NavPolygon& piece, const NavPolygon& b)
{
    // Allows a strip of welding width along the whole perimeter, so pieces that merely border b do
    // not count as overlapping.
    if (OverlapArea(piece, b) > kWeldDistance * PolygonPerimeter(piece)) return true;
    for (uint32_t i = 0; i < b.Size(); ++i)
        if (DepthInside(piece, b.Point(i)) > kWeldDistance) return true;
    for (uint32_t i = 0; i < piece.Size(); ++i) {
        if (DepthInside(b, piece.Point(i)) > kWeldDistance) return true;
        for (uint32_t j = 0; j < b.Size(); ++j)
            if (SegmentsCrossProperly(piece.Point(i), NextVertex(piece, i), b.Point(j), NextVertex(b, j))) return true;
    }
    return false;
}

// The traced pieces must be convex, within a and clear of b, and cover what
// cutting by b's planes leaves, within a band of welding width along a's
// boundary. A trace can go astray where the boundaries only touch.
bool TraceIsSound(const NavPolygonList& traced, const NavPolygonList& cut, const NavPolygon& a, const NavPolygon& b)
{
    for (const NavPolygon& piece : traced) {
        // Convexity is checked before Overlap because DepthInside means nothing for another shape.
        // An empty trace passes this loop and is judged by the area comparison alone.
        if (piece.Size() < 3 || !IsConvexCCW(piece) || Overlap(piece, b)) return false;
        for (uint32_t i = 0; i < piece.Size(); ++i)
            if (DepthInside(a, piece.Point(i)) < -kWeldDistance) return false;
    }
    return std::fabs(TotalArea(traced) - TotalArea(cut)) <= kWeldDistance * PolygonPerimeter(a);
}

} // namespace

int PolygonRelation(NavPolygon& a, NavPolygon& b)
{
    if (!PolygonBounds(a).Meets2D(PolygonBounds(b))) return prApart;
    const std::vector<uint32_t> va = Distinct(a), vb = Distinct(b);
    const size_t inB = CountInside(va, b);
    // The order of the tests matters. All corners of a in the convex b put a inside it whether or
    // not the edges touch, and contact must be ruled out before prHole, since a keyhole needs b
    // clear of a's boundary.
    if (inB == va.size()) return prInside;
    if (BoundariesTouch(a, b)) return prOverlap;
    if (CountInside(vb, a) == vb.size() && inB == 0) return prHole;
    return prApart;
}

void SubtractPolygon(NavPolygon& a, NavPolygon& b, NavPolygonList& out)
{
    switch (PolygonRelation(a, b)) {
    // Nothing of a is left, so nothing is appended.
    case prInside: return;
    case prApart: out.push_back(a); return;
    case prOverlap: {
        NavPolygonList traced, cut;
        ClipPolygonDifference(a, b, traced);
        ClipByConvexPolygon(a, b, cut);
        NavPolygonList& sound = TraceIsSound(traced, cut, a, b) ? traced : cut;
        out.insert(out.end(), sound.begin(), sound.end());
        return;
    }
    default: DecomposeIntoConvexPieces(Keyhole(a, b), out);
    }
}

// c must be counter-clockwise, so that each edge's left normal points inward. The part outside an
// edge is finished and goes to out; the rest moves on to the next edge, and what remains at the
// end lies in c and is dropped. A square from 0 to 30 with one from 10 to 20 removed gives areas
// 300, 200, 200 and 100 when the bottom edge comes first, which is 900 - 100.
void ClipByConvexPolygon(NavPolygon& p, NavPolygon& c, NavPolygonList& out)
{
    if (!PolygonBounds(p).Meets2D(PolygonBounds(c))) {
        out.push_back(p);
        return;
    }
    NavPolygon rest = p, positive, negative;
    for (uint32_t i = 0; i < c.Size() && rest.Size(); ++i) {
        const NavPoint c0 = c.Point(i), c1 = NextVertex(c, i);
        const NavPoint mid = (c0 + c1) * 0.5f;
        const NavPoint n = Normalised({-(c1.y - c0.y), c1.x - c0.x, 0.0f});
        const NavPlane plane{Dot(n, mid), n.x, n.y, n.z, mid.x, mid.y, mid.z};
        SplitPolygonByPlane(rest, plane, positive, negative);
        if (negative.Size()) out.push_back(std::move(negative));
        rest = std::move(positive);
    }
}

void SubtractPolygon3D(NavPolygon& a, NavPolygon& b, NavPolygonList& out)
{
    a.ClearNeighbours();
    b.ClearNeighbours();
    if (!IsCoplanar(a, b)) {
        out.push_back(a);
        return;
    }
    NavPolygon& ground = Nav().m_ground;
    D3DXMATRIX toGround;
    D3DXMatrixIdentity(&toGround);
    // The matrix is built from a and applied to both polygons, so they stay aligned; b must not be
    // unfolded by itself. When a already lies in the ground's plane the identity is kept.
    if (!IsCoplanar(ground, a)) toGround = Unfold(ground, a);
    D3DXMATRIX back;
    // Without an inverse, the pieces stay in ground coordinates.
    if (!D3DXMatrixInverse(&back, nullptr, &toGround)) D3DXMatrixIdentity(&back);
    NavPolygon flatA = TransformPolygon(a, toGround), flatB = TransformPolygon(b, toGround);
    NavPolygonList pieces;
    ClipByConvexPolygon(flatA, flatB, pieces);
    for (const NavPolygon& piece : pieces) {
        out.push_back(TransformPolygon(piece, back));
        out.back().m_iKind = a.m_iKind;
    }
}

} // namespace TOK
