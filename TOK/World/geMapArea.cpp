/*
 * Tells, for three shapes on the ground plane, whether a point lies in the shape and how a grid
 * slot lies to it. Slots and the box area are half-open, leaving out their max edge, while the
 * circle and the line include their rim. A slot test may err toward 2, which costs only per-object
 * tests, whereas 0 and 1 skip those tests. Coordinates are widened before they are subtracted, so
 * points far apart do not wrap.
 */
#include "TOK/World/geMapArea.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace TOK {

namespace {

using BAS::Box;
using BAS::Point;

int32_t Saturate(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Clamps at the int32 range, where wrapping would turn the box inside out: centre 2147483600 with
// radius 100 gets a max of 2147483647.
Box GrownBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t iBy)
{
    return {Point(Saturate(int64_t(x0) - iBy), Saturate(int64_t(y0) - iBy)),
            Point(Saturate(int64_t(x1) + iBy), Saturate(int64_t(y1) + iBy))};
}

// Negates in unsigned arithmetic, since -v would overflow for the lowest int64.
uint64_t Abs64(int64_t v) { return v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v); }

// dx, dy and r below 2^32 keep every square and the sum below 2^64.
bool WithinRadius(uint64_t dx, uint64_t dy, uint64_t r) { return dx <= r && dy <= r && dx * dx + dy * dy <= r * r; }

bool ContainsHalfOpen(const Box& box, int64_t x, int64_t y)
{
    return box.min.x <= x && x < box.max.x && box.min.y <= y && y < box.max.y;
}

using Wide = __int128;

// Side of c against the line a->b, exact for any 32-bit inputs.
int SideOf(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy)
{
    // A difference of two 32-bit values needs 33 bits, so the products can pass 64.
    const Wide v = Wide(bx - ax) * (cy - ay) - Wide(by - ay) * (cx - ax);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The segment touches the closed rectangle [x0, x1] x [y0, y1].
bool SegmentTouchesRect(const Point& a, const Point& b, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    // SideOf knows only the endless line, so this test has to reject rectangles beyond the
    // segment's ends.
    if (std::max(a.x, b.x) < x0 || std::min(a.x, b.x) > x1 || std::max(a.y, b.y) < y0 || std::min(a.y, b.y) > y1)
        return false;
    const int s0 = SideOf(a.x, a.y, b.x, b.y, x0, y0);
    const int s1 = SideOf(a.x, a.y, b.x, b.y, x0, y1);
    const int s2 = SideOf(a.x, a.y, b.x, b.y, x1, y0);
    const int s3 = SideOf(a.x, a.y, b.x, b.y, x1, y1);
    // A corner exactly on the line gives 0 and breaks both runs, so grazing counts as touching.
    // With a equal to b all four are 0 and the bounding test alone decides.
    return !((s0 > 0 && s1 > 0 && s2 > 0 && s3 > 0) || (s0 < 0 && s1 < 0 && s2 < 0 && s3 < 0));
}

template <class T>
uint64_t DistSqToSegmentIn(const Point& a, const Point& b, const Point& p)
{
    const T dx = T(b.x) - a.x, dy = T(b.y) - a.y;
    const T px = T(p.x) - a.x, py = T(p.y) - a.y;
    const T t = px * dx + py * dy;
    const T len2 = dx * dx + dy * dy;
    T ex, ey;
    // With a equal to b, t and len2 are both 0 and this branch is taken, so the division below
    // never meets a zero len2.
    if (t <= 0) {
        ex = px;
        ey = py;
    } else if (t >= len2) {
        ex = T(p.x) - b.x;
        ey = T(p.y) - b.y;
    } else {
        // Multiplies before dividing to keep the fraction: a (0,0), b (10,0), p (4,3) give t 40,
        // len2 100, ex 4 - 400 / 100 = 0 and ey 3, so 9.
        ex = px - dx * t / len2;
        ey = py - dy * t / len2;
    }
    const unsigned __int128 d2 = (unsigned __int128)(Wide(ex) * ex) + (unsigned __int128)(Wide(ey) * ey);
    // Capping cannot turn a miss into a hit, since a squared 32-bit width is at most 2^62.
    return d2 > std::numeric_limits<uint64_t>::max() ? std::numeric_limits<uint64_t>::max() : uint64_t(d2);
}

constexpr int32_t kNarrowLimit = 1 << 20;

bool Narrow(int32_t v) { return v > -kNarrowLimit && v < kNarrowLimit; }

// Truncating the nearest point moves it by less than one unit per axis, so
// a distance measured through it is off by less than 2: margins of that size
// keep 0 and 1 answers true for every point of the slot.
constexpr int32_t kTruncationMargin = 2;
constexpr int32_t kInsideMargin = 3;

} // namespace

uint64_t DistSqToSegment(const Point& a, const Point& b, const Point& p)
{
    // Inside the largest map every product fits 64 bits; the wide form
    // gives the same numbers everywhere else.
    if (Narrow(a.x) && Narrow(a.y) && Narrow(b.x) && Narrow(b.y) && Narrow(p.x) && Narrow(p.y))
        return DistSqToSegmentIn<int64_t>(a, b, p);
    return DistSqToSegmentIn<Wide>(a, b, p);
}

CMapAreaBox* CMapAreaBox::Create(const Point& min, const Point& max) { return new CMapAreaBox(Box(min, max)); }

bool CMapAreaBox::Contains(const Point& pt) const { return ContainsHalfOpen(m_box, pt.x, pt.y); }

int CMapAreaBox::Intersects(const Box& s) const
{
    const Box& b = m_box;
    if (b.IsEmpty() || s.IsEmpty()) return 0;
    if (b.min.x >= s.max.x || b.min.y >= s.max.y || b.max.x <= s.min.x || b.max.y <= s.min.y) return 0;
    // The slot's last point is max - 1: box [0, 100) holds slot [50, 100) because 99 is inside.
    const bool bInside =
        ContainsHalfOpen(b, s.min.x, s.min.y) && ContainsHalfOpen(b, int64_t(s.max.x) - 1, int64_t(s.max.y) - 1);
    return bInside ? 1 : 2;
}

CMapAreaCircle::CMapAreaCircle(const Point& centre, int32_t iRadius) { Set(Point(centre.x, centre.y), iRadius); }

CMapAreaCircle* CMapAreaCircle::Create(const Point& centre, int32_t iRadius)
{
    return new CMapAreaCircle(centre, iRadius);
}

// Centre, radius and box change together; writing the fields directly would leave GetBox stale.
void CMapAreaCircle::Set(const Point& centre, int32_t iRadius)
{
    m_ptCentre = centre;
    m_iRadius = iRadius;
    m_box = GrownBox(centre.x, centre.y, centre.x, centre.y, iRadius);
}

bool CMapAreaCircle::Contains(const Point& pt) const
{
    return WithinRadius(Abs64(int64_t(pt.x) - m_ptCentre.x), Abs64(int64_t(pt.y) - m_ptCentre.y), Abs64(m_iRadius));
}

int CMapAreaCircle::Intersects(const Box& s) const
{
    const int64_t cx = m_ptCentre.x, cy = m_ptCentre.y, r = m_iRadius;
    if (cx + r < s.min.x || cy + r < s.min.y || cx - r >= s.max.x || cy - r >= s.max.y) return 0;
    const uint64_t dx0 = Abs64(cx - s.min.x), dx1 = Abs64(cx - s.max.x);
    const uint64_t dy0 = Abs64(cy - s.min.y), dy1 = Abs64(cy - s.max.y);
    const uint64_t ur = Abs64(r);
    // If the farthest corner is within the radius, so is every point of the slot.
    if (WithinRadius(std::max(dx0, dx1), std::max(dy0, dy1), ur)) return 1;
    if (WithinRadius(std::min(dx0, dx1), std::min(dy0, dy1), ur)) return 2;
    // The circle can cross an edge without reaching a corner: slot 0 to 64, centre (-5, 32),
    // radius 10. Then the centre lies level with the slot and at most a radius away.
    const bool bInBandX = s.min.x - r <= cx && cx < s.max.x + r && s.min.y <= cy && cy < s.max.y;
    const bool bInBandY = s.min.x <= cx && cx < s.max.x && s.min.y - r <= cy && cy < s.max.y + r;
    return bInBandX || bInBandY ? 2 : 0;
}

CMapAreaLine::CMapAreaLine(const Point& a, const Point& b, int32_t iWidth)
{
    Set(Point(a.x, a.y), Point(b.x, b.y), iWidth);
}

CMapAreaLine* CMapAreaLine::Create(const Point& a, const Point& b, int32_t iWidth)
{
    return new CMapAreaLine(a, b, iWidth);
}

void CMapAreaLine::Set(const Point& a, const Point& b, int32_t iWidth)
{
    m_ptA = a;
    m_ptB = b;
    m_iWidth = iWidth;
    m_box = GrownBox(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), iWidth);
}

bool CMapAreaLine::Contains(const Point& pt) const
{
    const uint64_t w = Abs64(m_iWidth);
    return DistSqToSegment(m_ptA, m_ptB, pt) <= w * w;
}

int CMapAreaLine::Intersects(const Box& s) const
{
    const int64_t w = m_iWidth;
    // The area around a segment is convex, so four corners inside put the whole slot inside. For
    // width 10 each must measure under 7; widths up to 3 never answer 1.
    if (w > kInsideMargin) {
        const uint64_t inner = uint64_t(w - kInsideMargin) * uint64_t(w - kInsideMargin);
        auto within = [&](int32_t x, int32_t y) { return DistSqToSegment(m_ptA, m_ptB, Point(x, y)) < inner; };
        if (within(s.min.x, s.min.y) && within(s.min.x, s.max.y) && within(s.max.x, s.min.y) &&
            within(s.max.x, s.max.y))
            return 1;
    }
    const int64_t g = w + kTruncationMargin;
    return SegmentTouchesRect(m_ptA, m_ptB, s.min.x - g, s.min.y - g, s.max.x + g, s.max.y + g) ? 2 : 0;
}

} // namespace TOK
