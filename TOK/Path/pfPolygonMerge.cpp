/*
 * Rejoins convex polygons across shared edges. Each pass of MergePolygonList rebuilds the
 * neighbour links, lets each polygon join at most one neighbour through MergeTwoPolygons, and
 * moves the results into a new list that the next pass works on.
 */
#include "TOK/Path/pfPolygonMerge.h"

#include "TOK/Path/pfListNeighbourhood.h"
#include "TOK/Path/pfNavPolygonGeometry.h"

namespace TOK {

namespace {

constexpr int kMaxMergePasses = 100;

} // namespace

// Each shared corner is taken once, which gives n + m - 2 corners before collinear ones go. p = A
// B C D with edge 1 and q = C B E F with edge 0 give A B E F C D.
NavPolygon MergeTwoPolygons(const NavPolygon& p, int32_t eP, const NavPolygon& q, int32_t eQ)
{
    NavPolygon merged(p.m_iKind);
    const int32_t n = static_cast<int32_t>(p.Size()), m = static_cast<int32_t>(q.Size());
    std::vector<uint32_t>& ring = merged.m_vertices;
    ring.assign(p.m_vertices.begin(), p.m_vertices.begin() + eP);
    for (int32_t k = 1; k < m; ++k)
        ring.push_back(q.m_vertices[(eQ + k) % m]);
    ring.insert(ring.end(), p.m_vertices.begin() + eP + 1, p.m_vertices.begin() + n);
    RemoveCollinearVertices(ring);
    return merged;
}

void MergePolygonList(NavPolygonList& list)
{
    if (list.size() < 2) return;
    std::vector<bool> visited;
    for (int pass = 0; pass < kMaxMergePasses; ++pass) {
        // Neighbour links are list positions, which the previous pass made stale.
        RebuildListNeighbourhood(list);
        visited.assign(list.size(), false);
        NavPolygonList merged;
        merged.reserve(list.size());
        for (size_t k = 0; k < list.size(); ++k) {
            if (visited[k]) continue;
            visited[k] = true;
            NavPolygon& p = list[k];
            bool bMerged = false;
            for (const auto& [iQ, eP] : p.m_neighbours) {
                NavPolygon& q = list[iQ];
                // The visited test comes first because a visited entry may already have been moved
                // out of the list.
                if (visited[iQ] || q.m_iKind != p.m_iKind) continue;
                // q may hold both corners of p's edge without an edge between them.
                const auto back = q.m_neighbours.find(p.m_iId);
                if (back == q.m_neighbours.end()) continue;
                NavPolygon candidate = MergeTwoPolygons(p, eP, q, back->second);
                // Slivers along one line can merge into fewer than three corners.
                if (candidate.Size() < 3 || !IsConvexCCW(candidate) || !AllVerticesOnPlane(candidate)) continue;
                merged.push_back(std::move(candidate));
                visited[iQ] = true;
                bMerged = true;
                break;
            }
            if (!bMerged) {
                p.ClearNeighbours();
                merged.push_back(std::move(p));
            }
        }
        // Each merge shortens the list by one, so an equal size means that nothing merged. Eight
        // squares in a row can go to 4, 2 and 1.
        const bool bShrank = merged.size() < list.size();
        list = std::move(merged);
        if (!bShrank) break;
    }
}

} // namespace TOK
