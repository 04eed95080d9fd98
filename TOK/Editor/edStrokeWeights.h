#pragma once
// Every terrain and object brush collects, along the cursor's path, a weight
// between 0 and 1 per grid cell: full within r of the segment, falling to 0
// at R. The new value of a cell is then computed from its value at the press
// and its weight, so passing over a place again never compounds a change.
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace EDIT {

struct WeightRule {
    enum class Kind { Add, FullInside };
    Kind kind;
    // Add: weight := min(weight + strength x f x scale, 1).
    int32_t iStrength;
    float fScale;

    static WeightRule Add(int32_t iStrength, float fScale) { return {Kind::Add, iStrength, fScale}; }
    // weight := 1 where f reaches 1, else unchanged.
    static WeightRule FullInside() { return {Kind::FullInside, 0, 0.0f}; }
};

// Adds the segment from -> to (world units, z ignored) to a W x H row-major
// grid of cells every iSpacing units. Distances are measured in 64 bits and
// saturated to 32 before the square root, so a huge radius stays right.
void AccumulateStrokeWeights(float* pWeights, int32_t iWidth, int32_t iHeight, const BAS::Point& from,
                             const BAS::Point& to, int32_t iInner, int32_t iOuter, const WeightRule& rule,
                             int32_t iSpacing);

// Every coordinate divided by 200, truncating; an unset z stays unset.
BAS::Box WorldBoxToVertexBox(const BAS::Box& box);

// p + (d, d) without z, saturated to 32 bits.
BAS::Point OffsetPoint(const BAS::Point& p, int64_t iDelta);
// The box covering a ± (d, d) and b ± (d, d), z unset.
BAS::Box SegmentBox(const BAS::Point& a, const BAS::Point& b, int64_t iDelta);

} // namespace EDIT
