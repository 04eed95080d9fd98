/*
 * Hands out rectangles by cutting free leaves of a tree whose nodes refer to each other by array
 * index. Find picks a leaf, Split trims it to the requested size and appends the leftovers as
 * children, and the owner field marks it taken. Node numbers hold until Reset, which starts again
 * with a single root.
 */
#include "GFX/UI/gfxRectPacker.h"

#include <algorithm>

namespace GFX {

RectPacker::RectPacker(const BAS::Box& box) : m_box(box) { Reset(); }

void RectPacker::Reset()
{
    // An empty box gives a root of -1, which not even a 0 × 0 request fits.
    const int32_t w = std::max(m_box.max.x - m_box.min.x, 0) - 1;
    const int32_t h = std::max(m_box.max.y - m_box.min.y, 0) - 1;
    m_nodes.assign(1, Node{m_box.min.x, m_box.min.y, w, h});
    m_total = int64_t(std::max(w, 0)) * std::max(h, 0);
    m_used = 0;
}

int32_t RectPacker::Find(int32_t w, int32_t h, int32_t start) const
{
    // A negative size would cut pieces outside the box.
    if (w < 0 || h < 0)
        return -1;
    int32_t n = start;
    while (m_nodes[n].state != 0) {
        if (m_nodes[n].state == 2) {
            const int32_t found = Find(w, h, m_nodes[n].childB);
            if (found != -1)
                return found;
        }
        n = m_nodes[n].childA;
    }
    const Node& leaf = m_nodes[n];
    return (leaf.owner == kFree && leaf.w >= w && leaf.h >= h) ? n : -1;
}

int32_t RectPacker::Append(int32_t x, int32_t y, int32_t w, int32_t h)
{
    m_nodes.push_back(Node{x, y, w, h});
    return static_cast<int32_t>(m_nodes.size()) - 1;
}

void RectPacker::Split(int32_t node, int32_t w, int32_t h)
{
    // A copy, because Append may reallocate m_nodes. Placing 3 × 4 in a 10 × 10 leaf at the origin
    // leaves A as 7 × 10 at (3, 0) and B as 3 × 6 at (0, 4).
    const Node n = m_nodes[node];
    const int32_t dw = n.w - w;
    const int32_t dh = n.h - h;
    // An exact fit stays a leaf, so only its owner can keep Find from offering it again.
    if (dw == 0 && dh == 0)
        return;
    // The longer leftover keeps the node's full length.
    const int32_t a = dw > dh ? Append(n.x + w, n.y, dw, n.h) : Append(n.x, n.y + h, n.w, dh);
    int32_t state = 1;
    int32_t b = 0;
    if (dw != 0 && dh != 0) {
        b = dw > dh ? Append(n.x, n.y + h, w, n.h - h) : Append(n.x + w, n.y, n.w - w, h);
        state = 2;
    }
    Node& cut = m_nodes[node];
    cut.childA = a;
    cut.childB = b;
    cut.w = w;
    cut.h = h;
    cut.state = state;
}

int32_t RectPacker::Alloc(int32_t w, int32_t h, int32_t owner)
{
    const int32_t n = Find(w, h, 0);
    if (n != -1) {
        Split(n, w, h);
        m_nodes[n].owner = owner;
        AddUsed(w, h);
    }
    return n;
}

bool RectPacker::CanFitAll(std::span<const Size> sizes)
{
    // Restoring the nodes is enough to undo the trial, since m_used is not touched here.
    const std::vector<Node> saved = m_nodes;
    size_t placed = 0;
    for (const Size& s : sizes) {
        const int32_t n = Find(s.w, s.h, 0);
        if (n == -1)
            break;
        Split(n, s.w, s.h);
        m_nodes[n].owner = kTrialOwner;
        ++placed;
    }
    m_nodes = saved;
    return placed == sizes.size();
}

BAS::Point RectPacker::GetNodePosition(int32_t node) const
{
    return BAS::Point(m_nodes[node].x, m_nodes[node].y);
}

int32_t RectPacker::GetUsagePercent() const
{
    return m_total > 0 ? static_cast<int32_t>(m_used * 100 / m_total) : 0;
}

} // namespace GFX
