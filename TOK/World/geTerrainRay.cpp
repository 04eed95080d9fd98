// Rays against the ground: a march in steps of 200 units of horizontal
// travel, then halving the last step until it is shorter than 5 units. The
// variants differ only in the ground height they test against.
#include <algorithm>
#include <cmath>

#include "TOK/World/geTerrain.h"

namespace TOK {

namespace {

// A coordinate truncated to an integer, saturated to 32 bits.
int32_t Trunc(float v)
{
    // The negated comparison also catches NaN, which becomes INT32_MIN; casting a float outside
    // the 32-bit range would be undefined.
    if (!(v > -2147483648.0f)) return INT32_MIN;
    if (!(v < 2147483648.0f)) return INT32_MAX;
    return static_cast<int32_t>(v);
}

bool IsFinite(const BAS::Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Keeps prev on or above the ground and cur on or below it once the march has found a crossing.
// The ground callable gives the height at an integer point, and out is written only on success.
template <class Ground>
bool MarchRay(const Terrain& terrain, const BAS::Vector3f& origin, const BAS::Vector3f& direction, BAS::Vector3f& out,
              Ground ground)
{
    if (!IsFinite(origin) || !IsFinite(direction)) return false;
    auto groundAt = [&](const BAS::Vector3f& p) { return ground(BAS::Point(Trunc(p.x), Trunc(p.y))); };
    const BAS::Vector3f& d0 = direction;
    const float fLength2 = d0.x * d0.x + d0.y * d0.y + d0.z * d0.z;
    // Directions need not be normalised, but one shorter than about 0.32 is refused, which also
    // keeps zero out of the division below.
    if (fLength2 < 0.1f) return false;
    if (groundAt(origin) > origin.z) return false;
    const float fLength = std::sqrt(fLength2);
    const BAS::Vector3f d{d0.x / fLength, d0.y / fLength, d0.z / fLength};
    const float h = std::sqrt(d.x * d.x + d.y * d.y);
    // For d = (0.6, 0, -0.8), h is 0.6 and s about 333, so a step moves 200 across and about 267
    // down. Near-vertical rays take 2000 units along the ray instead, which is at most about 200
    // across.
    const float s = h > 0.1f ? 200.0f / h : 2000.0f;
    const BAS::Vector3f step{d.x * s, d.y * s, d.z * s};
    float L = s * h;
    const float fSizeX = static_cast<float>(terrain.m_nSizeX), fSizeY = static_cast<float>(terrain.m_nSizeY);
    BAS::Vector3f prev, cur = origin;
    for (;;) {
        prev = cur;
        cur = {cur.x + step.x, cur.y + step.y, cur.z + step.z};
        // A side ends the march only when the ray is heading out through it, so an origin off the
        // map can still march in. A rising ray stops above 65536, higher than a 16-bit height can
        // reach.
        if ((step.x >= 0 && cur.x > fSizeX) || (step.y >= 0 && cur.y > fSizeY) || (step.x < 0 && cur.x < 0) ||
            (step.y < 0 && cur.y < 0) || (step.z > 0 && cur.z > 65536.0f))
            return false;
        if (!(cur.z > groundAt(cur))) break;
    }
    // L is the horizontal length of the bracket: 200 falls to 3.125 after six halvings. A vertical
    // ray has L = 0 and skips the loop, as its x and y are already exact.
    while (L > 5.0f) {
        const BAS::Vector3f mid{(prev.x + cur.x) * 0.5f, (prev.y + cur.y) * 0.5f, (prev.z + cur.z) * 0.5f};
        if (groundAt(mid) > mid.z)
            cur = mid;
        else
            prev = mid;
        L *= 0.5f;
    }
    out.x = (prev.x + cur.x) * 0.5f;
    out.y = (prev.y + cur.y) * 0.5f;
    // The result takes its height from the ground, not from the ray; groundAt reads only x and y,
    // so out.z need not be set before.
    out.z = groundAt(out);
    return true;
}

} // namespace

bool Terrain::IntersectRay(const Terrain& terrain, const BAS::Vector3f& origin, const BAS::Vector3f& direction,
                           BAS::Vector3f& out)
{
    if (terrain.m_pHeight.empty()) return false;
    return MarchRay(terrain, origin, direction, out, [&](const BAS::Point& p) {
        // Rounds to the nearest vertex: 290 gives 390 / 200 = 1 and 310 gives 410 / 200 = 2.
        // Adding in 64 bits matters because Trunc may have saturated the coordinate.
        const int64_t x = std::clamp<int64_t>(int64_t(p.x) + kTileSize / 2, 0, terrain.m_nSizeX - 1) / kTileSize;
        const int64_t y = std::clamp<int64_t>(int64_t(p.y) + kTileSize / 2, 0, terrain.m_nSizeY - 1) / kTileSize;
        return static_cast<float>(terrain.m_pHeight[static_cast<size_t>(y * terrain.m_nVertsX + x)]);
    });
}

bool Terrain::IntersectRayInterpolated(const Terrain& terrain, const BAS::Vector3f& origin,
                                       const BAS::Vector3f& direction, BAS::Vector3f& out)
{
    return MarchRay(terrain, origin, direction, out, [&](const BAS::Point& p) {
        return static_cast<float>(SampleHeightGrid(p, terrain, terrain.m_pHeight));
    });
}

bool Terrain::IntersectRayWithSurface(const Terrain& terrain, const BAS::Vector3f& origin,
                                      const BAS::Vector3f& direction, BAS::Vector3f& out)
{
    return MarchRay(terrain, origin, direction, out,
                    [&](const BAS::Point& p) { return static_cast<float>(GetSurfaceHeightAt(terrain, p)); });
}

bool Terrain::IntersectRayByFlags(const Terrain& terrain, const BAS::Vector3f& origin, uint32_t uFlags,
                                  const BAS::Vector3f& direction, BAS::Vector3f& out)
{
    // Bit 0x4 wins over the low bits, and surfaces count only when both low bits are set: 0x7
    // tests vertices, 0x3 surfaces and 0x1 the interpolated ground.
    if (uFlags & 0x4) return IntersectRay(terrain, origin, direction, out);
    if ((uFlags & 0x3) == 0x3) return IntersectRayWithSurface(terrain, origin, direction, out);
    return IntersectRayInterpolated(terrain, origin, direction, out);
}

} // namespace TOK
