/*
 * Raises the weights of grid cells near a stroke's segment and builds the boxes that bound such a
 * segment. The caller owns the weight grid, and its values carry over from call to call, so
 * successive segments build up one stroke. Only cells in the clipped box round the segment are
 * measured.
 */
#include "TOK/Editor/edStrokeWeights.h"

#include <algorithm>
#include <limits>

#include "BAS/Core/crGeom2D.h"
#include "BAS/Core/crMath.h"

namespace EDIT {

namespace {

int32_t Saturate32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

void AccumulateStrokeWeights(float* pWeights, int32_t iWidth, int32_t iHeight, const BAS::Point& from,
                             const BAS::Point& to, int32_t iInner, int32_t iOuter, const WeightRule& rule,
                             int32_t iSpacing)
{
    if (iSpacing <= 0 || iWidth <= 0 || iHeight <= 0)
        return;
    // Held in 64 bits so that adding the radius to a coordinate near the 32-bit limit cannot
    // overflow.
    const int64_t iR = iOuter;
    const int64_t x0 = std::max<int64_t>((std::min(from.x, to.x) - iR) / iSpacing, 0);
    const int64_t x1 = std::min<int64_t>((std::max(from.x, to.x) + iR) / iSpacing, iWidth - 1);
    const int64_t y0 = std::max<int64_t>((std::min(from.y, to.y) - iR) / iSpacing, 0);
    const int64_t y1 = std::min<int64_t>((std::max(from.y, to.y) + iR) / iSpacing, iHeight - 1);
    const BAS::Point a(from.x, from.y), b(to.x, to.y);
    // This is 0 when both radii are equal, but it is never divided by then: a cell beyond iInner
    // is also beyond iR and already skipped.
    const float fRamp = static_cast<float>(iR - iInner);
    const float fGain = static_cast<float>(rule.iStrength);
    for (int64_t y = y0; y <= y1; ++y) {
        float* pRow = pWeights + y * iWidth;
        for (int64_t x = x0; x <= x1; ++x) {
            const BAS::Point cell(static_cast<int32_t>(x * iSpacing), static_cast<int32_t>(y * iSpacing));
            const uint64_t uD2 = BAS::DistSqPointSegment2DWide(a, b, cell);
            const int64_t d = BAS::ISqrt(static_cast<uint32_t>(std::min<uint64_t>(uD2, UINT32_MAX)));
            if (d > iR)
                continue;
            // With radii 200 and 600, a cell at distance 300 gets 1 - 100 / 400 = 0.75. Adding
            // with strength 10 and scale 0.01 then raises its weight by 0.075.
            const float f = d <= iInner ? 1.0f : 1.0f - static_cast<float>(d - iInner) / fRamp;
            float& fWeight = pRow[x];
            float fNew = fWeight;
            if (rule.kind == WeightRule::Kind::Add)
                fNew = std::min(fWeight + fGain * f * rule.fScale, 1.0f);
            else if (f >= 1.0f)
                fNew = 1.0f;
            // The lower bound matters for a negative strength, which takes weight away.
            fWeight = std::clamp(fNew, 0.0f, 1.0f);
        }
    }
}

BAS::Box WorldBoxToVertexBox(const BAS::Box& box)
{
    auto divide = [](const BAS::Point& p) {
        return BAS::Point(p.x / 200, p.y / 200, p.HasZ() ? p.z / 200 : BAS::Point::kNoZ);
    };
    return {divide(box.min), divide(box.max)};
}

BAS::Point OffsetPoint(const BAS::Point& p, int64_t iDelta)
{
    return {Saturate32(int64_t{p.x} + iDelta), Saturate32(int64_t{p.y} + iDelta)};
}

BAS::Box SegmentBox(const BAS::Point& a, const BAS::Point& b, int64_t iDelta)
{
    // Both corners of each end are needed, since the segment may run in any direction.
    BAS::Box box = BAS::Box::FromPoint(OffsetPoint(a, -iDelta));
    box.AddPoint(OffsetPoint(a, iDelta));
    box.AddPoint(OffsetPoint(b, -iDelta));
    box.AddPoint(OffsetPoint(b, iDelta));
    return box;
}

} // namespace EDIT
