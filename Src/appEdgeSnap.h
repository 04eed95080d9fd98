#pragma once
// Offsets that move a dragged group of buildings flush against its
// neighbours: edge to edge with a gap, aligned with a neighbour's corner, or
// into the corner between two neighbours. Each offset is tested against all
// neighbours and the free ones come out best first. Neighbours turned near a
// diagonal are snapped in the 45-degree frame of the rotated bounds. Squares
// are taken in unsigned 64 bits, so neighbours far across the map give no
// bogus offsets.
#include <cstdint>
#include <vector>

#include "Src/appSurfaceShape.h"

namespace TOK {
class GameObject;
}

struct SnapCandidate {
    BAS::Point offset;
    uint64_t dist2 = 0;
    // 0 corner; 1 side and 2 top or bottom edge; 3 and 4 the same in the
    // rotated frame.
    int32_t kind = 0;
    // Made from whole-footprint bounds because one side had no solid polygon.
    bool fallback = false;
    uint64_t penalty = 0;

    // Corners and fallbacks win over slides unless farther by the penalty.
    uint64_t Key() const { return kind != 0 && !fallback ? dist2 + penalty : dist2; }
};

// Octagons of one side: its solid polygons and its whole footprint.
struct SnapSide {
    OctagonBounds solid;
    OctagonBounds whole;
};

// Appends the offsets that move the group side F against the neighbour side
// M; in the rotated frame the limit and the gap are doubled.
void CollectEdgeSnaps(std::vector<SnapCandidate>& list, bool bRotated, uint64_t nLimit, const SnapSide& neighbour,
                      const SnapSide& group, int32_t iGap);

std::vector<BAS::Point> FindSnapPositions(const std::vector<TOK::GameObject*>& group,
                                          const std::vector<TOK::GameObject*>& neighbours, int32_t iDistance,
                                          int32_t iGap);
