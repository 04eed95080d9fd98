/*
 * Finds where a segment that starts on or above the ground and ends below it meets the
 * interpolated height grid. The two ends form a bracket with clearances of opposite sign, and each
 * step replaces one end with the point where a straight line between those clearances reaches
 * zero. The hit takes its height from the ground at the last estimate.
 */
#include "TOK/World/geTerrainSegment.h"

#include <cmath>

#include "BAS/Core/crIntWrap.h"
#include "TOK/World/geTerrain.h"

namespace TOK {

namespace {

constexpr int kMaxSteps = 64;

float GroundAt(const Terrain& terrain, const BAS::Vector3f& p)
{
    const BAS::Point ground(BAS::TruncToInt32(p.x), BAS::TruncToInt32(p.y));
    return float(SampleHeightGrid(ground, terrain, terrain.m_pHeight));
}

// Height above the ground; positive above.
float Clearance(const Terrain& terrain, const BAS::Vector3f& p) { return p.z - GroundAt(terrain, p); }

BAS::Vector3f Lerp(const BAS::Vector3f& a, const BAS::Vector3f& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

float Length(const BAS::Vector3f& a, const BAS::Vector3f& b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

} // namespace

bool IntersectSegmentTerrain(const Terrain& terrain, const BAS::Vector3f& start, const BAS::Vector3f& end,
                             BAS::Vector3f& hit)
{
    BAS::Vector3f above = start, below = end;
    float fAbove = Clearance(terrain, above);
    // A start exactly on the ground is lifted by 2 units so that it counts as above.
    if (fAbove == 0) {
        above.z += 2;
        fAbove = 2;
    }
    float fBelow = Clearance(terrain, below);
    // An end exactly on the ground is no hit, and NaN clearances fail here too.
    if (!(fAbove > 0) || !(fBelow < 0)) return false;
    BAS::Vector3f estimate = above;
    for (int i = 0; i < kMaxSteps; ++i) {
        // Clearances 30 and -10 give 30 / 40 = 0.75 of the way. The signs differ, so the divisor
        // stays positive.
        estimate = Lerp(above, below, fAbove / (fAbove - fBelow));
        const float f = Clearance(terrain, estimate);
        if (std::fabs(f) < 1.0f || Length(above, below) < 1.0f) break;
        if (f > 0) {
            above = estimate;
            fAbove = f;
        } else {
            below = estimate;
            fBelow = f;
        }
    }
    hit = {estimate.x, estimate.y, GroundAt(terrain, estimate)};
    return true;
}

} // namespace TOK
