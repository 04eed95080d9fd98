#include "TOK/Path/pfFunnel.h"

#include <cmath>
#include <utility>

#include "TOK/Path/pfNavGeometry.h"
#include "TOK/Path/pfNavMesh.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/Path/pfUnfold.h"

namespace TOK {

namespace {

constexpr float kDropDepth = 1000.0f;

// The unfolding transforms of the corridor and their inverses, and the two
// ends of every portal in the unfolded frame; kept between passes.
struct Frames {
    std::vector<D3DXMATRIX> toPlane, back;
    std::vector<std::pair<NavPoint, NavPoint>> portals;
};

Frames& Scratch()
{
    static Frames frames;
    return frames;
}

D3DXMATRIX Multiply(const D3DXMATRIX& first, const D3DXMATRIX& then)
{
    D3DXMATRIX m;
    return *D3DXMatrixMultiply(&m, &first, &then);
}

// Q into the frame of P, its neighbour before it in the corridor.
D3DXMATRIX LocalUnfold(NavPolygon& p, NavPolygon& q)
{
    D3DXMATRIX m;
    if (p.m_iKind >= 0 && q.m_iKind >= 0) return *D3DXMatrixIdentity(&m);
    if (p.m_iKind >= 0) {
        // Onto a surface from the ground: about its edge's height first.
        const float z = q.Point(uint32_t(q.m_neighbours.at(p.m_iId))).z;
        NavPolygon flat = FlattenPolygon(q, z);
        D3DXMATRIX down;
        D3DXMatrixTranslation(&down, 0, 0, -z);
        return Multiply(Unfold(flat, q), down);
    }
    return Unfold(p, q);
}

void Unfold(const std::vector<NavPolygon*>& corridor, Frames& frames)
{
    const size_t n = corridor.size();
    frames.toPlane.resize(n);
    frames.back.resize(n);
    frames.toPlane[0] = Unfold(Nav().m_ground, *corridor[0]);
    for (size_t i = 1; i < n; ++i)
        frames.toPlane[i] = Multiply(LocalUnfold(*corridor[i - 1], *corridor[i]), frames.toPlane[i - 1]);
    for (size_t i = 0; i < n; ++i)
        D3DXMatrixInverse(&frames.back[i], nullptr, &frames.toPlane[i]);
}

// The portal from polygon i into polygon i + 1, its first end left of the
// second seen from the apex.
std::pair<NavPoint, NavPoint> Portal(const std::vector<NavPolygon*>& corridor, size_t i, const Frames& frames,
                                     const NavPoint& apex)
{
    const NavPolygon unfolded = TransformPolygon(*corridor[i], frames.toPlane[i]);
    const uint32_t e = uint32_t(corridor[i]->m_neighbours.at(corridor[i + 1]->m_iId));
    NavPoint first = NextVertex(unfolded, e), second = unfolded.Point(e);
    if (!IsLeftOrOn(apex, second, first)) std::swap(first, second);
    return {first, second};
}

// Where the line from the apex to the end crosses the portals [from, to),
// on the mesh.
void AppendCrossings(const Frames& frames, const NavPoint& apex, const NavPoint& end, size_t from, size_t to,
                     std::vector<NavPoint>& out)
{
    for (size_t k = from; k < to; ++k) {
        NavPoint x;
        if (SegmentCrossingPoint(apex, end, frames.portals[k].first, frames.portals[k].second, x))
            out.push_back(TransformPoint(x, frames.back[k]));
    }
}

} // namespace

NavPoint DropOntoPlane(const NavPoint& p, const NavPlane& plane)
{
    // The vertical line through p against the plane, solved for z directly:
    // a point without height stands at the largest integer, where a float
    // line parameter would lose every digit of the plane's height.
    if (std::fabs(plane.nz * -kDropDepth) < kNavEpsilon) return p;
    const double z = (double(plane.d) - double(plane.nx) * p.x - double(plane.ny) * p.y) / plane.nz;
    return {p.x, p.y, static_cast<float>(z)};
}

void PullStringThroughCorridor(const std::vector<NavPolygon*>& corridor, const NavPoint& start, const NavPoint& goal,
                               std::vector<NavPoint>& out)
{
    const size_t n = corridor.size();
    const NavPoint s = DropOntoPlane(start, PolygonPlane(*corridor.front()));
    const NavPoint d = DropOntoPlane(goal, PolygonPlane(*corridor.back()));
    Frames& frames = Scratch();
    frames.portals.assign(n, {});
    Unfold(corridor, frames);
    const NavPoint end = TransformPoint(d, frames.toPlane[n - 1]);
    NavPoint apex = TransformPoint(s, frames.toPlane[0]), left = apex, right = apex;
    size_t apexIndex = 0, leftIndex = 0, rightIndex = 0;
    bool bEmitApex = true;
    for (size_t i = 0; i < n;) {
        if (bEmitApex) {
            out.push_back(TransformPoint(apex, frames.back[apexIndex]));
            bEmitApex = false;
        }
        frames.portals[i] = i + 1 == n ? std::pair{end, end} : Portal(corridor, i, frames, apex);
        const auto [first, second] = frames.portals[i];
        const int c1 = ClassifyInWedge(apex, left, right, first), c2 = ClassifyInWedge(apex, left, right, second);
        if (c1 == 0) left = first, leftIndex = i + 1;
        if (c2 == 0) right = second, rightIndex = i + 1;
        if (c1 * c2 != 1) {
            ++i;
            continue;
        }
        const NavPoint corner = c1 == -1 ? left : right;
        const size_t cornerIndex = c1 == -1 ? leftIndex : rightIndex;
        AppendCrossings(frames, apex, corner, apexIndex, cornerIndex - 1, out);
        apex = left = right = corner;
        apexIndex = i = cornerIndex;
        bEmitApex = true;
    }
    AppendCrossings(frames, apex, end, apexIndex, n - 1, out);
    out.push_back(d);
}

} // namespace TOK
