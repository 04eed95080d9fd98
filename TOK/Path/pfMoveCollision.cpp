/*
 * Stops a moving circle at obstacles and works out where it slides to. CollideMove flattens the
 * move and sweeps it once; on a hit with sliding on, Slide carries on from the contact with at
 * most two more sweeps. A sweep shortens the end point in place, triangles before circles, so each
 * obstacle is tested against what the earlier ones left of the move. FindClearPointAlongLine tests
 * separate spots instead of sweeping.
 */
#include "TOK/Path/pfMoveCollision.h"

#include <algorithm>
#include <cmath>

#include "BAS/Core/crIntWrap.h"

namespace TOK {

namespace {

constexpr float kShrinkMargin = 0.001f;
constexpr float kCircleBackOff = 1;
constexpr float kMinTeleport = 0.001f;
constexpr float kTeleportStep = 500;

NavPoint Flat(const NavPoint& p) { return {p.x, p.y, 0.0f}; }

BAS::Box BoxAround(float fMinX, float fMinY, float fMaxX, float fMaxY, int32_t iGrow)
{
    using BAS::Add32, BAS::Sub32, BAS::TruncToInt32;
    // Truncation goes towards zero and can pull a bound inwards by less than one: -10.7 becomes
    // -10, and a growth of 1 takes it out to -11.
    return BAS::Box(BAS::Point(Sub32(TruncToInt32(fMinX), iGrow), Sub32(TruncToInt32(fMinY), iGrow)),
                    BAS::Point(Add32(TruncToInt32(fMaxX), iGrow), Add32(TruncToInt32(fMaxY), iGrow)));
}

// What a move may touch: its two ends truncated, widened by the radius and one.
BAS::Box SweepBox(const NavPoint& s, const NavPoint& e, float r)
{
    const int32_t iGrow = BAS::Add32(BAS::TruncToInt32(r), 1);
    const float x0 = std::trunc(s.x), y0 = std::trunc(s.y), x1 = std::trunc(e.x), y1 = std::trunc(e.y);
    return BoxAround(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), iGrow);
}

// Tests the three corners, then the three edges. The |= runs every test even after a hit, because
// each one may shorten e further and replace the tangent; || would skip the rest.
bool SweepTriangle(const ObstacleTriangle& t, const NavPoint& s, NavPoint& e, float r, NavPoint& tangent)
{
    bool bHit = false;
    for (const NavPoint* pCorner : {&t.a, &t.b, &t.c})
        bHit |= SweepCircleVsSegmentEnd(s, e, r, Flat(*pCorner), tangent);
    bHit |= SweepCircleVsSegment(Flat(t.a), Flat(t.b), s, e, r, tangent);
    bHit |= SweepCircleVsSegment(Flat(t.b), Flat(t.c), s, e, r, tangent);
    bHit |= SweepCircleVsSegment(Flat(t.c), Flat(t.a), s, e, r, tangent);
    return bHit;
}

NavPoint Normalised2D(const NavPoint& v)
{
    const D3DXVECTOR2 in{v.x, v.y};
    D3DXVECTOR2 out;
    D3DXVec2Normalize(&out, &in);
    return {out.x, out.y, 0.0f};
}

float Dot2D(const NavPoint& a, const NavPoint& b) { return a.x * b.x + a.y * b.y; }

// Slides from the contact e for what the move m from s has left, along the
// tangent, once more along a new tangent when the first slide ends inside
// an obstacle. A zero move or tangent slides nowhere.
NavPoint Slide(const NavPoint& s, const NavPoint& e, const NavPoint& m, NavPoint tangent, float r,
               const std::vector<ObstacleTriangle>& triangles, const std::vector<ObstacleCircle>& circles)
{
    const float fTangent = Length2D(tangent), fMove = Length2D(m);
    if (fTangent == 0 || fMove == 0) return e;
    const float a = Length2D(e - s);
    const float fCos = Dot2D(tangent, m) / (fTangent * fMove);
    // With |m| = 10, a = 6 and a tangent at right angles to m this is 256, so the slide is 8 and
    // ends 10 from s. It can be negative only if the contact lies farther from s than |m|.
    const float fDiscriminant = 4 * fCos * fCos * a * a - 4 * (a * a - fMove * fMove);
    if (fDiscriminant < 0) return e;
    // The larger root of s² + 2 a cos s + a² - |m|² = 0.
    const float fSlide = (std::sqrt(fDiscriminant) - 2 * a * fCos) / 2;
    if (fCos < 0) tangent = tangent * -1.0f;
    NavPoint e2 = e + Normalised2D(tangent) * fSlide;
    // Hits met while sliding are dropped: CollideMove reports the obstacle that stopped the first
    // sweep.
    ObstacleHit ignored;
    SweepAgainstObstacles(e, r, e2, tangent, ignored, triangles, circles);
    if (!IsCircleClearOfObstacles(e2, r, triangles, circles)) {
        // The sweep above may have replaced the tangent; the retry starts from e again with the
        // same slide length.
        e2 = e + Normalised2D(tangent) * fSlide;
        SweepAgainstObstacles(e, r, e2, tangent, ignored, triangles, circles);
    }
    return e2;
}

} // namespace

void ShrinkOverlappingCircles(std::vector<ObstacleCircle>& circles, const NavPoint& p, float r)
{
    for (ObstacleCircle& c : circles) {
        const float d = Length2D(NavPoint{c.x, c.y, 0.0f} - Flat(p));
        // Radius 50 with r = 20 and d = 60 becomes 39.999, the margin leaving a small gap. A
        // centre nearer to p than r gives 0 instead of a negative radius.
        if (c.radius + r > d) c.radius = std::max(0.0f, d - r - kShrinkMargin);
    }
}

bool SweepAgainstObstacles(const NavPoint& s, float r, NavPoint& e, NavPoint& tangent, ObstacleHit& hit,
                           const std::vector<ObstacleTriangle>& triangles, const std::vector<ObstacleCircle>& circles)
{
    hit = {};
    bool bHit = false;
    const BAS::Box sweep = SweepBox(s, e, r);
    for (size_t i = 0; i < triangles.size(); ++i) {
        const ObstacleTriangle& t = triangles[i];
        if (TriangleBounds2D(t.a, t.b, t.c).Overlap(sweep) == 0) continue;
        if (!SweepTriangle(t, s, e, r, tangent)) continue;
        hit = {int(i), -1};
        bHit = true;
    }
    for (size_t i = 0; i < circles.size(); ++i) {
        const ObstacleCircle& c = circles[i];
        if (BoxAround(c.x - c.radius, c.y - c.radius, c.x + c.radius, c.y + c.radius, 1).Overlap(sweep) == 0)
            continue;
        if (!SweepCircleVsCircle(s, e, {c.x, c.y, 0.0f}, r, c.radius, tangent)) continue;
        hit = {-1, int(i)};
        const float d = Length2D(e - s);
        // A circle hit ends one unit short of the contact: d = 5 keeps 0.8 of the move. At one
        // unit or less nothing is left to keep, so e returns to s and the remaining circles need
        // no test.
        if (d <= kCircleBackOff) {
            e = s;
            return true;
        }
        e = s + (e - s) * ((d - kCircleBackOff) / d);
        bHit = true;
    }
    return bHit;
}

NavPoint FindClearPointAlongLine(const NavPoint& s, const NavPoint& e, float r, const BAS::Box& world,
                                 const std::vector<ObstacleTriangle>& triangles,
                                 const std::vector<ObstacleCircle>& circles)
{
    const NavPoint span = Flat(e - s);
    const float d = Length2D(span);
    // Also keeps the division by d below away from zero.
    if (d < kMinTeleport) return s;
    NavPoint candidate = s;
    // For d = 1200 the spots lie 1200, 700 and 200 from s. If none passes, the last one tried is
    // returned although it failed, so the result alone does not tell a caller that the spot is
    // clear.
    for (float v = d; v >= 0; v -= kTeleportStep) {
        candidate = s + span * (v / d);
        const BAS::Point at(BAS::TruncToInt32(candidate.x), BAS::TruncToInt32(candidate.y));
        if (world.Contains2D(at) && IsCircleClearOfObstacles(candidate, r, triangles, circles)) break;
    }
    return candidate;
}

CollideResult CollideMove(const NavPoint& s, const NavPoint& delta, float r, bool bSlide,
                          const std::vector<ObstacleTriangle>& triangles, const std::vector<ObstacleCircle>& circles)
{
    const NavPoint m = Flat(delta);
    CollideResult result{Flat(s) + m, {}};
    NavPoint tangent;
    if (!SweepAgainstObstacles(Flat(s), r, result.end, tangent, result.hit, triangles, circles) || !bSlide)
        return result;
    result.end = Slide(Flat(s), result.end, m, tangent, r, triangles, circles);
    return result;
}

} // namespace TOK
