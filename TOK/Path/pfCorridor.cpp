/*
 * Searches the mesh's polygons with A* and returns the chain between two points. FindCorridor
 * keeps its state per polygon in mesh.m_searchNodes, while the queue holds pointers to those nodes
 * and writes each entry's heap position back into its node, so that a queued node can be found and
 * moved up when a cheaper way turns up. The queue is shared by all calls, so searches must not
 * overlap.
 */
#include "TOK/Path/pfCorridor.h"

#include <algorithm>

#include "TOK/Path/pfNavNeighbourhood.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/Path/pfOpenQueue.h"

namespace TOK {

namespace {

struct CorridorEntry {
    NavSearchNode* node;
    uint32_t f;
};

struct TrackHeapIndex {
    void operator()(CorridorEntry& entry, size_t i) const { entry.node->m_uHeapIndex = static_cast<uint32_t>(i); }
};

using CorridorQueue = BasicOpenQueue<CorridorEntry, TrackHeapIndex>;

CorridorQueue& Queue()
{
    static CorridorQueue queue;
    return queue;
}

// Both points lie on mesh polygons, so the distances fit.
uint32_t TruncDistance(const NavPoint& a, const NavPoint& b) { return static_cast<uint32_t>(Length2D(b - a)); }

void Place(NavSearchNode& node, const NavMesh& mesh, int32_t id)
{
    const NavPolygonLocator& locator = mesh.m_locators[id];
    node.m_iId = id;
    node.m_uColumn = locator.m_uColumn;
    node.m_uRow = locator.m_uRow;
    node.m_uIndex = locator.m_uIndex;
}

} // namespace

bool FindCorridor(NavMesh& mesh, const NavPoint& start, const NavPoint& goal, std::vector<NavPolygon*>& corridor)
{
    corridor.clear();
    RebuildNeighbourhood(mesh);
    NavPolygon* pStart = FindContainingPolygon(mesh, start);
    NavPolygon* pGoal = FindContainingPolygon(mesh, goal);
    if (!pStart || !pGoal) return false;
    mesh.m_searchNodes.clear();
    const int32_t goalId = pGoal->m_iId;
    CorridorQueue& queue = Queue();
    // A search that ended early can leave entries behind, and they would point at nodes that no
    // longer exist.
    queue.Clear();
    NavSearchNode& first = mesh.m_searchNodes[pStart->m_iId];
    Place(first, mesh, pStart->m_iId);
    // No cost is below zero, so no later step can replace this one and give the start a parent;
    // the walk back along the parents therefore ends here.
    first.m_uG = 0;
    first.m_uH = TruncDistance(goal, pStart->m_centre);
    queue.Push({&first, first.m_uG + first.m_uH});
    NavSearchNode* pFound = nullptr;
    for (int32_t budget = kCorridorBudget; !queue.IsEmpty();) {
        NavSearchNode& node = *queue.Pop().node;
        node.m_uHeapIndex = NavSearchNode::kNotQueued;
        // Tested after the pop: 10000 nodes can be examined, and the next one ends the search even
        // if it is the goal.
        if (budget == 0) break;
        --budget;
        if (node.m_iId == goalId) {
            pFound = &node;
            break;
        }
        NavPolygon& polygon = *GetNavPolygonById(mesh, node.m_iId);
        const NavPoint entry = node.m_iParent < 0 ? start : EdgeMidpoint(polygon, node.m_iParent);
        for (const auto& [neighbourId, edge] : polygon.m_neighbours) {
            const NavPoint m = EdgeMidpoint(polygon, neighbourId);
            float step = Length2D(m - entry);
            // Added before truncation, so 10.6 + 5.6 counts as 16, not 15.
            if (neighbourId == goalId) step += Length2D(goal - m);
            const uint32_t g = static_cast<uint32_t>(step) + node.m_uG;
            NavSearchNode& next = mesh.m_searchNodes[neighbourId];
            if (next.m_uG <= g) continue;
            next.m_uG = g;
            next.m_iParent = node.m_iId;
            if (next.m_uHeapIndex != NavSearchNode::kNotQueued) {
                queue.At(next.m_uHeapIndex).f = g + next.m_uH;
                queue.RiseAt(next.m_uHeapIndex);
                continue;
            }
            // Reached by new nodes and also by closed ones that became cheaper. Closing overwrote
            // m_uH, so the estimate has to be computed again before such a node is queued once
            // more.
            Place(next, mesh, neighbourId);
            next.m_uH = TruncDistance(goal, GetNavPolygonById(mesh, neighbourId)->m_centre);
            queue.Push({&next, g + next.m_uH});
        }
        node.m_uH = kNavNodeClosed;
    }
    if (!pFound) return false;
    for (NavSearchNode* pNode = pFound;; pNode = &mesh.m_searchNodes[pNode->m_iParent]) {
        corridor.push_back(GetNavPolygonById(mesh, pNode->m_iId));
        if (pNode->m_iParent < 0) break;
    }
    std::reverse(corridor.begin(), corridor.end());
    return true;
}

} // namespace TOK
