/*
 * Links the polygons of one list through the pool vertices they share. A first pass numbers the
 * polygons and notes the users of each vertex; a second links the polygons found at both ends of
 * an edge; a last one resets the scratch slots for the next call.
 */
#include "TOK/Path/pfListNeighbourhood.h"

#include <algorithm>

#include "TOK/Path/pfNavPolygonGeometry.h"

namespace TOK {

namespace {

// One slot per pool vertex, -1 for none, into the lists of positions of the
// polygons using it; kept between calls and cleared where it was used.
struct VertexUsers {
    std::vector<int32_t> slots;
    std::vector<std::vector<int32_t>> lists;
    size_t nUsed = 0;

    std::vector<int32_t>& At(uint32_t v)
    {
        // The returned reference holds until At meets another new vertex, as lists may then grow
        // and move.
        if (slots[v] < 0) {
            if (nUsed == lists.size()) lists.emplace_back();
            lists[nUsed].clear();
            slots[v] = static_cast<int32_t>(nUsed++);
        }
        return lists[slots[v]];
    }
    const std::vector<int32_t>& Of(uint32_t v) const { return lists[slots[v]]; }
};

VertexUsers& Users()
{
    static VertexUsers users;
    return users;
}

} // namespace

void RebuildListNeighbourhood(NavPolygonList& list)
{
    VertexUsers& users = Users();
    users.slots.resize(NavVertexCount(), -1);
    users.nUsed = 0;
    for (size_t k = 0; k < list.size(); ++k) {
        NavPolygon& polygon = list[k];
        polygon.m_iId = static_cast<int32_t>(k);
        polygon.m_centre = PolygonCentroid(polygon);
        polygon.ClearNeighbours();
        for (uint32_t v : polygon.m_vertices) {
            std::vector<int32_t>& at = users.At(v);
            // Positions arrive in rising order, so a vertex repeated within one polygon is found
            // as the last entry.
            if (at.empty() || at.back() != int32_t(k)) at.push_back(int32_t(k));
        }
    }
    for (NavPolygon& p : list) {
        const uint32_t n = p.Size();
        for (uint32_t i = 0; i < n; ++i) {
            const std::vector<int32_t>& first = users.Of(p.m_vertices[i]);
            const std::vector<int32_t>& second = users.Of(p.m_vertices[NextIndex(p, i)]);
            for (int32_t q : first) {
                if (q == p.m_iId || std::find(second.begin(), second.end(), q) == second.end()) continue;
                p.m_edgeNeighbours[int32_t(i)].push_back(q);
                // Of several edges shared with the same polygon, the last one stays here.
                p.m_neighbours[q] = int32_t(i);
            }
        }
    }
    // The resize fills only new slots with -1, so used ones are reset here.
    for (const NavPolygon& polygon : list)
        for (uint32_t v : polygon.m_vertices)
            users.slots[v] = -1;
}

} // namespace TOK
