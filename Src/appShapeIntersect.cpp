/*
 * Decides which objects' footprints meet. A query places one object, or merges a group into one
 * composite, then KeepObjects walks the candidates: null entries are dropped, those MayOverlap
 * rules out are skipped unplaced where a box is given, and the rest are placed and put to the
 * query's own test, which compares octagon bounds before polygon pairs. The polygon test is for
 * convex polygons, which is why points pass through hulls first. CheckStateSurfaces stands apart:
 * it measures how far the bounds of entity states differ.
 */
#include "Src/appShapeIntersect.h"

#include <algorithm>

#include "BAS/Core/crIntWrap.h"
#include "Src/appShapeCache.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"

using BAS::Add32;
using BAS::Box;
using BAS::Point;
using BAS::Sub32;
using TOK::GameObject;

namespace {

const Box kUnitCell(Point(0, 0), Point(1, 1));

// What a footprint with nothing left becomes: the unit square at the origin.
void EnsureBounds(SurfaceShape& shape)
{
    shape.bounds = ShapeBounds(shape, true);
    if (!shape.bounds.IsEmpty()) return;
    shape.bounds = {kUnitCell, kUnitCell};
    shape.solid.push_back(PolygonFromBox(kUnitCell));
}

// The cleaned hull of the points, grown when asked.
Polygon2D GrownHull(const Polygon2D& points, int32_t iGrow)
{
    Polygon2D hull = HullOf(points);
    if (iGrow != 0) {
        const Polygon2D grown = InflateHull(hull, iGrow);
        // A negative iGrow can shrink the hull to nothing; the single point put in its place is
        // widened by CleanPolygon to a small triangle at the origin.
        hull = grown.empty() ? Polygon2D{Point(0, 0)} : HullOf(grown);
    }
    CleanPolygon(hull);
    return hull;
}

void AppendPoints(Polygon2D& points, const std::vector<Polygon2D>& polygons)
{
    for (const Polygon2D& polygon : polygons) points.insert(points.end(), polygon.begin(), polygon.end());
}

// A group of null entries alone would become the unit square at the origin and could meet whatever
// stands there.
bool HasAnyObject(const std::vector<GameObject*>& objects)
{
    return std::any_of(objects.begin(), objects.end(), [](const GameObject* p) { return p != nullptr; });
}

SurfaceShape PlacedShapeOf(GameObject& object) { return GetPlacedShape(GetShapePlacement(object)); }

// The members whose placed footprints the test keeps. When the test asks
// first whether the bounds overlap a box, a member that cannot reach the box
// is not placed at all.
template <typename Keep>
std::vector<GameObject*> KeepObjects(const std::vector<GameObject*>& others, const Box* pBox, Keep keep)
{
    std::vector<GameObject*> kept;
    // Declared outside the loop so that each placement reuses the polygons' storage; keep must not
    // hold on to it.
    SurfaceShape placed;
    for (GameObject* pOther : others) {
        if (!pOther) continue;
        const ShapePlacement placement = GetShapePlacement(*pOther);
        if (pBox && !MayOverlap(placement, *pBox)) continue;
        GetPlacedShape(placement, placed);
        if (keep(placed)) kept.push_back(pOther);
    }
    return kept;
}

bool IsDecalState(const TOK::Entity& entity, int32_t iState)
{
    const TOK::EntityState* pState = entity.GetState(iState, false);
    return pState && pState->m_bTerrainDecal;
}

OctagonBounds BoundsOfKind(const TOK::Entity& entity, int32_t iState, int32_t iKind)
{
    Polygon2D corners;
    const int32_t n = entity.GetSurfaceCount(iState, iKind);
    TOK::SurfaceTriangle triangle;
    for (int32_t i = 0; i < n; ++i)
        if (entity.GetSurface(iState, iKind, i, triangle))
            corners.insert(corners.end(), triangle.m_corners, triangle.m_corners + 3);
    return BoundsOfPolygon(HullOf(corners));
}

// Union and intersection of the bounds seen so far.
struct BoundsSpread {
    OctagonBounds all;
    OctagonBounds common;

    void Add(const OctagonBounds& b, bool bFirst)
    {
        // The first bounds seed both: common starts empty, and intersecting with an empty box
        // would leave it empty.
        if (bFirst) {
            all = common = b;
            return;
        }
        common.Intersect(b);
        all.Add(b);
    }

    int32_t Largest() const
    {
        // Low sides of the union lie below those of the intersection, so their gaps come out
        // negative and are turned positive. In the rotated box a shift of (10, 10) moves x + y by
        // 20, hence the division by 2. For x extents 0..100 and 10..120 the union is 0..120, the
        // intersection 10..100, and the gaps are 10 and 20.
        auto gap = [](int32_t a, int32_t b, int32_t iDivisor) {
            const int32_t d = Sub32(a, b) / iDivisor;
            return d < 0 ? BAS::Neg32(d) : d;
        };
        return std::max({gap(all.box.min.x, common.box.min.x, 1), gap(all.box.min.y, common.box.min.y, 1),
                         gap(all.box.max.x, common.box.max.x, 1), gap(all.box.max.y, common.box.max.y, 1),
                         gap(all.rbox.min.x, common.rbox.min.x, 2), gap(all.rbox.min.y, common.rbox.min.y, 2),
                         gap(all.rbox.max.x, common.rbox.max.x, 2), gap(all.rbox.max.y, common.rbox.max.y, 2)});
    }
};

} // namespace

bool AnyPolygonsIntersect(const std::vector<Polygon2D>& x, const std::vector<Polygon2D>& y)
{
    for (const Polygon2D& a : x)
        for (const Polygon2D& b : y)
            if (BAS::ConvexPolygonsIntersect2D(a.data(), static_cast<uint32_t>(a.size()), b.data(),
                                               static_cast<uint32_t>(b.size())))
                return true;
    return false;
}

// Leaves out soft against soft, and does not look at the bounds: a caller wanting the cheap
// rejection must make it first.
bool ShapesBlock(const SurfaceShape& a, const SurfaceShape& b)
{
    return AnyPolygonsIntersect(a.solid, b.solid) || AnyPolygonsIntersect(a.solid, b.soft) ||
           AnyPolygonsIntersect(a.soft, b.solid);
}

bool ShapesIntersect(const SurfaceShape& a, const SurfaceShape& b, bool bSoft)
{
    if (!a.bounds.Overlaps(b.bounds)) return false;
    return ShapesBlock(a, b) || (bSoft && AnyPolygonsIntersect(a.soft, b.soft));
}

SurfaceShape BuildCompositeShape(const std::vector<GameObject*>& objects, int32_t iGrow)
{
    // Points are gathered in world coordinates and hulled together, so the gaps between members
    // belong to the composite as well.
    Polygon2D solidPoints, softPoints, outlinePoints;
    for (GameObject* pObject : objects) {
        if (!pObject) continue;
        const SurfaceShape placed = PlacedShapeOf(*pObject);
        AppendPoints(solidPoints, placed.solid);
        AppendPoints(softPoints, placed.soft);
        outlinePoints.insert(outlinePoints.end(), placed.outline.begin(), placed.outline.end());
    }
    SurfaceShape shape;
    if (!solidPoints.empty()) shape.solid = {GrownHull(solidPoints, iGrow)};
    if (!softPoints.empty()) {
        shape.soft = {GrownHull(softPoints, iGrow)};
        shape.outline = shape.soft.front();
    }
    if (!outlinePoints.empty()) shape.outline = GrownHull(outlinePoints, iGrow);
    EnsureBounds(shape);
    return shape;
}

void RoundHullToTiles(Polygon2D& polygon, int32_t g)
{
    // Tile centres lie at 100, 300, 500 and so on. With g 0, 250 goes up to 300 (549 / 200 is 2,
    // times 200, less 100) and down to 100 (150 / 200 is 0), while 300 stays 300 either way. With
    // g 60, 250 goes up to 500, as 609 / 200 is 3.
    auto high = [g](int32_t v) { return Sub32(BAS::Mul32(Add32(Add32(v, g), 299) / 200, 200), 100); };
    auto low = [g](int32_t v) { return Add32(BAS::Mul32(Sub32(Sub32(v, g), 100) / 200, 200), 100); };
    Polygon2D corners;
    for (const Point& p : HullOf(polygon)) {
        const int32_t hx = high(p.x), hy = high(p.y), lx = low(p.x), ly = low(p.y);
        corners.insert(corners.end(), {Point(hx, hy), Point(hx, ly), Point(lx, hy), Point(lx, ly)});
    }
    polygon = HullOf(corners);
    CleanPolygon(polygon);
}

void UseOutlineAsPolygons(SurfaceShape& shape)
{
    shape.solid = {shape.outline};
    shape.soft = {shape.outline};
    // The old bounds came from the old polygons; kept, they could reject pairs that the outline
    // does meet.
    EnsureBounds(shape);
}

OctagonBounds StateBlockpassBounds(const TOK::Entity& entity, int32_t iState)
{
    if (IsDecalState(entity, iState)) return {};
    return BoundsOfKind(entity, iState, TOK::skBlockPass);
}

OctagonBounds StateServiceBounds(const TOK::Entity& entity, int32_t iState)
{
    // The same rectangle as in BuildFromEntity, without the border; the two must change together.
    if (const TOK::EntityState* pState = entity.GetState(iState, false); pState && pState->m_bTerrainDecal) {
        const int32_t w = pState->m_nWidth / 2, r = g_varRoadWidth.Get() / 2;
        return BoundsOfPolygon(HullOf({Point(w, r), Point(w, -r), Point(-w, r), Point(-w, -r)}));
    }
    return BoundsOfKind(entity, iState, TOK::skService);
}

std::vector<GameObject*> FindIntersections(GameObject& a, const std::vector<GameObject*>& others, bool bSoft)
{
    if (others.empty()) return {};
    // The object itself is not filtered out: listed among others, it is tested against its own
    // footprint.
    const SurfaceShape shape = PlacedShapeOf(a);
    return KeepObjects(others, &shape.bounds.box,
                       [&](const SurfaceShape& other) { return ShapesIntersect(shape, other, bSoft); });
}

std::vector<GameObject*> FindCompositeIntersections(const std::vector<GameObject*>& group,
                                                    const std::vector<GameObject*>& others, int32_t iGrow)
{
    if (!HasAnyObject(group)) return {};
    const SurfaceShape composite = BuildCompositeShape(group, iGrow);
    return KeepObjects(others, &composite.bounds.box, [&](const SurfaceShape& other) {
        // Soft areas count against each other just where neither side has anything solid.
        return ShapesIntersect(composite, other, composite.solid.empty() && other.solid.empty());
    });
}

std::vector<GameObject*> FindCompositeSurfaceIntersections(const std::vector<GameObject*>& group,
                                                           const std::vector<GameObject*>& others, int32_t iGrow)
{
    if (!HasAnyObject(group)) return {};
    // Not grown here, as RoundHullToTiles adds iGrow itself; growing in both places would count it
    // twice. The rounding must come before the outline is copied into solid and soft.
    SurfaceShape composite = BuildCompositeShape(group, 0);
    RoundHullToTiles(composite.outline, iGrow);
    UseOutlineAsPolygons(composite);
    // A member without an outline becomes the unit square at the origin,
    // which its reach does not cover.
    return KeepObjects(others, nullptr, [&](SurfaceShape other) {
        UseOutlineAsPolygons(other);
        return ShapesIntersect(composite, other, false);
    });
}

bool PolygonsIntersect(Polygon2D a, Polygon2D b)
{
    // Cleaning works on the copies taken by value and makes a triangle of one or two points, so
    // degenerate input can still be tested.
    CleanPolygon(a);
    CleanPolygon(b);
    return BAS::ConvexPolygonsIntersect2D(a.data(), static_cast<uint32_t>(a.size()), b.data(),
                                          static_cast<uint32_t>(b.size()));
}

bool HullsIntersect(const Polygon2D& a, const Polygon2D& b)
{
    // An empty set meets nothing; cleaned, it would become a triangle around (0, 0).
    if (a.empty() || b.empty()) return false;
    return PolygonsIntersect(HullOf(a), HullOf(b));
}

int32_t CheckStateSurfaces(const std::vector<std::string>& names, const std::vector<int>& states, bool bService)
{
    BoundsSpread blocking, service;
    bool bFirst = true;
    for (const std::string& strName : names) {
        const TOK::Entity* pEntity = TOK::FindEntityByKey(BAS::StringKey(strName.c_str()));
        if (!pEntity) continue;
        for (const int iState : states) {
            if (iState < 0 || iState >= TOK::g_entityTables.m_nStates || !pEntity->HasState(iState)) continue;
            blocking.Add(StateBlockpassBounds(*pEntity, iState), bFirst);
            if (bService) service.Add(StateServiceBounds(*pEntity, iState), bFirst);
            // Cleared after both spreads have had their first bounds, since they share the flag.
            bFirst = false;
        }
    }
    if (bFirst) return 0;
    return bService ? std::max(blocking.Largest(), service.Largest()) : blocking.Largest();
}
