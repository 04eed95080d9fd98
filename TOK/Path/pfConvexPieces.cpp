#include "TOK/Path/pfConvexPieces.h"

#include <algorithm>

#include "TOK/Path/pfNavGeometry.h"

namespace TOK {

namespace {

struct RingNode {
    int32_t iPrev, iNext;
    bool bEar;
};

struct Diagonal {
    int32_t a, b;
    bool bConvexA, bConvexB;
};

// Scratch reused by every call; it grows with the largest polygon seen.
struct Ring {
    const NavPolygon* pPolygon = nullptr;
    std::vector<RingNode> nodes;
    std::vector<Diagonal> diagonals;

    const NavPoint& P(int32_t i) const { return pPolygon->Point(i); }
    uint32_t V(int32_t i) const { return pPolygon->m_vertices[i]; }

    // Whether the diagonal from a towards b leaves a into the polygon.
    bool InCone(int32_t a, int32_t b) const
    {
        const NavPoint& a0 = P(nodes[a].iPrev);
        const NavPoint& a1 = P(nodes[a].iNext);
        if (IsLeftOrOn(a0, P(a), a1)) return IsStrictlyLeft(P(a), P(b), a0) && IsStrictlyLeft(P(b), P(a), a1);
        return !(IsLeftOrOn(P(a), P(b), a1) && IsLeftOrOn(P(b), P(a), a0));
    }

    // No ring edge crosses the diagonal; edges meeting its ends (by pool vertex) do not count.
    bool DiagonalIsClear(int32_t a, int32_t b, int32_t iStart) const
    {
        int32_t c = iStart;
        do {
            const int32_t c1 = nodes[c].iNext;
            const bool bAtEnd = V(c) == V(a) || V(c) == V(b) || V(c1) == V(a) || V(c1) == V(b);
            if (!bAtEnd && SegmentsTouch(P(a), P(b), P(c), P(c1))) return false;
            c = c1;
        } while (c != iStart);
        return true;
    }

    bool IsEar(int32_t v) const
    {
        const int32_t p = nodes[v].iPrev, q = nodes[v].iNext;
        return InCone(p, q) && InCone(q, p) && DiagonalIsClear(p, q, v);
    }

    // The first node flagged an ear from head on in ring order; -1 when none.
    int32_t FindEar(int32_t head) const
    {
        int32_t e = head;
        do {
            if (nodes[e].bEar) return e;
            e = nodes[e].iNext;
        } while (e != head);
        return -1;
    }

    void RefreshEars(int32_t head)
    {
        int32_t v = head;
        do {
            nodes[v].bEar = IsEar(v);
            v = nodes[v].iNext;
        } while (v != head);
    }
};

Ring& Scratch()
{
    static Ring ring;
    return ring;
}

// Positions strictly inside a kept diagonal other than the one given.
bool InsideOtherDiagonal(const std::vector<Diagonal>& kept, size_t self, int32_t pos, int32_t lo, int32_t hi)
{
    for (size_t k = 0; k < kept.size(); ++k) {
        const Diagonal& d = kept[k];
        if (k != self && d.a >= lo && d.b <= hi && d.a < pos && pos < d.b) return true;
    }
    return false;
}

} // namespace

void DecomposeIntoConvexPieces(const NavPolygon& polygon, NavPolygonList& out)
{
    Ring& ring = Scratch();
    const int32_t n = static_cast<int32_t>(polygon.Size());
    if (n < 3) return;
    ring.pPolygon = &polygon;
    ring.nodes.resize(n);
    ring.diagonals.clear();
    for (int32_t i = 0; i < n; ++i)
        ring.nodes[i] = {(i + n - 1) % n, (i + 1) % n, false};
    ring.RefreshEars(0);

    int32_t head = 0;
    for (int32_t remaining = n; remaining > 3; --remaining) {
        int32_t e = ring.FindEar(head);
        if (e < 0) {
            // A keyhole's bridge is two coincident edges: a cut can clear the
            // way for a corner that is not its neighbour, so all are asked again.
            ring.RefreshEars(head);
            e = ring.FindEar(head);
        }
        if (e < 0) break;
        const int32_t p = ring.nodes[e].iPrev, q = ring.nodes[e].iNext;
        ring.diagonals.push_back({p, q, IsLeftOrOn(ring.P(ring.nodes[p].iPrev), ring.P(p), ring.P(e)),
                                  IsLeftOrOn(ring.P(e), ring.P(q), ring.P(ring.nodes[q].iNext))});
        ring.nodes[p].iNext = q;
        ring.nodes[q].iPrev = p;
        ring.nodes[p].bEar = ring.IsEar(p);
        ring.nodes[q].bEar = ring.IsEar(q);
        head = q;
    }

    std::vector<Diagonal> kept;
    for (const Diagonal& d : ring.diagonals)
        if (!d.bConvexA || !d.bConvexB) kept.push_back(d.a < d.b ? d : Diagonal{d.b, d.a, d.bConvexB, d.bConvexA});
    std::sort(kept.begin(), kept.end(),
              [](const Diagonal& l, const Diagonal& r) { return l.a != r.a ? l.a < r.a : l.b > r.b; });

    const auto piece = [&](auto&& keep) {
        NavPolygon result(polygon.m_iKind);
        for (int32_t pos = 0; pos < n; ++pos)
            if (keep(pos)) result.m_vertices.push_back(polygon.m_vertices[pos]);
        out.push_back(std::move(result));
    };
    for (size_t k = 0; k < kept.size(); ++k) {
        const Diagonal& d = kept[k];
        piece([&](int32_t pos) {
            return pos >= d.a && pos <= d.b && !InsideOtherDiagonal(kept, k, pos, d.a, d.b);
        });
    }
    piece([&](int32_t pos) { return !InsideOtherDiagonal(kept, kept.size(), pos, 0, n - 1); });
}

} // namespace TOK
