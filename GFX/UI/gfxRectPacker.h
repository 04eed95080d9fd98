#pragma once
// A guillotine packer over one box, kept as a binary tree of nodes in one
// array. Nothing is freed one by one: an owner whose area is full resets the
// packer and places everything again.
#include "BAS/Core/crPoint.h"

#include <cstdint>
#include <span>
#include <vector>

namespace GFX {

class RectPacker {
public:
    struct Node {
        int32_t x = 0, y = 0;
        int32_t w = 0, h = 0;   // after a cut: the rectangle handed out
        int32_t state = 0;      // 0 leaf, 1 cut once (child A), 2 cut twice (A and B)
        int32_t owner = kFree;
        int32_t childA = 0;
        int32_t childB = 0;
    };
    struct Size {
        int32_t w = 0, h = 0;
    };

    static constexpr int32_t kFree = -1;
    // The owner of trial placements, which never outlive CanFitAll.
    static constexpr int32_t kTrialOwner = 0x12345678;

    explicit RectPacker(const BAS::Box& box);

    // One free root, a pixel narrower and lower than the box.
    void Reset();

    // The first free leaf of at least w × h below start, child B searched
    // before child A; -1 when none.
    int32_t Find(int32_t w, int32_t h, int32_t start = 0) const;
    // Cuts a node found by Find along its longer leftover side.
    void Split(int32_t node, int32_t w, int32_t h);
    void SetOwner(int32_t node, int32_t owner) { m_nodes[node].owner = owner; }
    // Find from the root, Split, own; -1 when nothing fits.
    int32_t Alloc(int32_t w, int32_t h, int32_t owner);
    // Whether every size fits in order; the packer is left as it was.
    bool CanFitAll(std::span<const Size> sizes);

    int32_t GetNodeCount() const { return static_cast<int32_t>(m_nodes.size()); }
    BAS::Point GetNodePosition(int32_t node) const;
    const Node& GetNode(int32_t node) const { return m_nodes[node]; }
    const BAS::Box& GetBox() const { return m_box; }

    int64_t GetTotal() const { return m_total; }
    int64_t GetUsed() const { return m_used; }
    // Adds the area of a placement made with Find and Split.
    void AddUsed(int32_t w, int32_t h) { m_used += int64_t(w) * h; }
    // used × 100 / total, whole percent.
    int32_t GetUsagePercent() const;

private:
    int32_t Append(int32_t x, int32_t y, int32_t w, int32_t h);

    BAS::Box m_box;
    std::vector<Node> m_nodes;
    int64_t m_total = 0;
    int64_t m_used = 0;
};

} // namespace GFX
