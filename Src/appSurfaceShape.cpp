#include "Src/appSurfaceShape.h"

#include <algorithm>
#include <cstdint>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"
#include "TOK/World/geAngles.h"

using BAS::Add32;
using BAS::Box;
using BAS::Point;
using BAS::Sub32;

TOK::LuaInt g_varRoadWidth("const.RoadWidth", nullptr, 400);
TOK::LuaInt g_varEdgeSnapDistance("const.EdgeSnapDistance", nullptr, 200);
TOK::LuaInt g_varPlaceBorder("const.PlaceBorder", nullptr, 0);

namespace {

// The cell of (x + y, x - y), without z.
Point RotatedCell(const Point& p) { return Point(Add32(p.x, p.y), Sub32(p.x, p.y)); }

Box FlatBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return Box(Point(x0, y0), Point(x1, y1)); }

} // namespace

OctagonBounds OctagonBounds::FromPoint(const Point& p)
{
    const Point r = RotatedCell(p);
    return {FlatBox(p.x, p.y, Add32(p.x, 1), Add32(p.y, 1)), FlatBox(r.x, r.y, Add32(r.x, 1), Add32(r.y, 1))};
}

// The u extent ends at max.x + max.y, one short of the cells' own sum.
OctagonBounds OctagonBounds::FromBox(const Box& b)
{
    return {FlatBox(b.min.x, b.min.y, b.max.x, b.max.y),
            FlatBox(Add32(b.min.x, b.min.y), Add32(Sub32(b.min.x, b.max.y), 1), Add32(b.max.x, b.max.y),
                    Sub32(b.max.x, b.min.y))};
}

OctagonBounds OctagonBounds::Translate(const OctagonBounds& bounds, const Point& p)
{
    const Point r = RotatedCell(p);
    auto moved = [](const Box& b, const Point& d) {
        return FlatBox(Add32(b.min.x, d.x), Add32(b.min.y, d.y), Add32(b.max.x, d.x), Add32(b.max.y, d.y));
    };
    return {moved(bounds.box, p), moved(bounds.rbox, r)};
}

void OctagonBounds::Intersect(const OctagonBounds& other)
{
    box.Intersect(other.box);
    rbox.Intersect(other.rbox);
}

void OctagonBounds::Add(const OctagonBounds& other)
{
    box.AddBox(other.box);
    rbox.AddBox(other.rbox);
}

bool OctagonBounds::Overlaps(const OctagonBounds& other) const
{
    return box.Overlap(other.box) != 0 && rbox.Overlap(other.rbox) != 0;
}

int32_t NormalizeDegrees(int32_t d)
{
    if (d >= 0 && d < 360) return d;
    if (d >= 360) return d - 360 * (d / 360);
    return Add32(d, BAS::Mul32(360, Sub32(1, d / 360)));
}

namespace {

// Cleaning changes nothing where there are three points or more and no two
// neighbours (the last and the first among them) share x and y.
bool IsClean(const Polygon2D& polygon)
{
    const size_t n = polygon.size();
    if (n < 3) return false;
    bool bTouch = polygon[n - 1].EqualXY(polygon[0]);
    for (size_t i = 1; i < n; ++i) bTouch |= polygon[i].EqualXY(polygon[i - 1]);
    return !bTouch;
}

} // namespace

void CleanPolygon(Polygon2D& polygon)
{
    if (IsClean(polygon)) return;
    size_t nKept = std::min<size_t>(polygon.size(), 1);
    for (size_t i = 1; i < polygon.size(); ++i)
        if (!(polygon[i] == polygon[nKept - 1])) polygon[nKept++] = polygon[i];
    if (nKept >= 2 && polygon[nKept - 1] == polygon[0]) --nKept;
    polygon.resize(std::max<size_t>(nKept, 1));  // an empty polygon becomes (0, 0)

    if (polygon.size() == 2) {
        const Point p0 = polygon[0], p1 = polygon[1];
        const int32_t zSum = p0.HasZ() && p1.HasZ() ? Add32(p0.z, p1.z) : Point::kNoZ;
        Point mid(Add32(p0.x, p1.x) / 2, Add32(p0.y, p1.y) / 2, zSum != Point::kNoZ ? zSum / 2 : Point::kNoZ);
        const int32_t dx = Sub32(p1.x, p0.x), dy = Sub32(p1.y, p0.y);
        const int32_t a = Sub32(dx, dy), b = Add32(dx, dy);
        const bool bMostlyX = (a > 0 && b > 0) || (a < 0 && b < 0);
        const int32_t sx = bMostlyX ? 0 : 1, sy = bMostlyX ? 1 : 0;
        polygon[0] = Point(Add32(p0.x, sx), Add32(p0.y, sy), p0.z);
        polygon[1] = Point(Add32(p1.x, sx), Add32(p1.y, sy), p1.z);
        mid.x = Sub32(mid.x, sx);
        mid.y = Sub32(mid.y, sy);
        polygon.push_back(mid);
    } else if (polygon.size() == 1) {
        const Point p = polygon[0];
        polygon = {Point(Sub32(p.x, 1), Sub32(p.y, 1), p.z), Point(Add32(p.x, 1), Sub32(p.y, 1), p.z),
                   Point(Add32(p.x, 1), Add32(p.y, 1), p.z)};
    }
}

Polygon2D PolygonFromBox(const Box& box)
{
    const Point& lo = box.min;
    const Point& hi = box.max;
    if (box.IsEmpty())
        return {Point(Sub32(lo.x, 1), Sub32(lo.y, 1), lo.z), Point(Add32(lo.x, 1), Sub32(lo.y, 1), lo.z),
                Point(Add32(lo.x, 1), Add32(lo.y, 1), lo.z)};
    return {lo, Point(lo.x, hi.y), Point(hi.x, hi.y), Point(hi.x, lo.y)};
}

namespace {

// Box::AddPoint over points and their rotated cells, without z (which plays
// no part), as one fold: the lowest coordinate and the highest one past it,
// wrapping as AddPoint does. Folding a shape's points at once gives what
// adding its polygons' boxes one by one gives, as none of those is empty.
class BoundsFold {
public:
    void Add(const Point& p)
    {
        const Point r = RotatedCell(p);
        m_box.Add(p.x, p.y);
        m_rbox.Add(r.x, r.y);
        m_bAny = true;
    }
    void Add(const Polygon2D& polygon)
    {
        for (const Point& p : polygon) Add(p);
    }
    OctagonBounds Result() const { return m_bAny ? OctagonBounds{m_box.Result(), m_rbox.Result()} : OctagonBounds{}; }

private:
    struct Extent {
        int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
        void Add(int32_t x, int32_t y)
        {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, Add32(x, 1));
            y1 = std::max(y1, Add32(y, 1));
        }
        Box Result() const { return FlatBox(x0, y0, x1, y1); }
    };
    Extent m_box, m_rbox;
    bool m_bAny = false;
};

} // namespace

OctagonBounds BoundsOfPolygon(const Polygon2D& polygon)
{
    BoundsFold fold;
    fold.Add(polygon);
    return fold.Result();
}

OctagonBounds ShapeBounds(const SurfaceShape& shape, bool bWithSoft)
{
    BoundsFold fold;
    for (const Polygon2D& polygon : shape.solid) fold.Add(polygon);
    if (bWithSoft)
        for (const Polygon2D& polygon : shape.soft) fold.Add(polygon);
    return fold.Result();
}

namespace {

Point Scaled(const Point& p, int32_t iPercent)
{
    auto scaled = [iPercent](int32_t v) { return BAS::Mul32(v, iPercent) / 100; };
    return Point(scaled(p.x), scaled(p.y), p.HasZ() ? scaled(p.z) : Point::kNoZ);
}

// turn is ISinCos(iDegrees), looked up once for all the points of a shape.
Point Turned(const Point& p, int32_t iDegrees, const BAS::SinCosFixed& turn, const Point& axis, bool bUpright)
{
    if (bUpright || !p.HasZ()) return TOK::RotatePointZ(p, turn);
    return Point::RotateAxisDegrees(p, axis, static_cast<float>(iDegrees));
}

Point Moved(Point p, const Point& d)
{
    p.x = Add32(p.x, d.x);
    p.y = Add32(p.y, d.y);
    if (p.HasZ() && d.HasZ()) p.z = Add32(p.z, d.z);
    return p;
}

bool IsUpright(const Point& axis) { return axis.x == 0 && axis.y == 0 && axis.z > 0; }

} // namespace

void ScalePolygon(Polygon2D& polygon, int32_t iPercent)
{
    for (Point& p : polygon) p = Scaled(p, iPercent);
}

void RotatePolygon(Polygon2D& polygon, int32_t iDegrees, const Point& axis)
{
    const BAS::SinCosFixed turn = BAS::ISinCos(iDegrees);
    const bool bUpright = IsUpright(axis);
    for (Point& p : polygon) p = Turned(p, iDegrees, turn, axis, bUpright);
}

void TranslatePolygon(Polygon2D& polygon, const Point& d)
{
    for (Point& p : polygon) p = Moved(p, d);
}

namespace {

// One placement's constants, taken once for all the points of a shape.
struct Placing {
    BAS::SinCosFixed turn;
    Point move;
    Point axis;
    int32_t iDegrees;
    int32_t iPercent;
};

// Scaled (unless by 100 percent, which can wrap), turned and moved, as
// ScalePolygon, RotatePolygon and TranslatePolygon do one after another.
template <bool kScaled, bool kUpright>
[[gnu::always_inline]] inline Point Placed(const Point& p, const Placing& t)
{
    const Point scaled = kScaled ? Scaled(p, t.iPercent) : p;
    if constexpr (kUpright) return Moved(TOK::RotatePointZ(scaled, t.turn), t.move);
    return Moved(Turned(scaled, t.iDegrees, t.turn, t.axis, false), t.move);
}

// Sizes and ends are taken once: the compiler cannot tell that the points
// stored leave the vectors themselves alone.
template <bool kScaled, bool kUpright>
[[gnu::always_inline]] inline void PlacePoints(const Polygon2D& from, Polygon2D& to, const Placing& t)
{
    const size_t n = from.size();
    if (to.size() != n) to.resize(n);
    const Point* pFrom = from.data();
    const Point* pEnd = pFrom + n;
    for (Point* pTo = to.data(); pFrom != pEnd; ++pFrom, ++pTo) *pTo = Placed<kScaled, kUpright>(*pFrom, t);
}

template <bool kScaled, bool kUpright>
[[gnu::always_inline]] inline void PlacePolygons(const std::vector<Polygon2D>& from, std::vector<Polygon2D>& to,
                                                 const Placing& t)
{
    const size_t n = from.size();
    if (to.size() != n) to.resize(n);
    const Polygon2D* pFrom = from.data();
    Polygon2D* pTo = to.data();
    for (size_t k = 0; k < n; ++k) PlacePoints<kScaled, kUpright>(pFrom[k], pTo[k], t);
}

// The lowest and highest x, y and rotated cell of the points folded, the
// highest not yet stepped past: one step at the end gives what BoundsFold
// gives, unless a highest coordinate is INT32_MAX (whose step wraps).
class CleanExtent {
public:
    // Folds the points and says whether cleaning leaves the polygon alone
    // (see IsClean); one pass does both, as placing is hot.
    bool AddIfClean(const Polygon2D& polygon)
    {
        const size_t n = polygon.size();
        if (n < 3) return false;
        const Point* p = polygon.data();
        const Point* pEnd = p + n;
        Point last = pEnd[-1];
        bool bTouch = false;
        for (; p != pEnd; ++p) {
            bTouch |= p->EqualXY(last);
            last = *p;
            Add(*p);
        }
        return !bTouch;
    }
    bool StepsExactly() const { return std::max({x1, y1, u1, v1}) != INT32_MAX; }
    OctagonBounds Bounds() const { return {FlatBox(x0, y0, x1 + 1, y1 + 1), FlatBox(u0, v0, u1 + 1, v1 + 1)}; }

private:
    void Add(const Point& p)
    {
        const Point r = RotatedCell(p);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        u0 = std::min(u0, r.x);
        v0 = std::min(v0, r.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
        u1 = std::max(u1, r.x);
        v1 = std::max(v1, r.y);
    }

    int32_t x0 = INT32_MAX, y0 = INT32_MAX, u0 = INT32_MAX, v0 = INT32_MAX;
    int32_t x1 = INT32_MIN, y1 = INT32_MIN, u1 = INT32_MIN, v1 = INT32_MIN;
};

// Bounds the solid and soft polygons as ShapeBounds does where cleaning
// leaves them all alone and no step wraps; false, with bounds untouched,
// where they need the plain way.
[[gnu::always_inline]] inline bool BoundIfClean(const SurfaceShape& shape, OctagonBounds& bounds)
{
    if (shape.solid.empty() && shape.soft.empty()) {
        bounds = {};
        return true;
    }
    CleanExtent extent;
    bool bClean = true;
    for (const Polygon2D& polygon : shape.solid) bClean &= extent.AddIfClean(polygon);
    for (const Polygon2D& polygon : shape.soft) bClean &= extent.AddIfClean(polygon);
    if (!bClean || !extent.StepsExactly()) return false;
    bounds = extent.Bounds();
    return true;
}

// The placement's constants are copied into a local: read through a
// reference, they would be loaded again after every point stored, as a
// store might change them. Placing and bounding are apart so that neither
// loop runs short of registers.
template <bool kScaled, bool kUpright>
void PlaceShapeAs(const SurfaceShape& local, const Placing& placing, SurfaceShape& placed)
{
    const Placing t = placing;
    PlacePolygons<kScaled, kUpright>(local.solid, placed.solid, t);
    PlacePolygons<kScaled, kUpright>(local.soft, placed.soft, t);
    PlacePoints<kScaled, kUpright>(local.outline, placed.outline, t);
    if (BoundIfClean(placed, placed.bounds)) return;
    for (Polygon2D& polygon : placed.solid) CleanPolygon(polygon);
    for (Polygon2D& polygon : placed.soft) CleanPolygon(polygon);
    placed.bounds = ShapeBounds(placed, true);
}

} // namespace

void PlaceShape(const SurfaceShape& local, const Point& pos, int32_t iDegrees, const Point& axis, int32_t iPercent,
                SurfaceShape& placed)
{
    const Placing t{BAS::ISinCos(iDegrees), pos, axis, iDegrees, iPercent};
    const bool bScaled = iPercent != 100, bUpright = IsUpright(axis);
    if (bScaled)
        bUpright ? PlaceShapeAs<true, true>(local, t, placed) : PlaceShapeAs<true, false>(local, t, placed);
    else
        bUpright ? PlaceShapeAs<false, true>(local, t, placed) : PlaceShapeAs<false, false>(local, t, placed);
}

void TransformShape(SurfaceShape& shape, const Point& pos, int32_t iDegrees, const Point& axis, int32_t iPercent)
{
    PlaceShape(shape, pos, iDegrees, axis, iPercent, shape);
}

Polygon2D InflateHull(const Polygon2D& hull, int32_t iDistance)
{
    // The inflation squares the distance in 32 bits.
    constexpr int32_t kLimit = 46340;
    Polygon2D out;
    BAS::InflateConvexPolygon2D(hull.data(), static_cast<uint32_t>(hull.size()), std::clamp(iDistance, -kLimit, kLimit),
                                out);
    return out;
}

Polygon2D HullOf(const Polygon2D& points)
{
    Polygon2D hull;
    BAS::ConvexHull(points.data(), static_cast<uint32_t>(points.size()), hull);
    return hull;
}
