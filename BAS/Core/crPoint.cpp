// Point and box arithmetic. Coordinates wrap in 32 bits and squares are taken
// in 64 bits, so results are exact for world coordinates and defined beyond.
#include "BAS/Core/crPoint.h"

#include <algorithm>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"

namespace BAS {

namespace {

constexpr int64_t Sq(int64_t v) { return Mul64(v, v); }

// A coordinate difference formed in 32 bits, then widened.
constexpr int64_t Diff(int32_t a, int32_t b) { return Sub32(a, b); }

bool BothZ(const Point& a, const Point& b) { return a.HasZ() && b.HasZ(); }

} // namespace

Point Point::operator+(const Point& o) const
{
    // One missing height drops the height of the sum, since kNoZ is a marker and must not enter
    // the arithmetic.
    return {Add32(x, o.x), Add32(y, o.y), BothZ(*this, o) ? Add32(z, o.z) : kNoZ};
}

Point Point::operator-(const Point& o) const
{
    return {Sub32(x, o.x), Sub32(y, o.y), BothZ(*this, o) ? Sub32(z, o.z) : kNoZ};
}

Point& Point::operator+=(const Point& o)
{
    x = Add32(x, o.x);
    y = Add32(y, o.y);
    // Unlike operator+, a missing height in o leaves z as it was: (1,2,5) += (1,1) gives (2,3,5),
    // where + would give (2,3) with no height.
    if (BothZ(*this, o)) z = Add32(z, o.z);
    return *this;
}

Point Point::operator/(int32_t d) const
{
    if (d == 0) return {};
    // Dividing in 64 bits keeps INT32_MIN / -1 from overflowing the division itself.
    auto div = [d](int32_t v) { return static_cast<int32_t>(Div64(v, d)); };
    return {div(x), div(y), HasZ() ? div(z) : kNoZ};
}

int64_t Point::Len2() const
{
    int64_t sum = Add64(Sq(x), Sq(y));
    return HasZ() ? Add64(sum, Sq(z)) : sum;
}

int64_t Point::Len2D2() const { return Add64(Sq(x), Sq(y)); }

// Three squares can sum to 3·2^62, past the signed range; read as unsigned, the wrapped sum is the
// true value again.
int32_t Point::Len() const { return static_cast<int32_t>(ISqrt64(static_cast<uint64_t>(Len2()))); }

void Point::SetLen(int32_t length)
{
    // The root in 64 bits: a length of 2^31 or more does not fit Len().
    const int64_t len = static_cast<int64_t>(ISqrt64(static_cast<uint64_t>(Len2())));
    if (len == 0) {
        y = length;
        return;
    }
    // Multiplying before dividing keeps the fraction: (3,4) set to 10 gives 3·10/5 = 6 and 8,
    // while 3/5 first would give 0. The root is whole, so the new length is approximate: (1,1) has
    // length 1 and becomes (10,10).
    auto scale = [&](int32_t v) { return static_cast<int32_t>(Div64(Mul64(v, length), len)); };
    x = scale(x);
    y = scale(y);
    if (HasZ()) z = scale(z);
}

int64_t Point::Dist2D2(const Point& a, const Point& b)
{
    return Add64(Sq(Diff(a.x, b.x)), Sq(Diff(a.y, b.y)));
}

int64_t Point::Dist2(const Point& a, const Point& b)
{
    const int64_t d2 = Dist2D2(a, b);
    // (0,0,0) to (3,4,12) gives 169, but 25 if either point lacks a height.
    return BothZ(a, b) ? Add64(d2, Sq(Diff(a.z, b.z))) : d2;
}

int32_t Point::Dist(const Point& a, const Point& b)
{
    return static_cast<int32_t>(ISqrt64(static_cast<uint64_t>(Dist2(a, b))));
}

int32_t Point::Dist2D(const Point& a, const Point& b)
{
    return static_cast<int32_t>(ISqrt64(static_cast<uint64_t>(Dist2D2(a, b))));
}

Point Point::Max(const Point& a, const Point& b)
{
    // kNoZ is the largest int32_t, so an unguarded max would always pick it and an unguarded min
    // would take the other point's height.
    return {std::max(a.x, b.x), std::max(a.y, b.y), BothZ(a, b) ? std::max(a.z, b.z) : kNoZ};
}

Point Point::Min(const Point& a, const Point& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), BothZ(a, b) ? std::min(a.z, b.z) : kNoZ};
}

Box Box::FromPoint(const Point& p) { return {p, Point(Add32(p.x, 1), Add32(p.y, 1))}; }

bool Box::IsValid() const
{
    if (min.x > max.x || min.y > max.y) return false;
    return !(min.HasZ() && max.HasZ()) || min.z <= max.z;
}

bool Box::Contains2D(const Point& p) const
{
    return min.x <= p.x && p.x < max.x && min.y <= p.y && p.y < max.y;
}

Point Box::Center() const
{
    // The sum is formed in 64 bits, as two large coordinates would overflow 32. Halves go toward
    // zero: -3 and 0 give -1.
    auto mid = [](int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) / 2); };
    return {mid(min.x, max.x), mid(min.y, max.y), BothZ(min, max) ? mid(min.z, max.z) : Point::kNoZ};
}

Box& Box::Grow(int32_t dx, int32_t dy, int32_t dz)
{
    min.x = Sub32(min.x, dx);
    min.y = Sub32(min.y, dy);
    max.x = Add32(max.x, dx);
    max.y = Add32(max.y, dy);
    if (dz != Point::kNoZ) {
        // Each corner is tested by itself, so kNoZ is never shifted into a false height.
        if (min.HasZ()) min.z = Sub32(min.z, dz);
        if (max.HasZ()) max.z = Add32(max.z, dz);
    }
    return *this;
}

namespace {

bool AllZ(const Box& a, const Box& b)
{
    return a.min.HasZ() && a.max.HasZ() && b.min.HasZ() && b.max.HasZ();
}

} // namespace

Box& Box::Intersect(const Box& o)
{
    // Decided before min is rewritten, so both corners follow the same answer.
    const bool z = AllZ(*this, o);
    // Boxes that lie apart come out with min above max, for example x from 20 to 10. IsValid
    // rejects that; IsEmpty does not notice it, as it tests only for equal corners.
    min = {std::max(min.x, o.min.x), std::max(min.y, o.min.y), z ? std::max(min.z, o.min.z) : Point::kNoZ};
    max = {std::min(max.x, o.max.x), std::min(max.y, o.max.y), z ? std::min(max.z, o.max.z) : Point::kNoZ};
    return *this;
}

Box Box::Intersection(const Box& o) const
{
    Box r = *this;
    return r.Intersect(o);
}

Box& Box::AddBox(const Box& o)
{
    // An empty box must not take part: a default one sits at (0,0) and would stretch the union to
    // the origin.
    if (o.IsEmpty()) return *this;
    if (IsEmpty()) return *this = o;
    const bool z = AllZ(*this, o);
    min = {std::min(min.x, o.min.x), std::min(min.y, o.min.y), z ? std::min(min.z, o.min.z) : Point::kNoZ};
    max = {std::max(max.x, o.max.x), std::max(max.y, o.max.y), z ? std::max(max.z, o.max.z) : Point::kNoZ};
    return *this;
}

Box& Box::AddPoint(const Point& p)
{
    if (IsEmpty()) return *this = FromPoint(p);
    const bool z = min.HasZ() && max.HasZ() && p.HasZ();
    min = {std::min(min.x, p.x), std::min(min.y, p.y), z ? std::min(min.z, p.z) : Point::kNoZ};
    // max is exclusive, so it must lie one past the point: adding (5,5) to (0,0)-(1,1) gives
    // (0,0)-(6,6).
    max = {std::max(max.x, Add32(p.x, 1)), std::max(max.y, Add32(p.y, 1)),
           z ? std::max(max.z, Add32(p.z, 1)) : Point::kNoZ};
    return *this;
}

int Box::Overlap(const Box& o) const
{
    if (IsEmpty() || o.IsEmpty()) return 0;
    // Strict comparisons keep boxes that only share an edge apart, as max is not covered. Heights
    // play no part here.
    if (!(o.min.x < max.x && o.min.y < max.y && o.max.x > min.x && o.max.y > min.y)) return 0;
    // The last covered point is max - 1; testing max itself would fail for equal boxes, which
    // count as inside. When o lies within this box instead, the answer is 2.
    const bool inside = o.Contains2D(min) && o.Contains2D(Point(Sub32(max.x, 1), Sub32(max.y, 1)));
    return inside ? 1 : 2;
}

} // namespace BAS
