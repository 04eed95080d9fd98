/*
 * Turns a game object into a footprint in the world. GetShapePlacement reduces the object to an
 * entity name, position, heading, axis and scale; GetPlacedShape finds that name's local
 * footprint, building it on first use, and writes a transformed copy. MayOverlap uses the same
 * cached entry to reject an object by distance without making that copy. The map, the pointer to
 * its last used entry and the looked-up ids are shared by all calls, and ResetShapeCache drops the
 * three together.
 */
#include "Src/appShapeCache.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaClassManager.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geAngles.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"

using BAS::Box;
using BAS::Point;
using TOK::Entity;

namespace {

// A local footprint and the largest distance of any of its points from the
// origin, rounded up.
struct CachedShape {
    // Empty bounds mark an entry that is not built yet; BuildEntityShape leaves them non-empty.
    SurfaceShape shape;
    int64_t nReach = 0;
};

std::map<std::string, CachedShape> s_shapeCache;
std::optional<ConstructionIds> s_ids;

const Point kUpright(0, 0, 4096);
const BAS::StringKey kShapeshifter("Shapeshifter");
const BAS::StringKey kCurrentClass("current_class");

int32_t SpotType(const char* szName) { return TOK::GetSpotTypeByName(BAS::StringKey(szName)); }

bool HasStateOrIdle(const Entity& entity, int32_t iState) { return iState >= 0 && entity.HasState(iState); }

// Where lanes without an inner spot end and protest squares face.
Point EntityCentre(const Entity& entity)
{
    const TOK::SpotRange origin = entity.GetSpotRange(TOK::GetIdleStateIndex(), TOK::GetOriginSpotType());
    return origin.m_nBegin < origin.m_nEnd ? entity.GetSpotPos(origin.m_nBegin) : Point(0, 0);
}

bool HasSpots(const TOK::SpotRange& range) { return range.m_nBegin < range.m_nEnd; }

// A rectangle from each outer spot to its nearest inner spot, padded by half
// a lane's width on every side.
void AddSpotLanes(SurfaceShape& shape, const Entity& entity, int32_t iState, int32_t idOuter, int32_t idInner)
{
    const TOK::SpotRange outer = entity.GetSpotRange(iState, idOuter);
    if (!HasSpots(outer)) return;
    // Half the lane's width: 50 without a border, so lanes are 100 wide; a border of 20 leaves 40.
    const int32_t h = 50 - g_varPlaceBorder.Get() / 2;
    const Point centre = EntityCentre(entity);
    const TOK::SpotRange inner = entity.GetSpotRange(iState, idInner);
    for (int32_t i = outer.m_nBegin; i < outer.m_nEnd; ++i) {
        const Point p = entity.GetSpotPos(i);
        Point q = centre;
        if (HasSpots(inner)) {
            q = entity.GetSpotPos(inner.m_nBegin);
            int64_t nBest = Point::Dist2(p, q);
            for (int32_t k = inner.m_nBegin + 1; k < inner.m_nEnd; ++k) {
                const Point candidate = entity.GetSpotPos(k);
                const int64_t n = Point::Dist2(p, candidate);
                if (n < nBest) {
                    nBest = n;
                    q = candidate;
                }
            }
        }
        const int32_t nLength = Point::Dist(p, q);
        // The lane is laid along +x with the outer spot at the origin, then turned and moved in
        // that order, since the turn is about the origin. With h 50 and a length of 300 it runs
        // from x -50 to 350 and from y -50 to 50.
        Polygon2D lane = PolygonFromBox(Box(Point(-h, -h), Point(BAS::Add32(nLength, h), h)));
        RotatePolygon(lane, TOK::AngleBetweenPoints(q, p), kUpright);
        TranslatePolygon(lane, p);
        shape.soft.push_back(std::move(lane));
    }
}

void AddProtestSquares(SurfaceShape& shape, const Entity& entity, int32_t idProtest)
{
    if (idProtest == -1) return;
    const TOK::SpotRange spots = entity.GetSpotRange(TOK::GetIdleStateIndex(), idProtest);
    if (!HasSpots(spots)) return;
    const int32_t h = 25 - g_varPlaceBorder.Get() / 2;
    const Point centre = EntityCentre(entity);
    for (int32_t i = spots.m_nBegin; i < spots.m_nEnd; ++i) {
        const Point p = entity.GetSpotPos(i);
        Polygon2D square = PolygonFromBox(Box(Point(-h, -h), Point(h, h)));
        RotatePolygon(square, TOK::AngleBetweenPoints(centre, p), kUpright);
        TranslatePolygon(square, p);
        shape.soft.push_back(std::move(square));
    }
}

// The most built pile state the entity has, -1 without one.
int32_t FindPileState(const Entity& entity, const ConstructionIds& ids)
{
    // Counts down from pile10, so an entity with pile3 and pile7 yields the index of pile7.
    for (int32_t i = 10; i >= 0; --i)
        if (HasStateOrIdle(entity, ids.piles[i])) return ids.piles[i];
    return -1;
}

// Collects loose corners, not triangles: the callers take the hull of them, so order and
// duplicates do not matter.
void AddTriangleCorners(const Entity& entity, int32_t iState, int32_t iKind, Polygon2D& points)
{
    const int32_t n = entity.GetSurfaceCount(iState, iKind);
    TOK::SurfaceTriangle triangle;
    for (int32_t i = 0; i < n; ++i)
        if (entity.GetSurface(iState, iKind, i, triangle)) points.insert(points.end(), triangle.m_corners, triangle.m_corners + 3);
}

// The hull of the points moved by the border and cleaned; nothing for none.
void AppendBorderedHull(std::vector<Polygon2D>& polygons, const Polygon2D& points, int32_t iBorder)
{
    // CleanPolygon would make a small triangle around (0, 0) of an empty polygon, giving the
    // entity a footprint it does not have.
    if (points.empty()) return;
    Polygon2D hull = HullOf(points);
    if (iBorder != 0) hull = InflateHull(hull, iBorder);
    CleanPolygon(hull);
    polygons.push_back(std::move(hull));
}

// Joins the boxes of every valid state, so the outline stays the same whichever state the object
// is in.
Box EntityOutlineBox(const Entity& entity)
{
    std::vector<int32_t> states;
    entity.EnumValidStates(states);
    Box all;
    for (int32_t iState : states) {
        Point lo, hi;
        entity.GetBoundingBox(iState, lo, hi);
        all.AddBox(Box(lo, hi));
        Box surfaces;
        entity.GetStateSurfaceBox(iState, surfaces);
        all.AddBox(surfaces);
    }
    return all;
}

void BuildFromEntity(SurfaceShape& shape, const Entity& entity, const ConstructionIds& ids)
{
    const int32_t iIdle = TOK::GetIdleStateIndex();
    const int32_t iPile = FindPileState(entity, ids);
    const int32_t iBuild = iPile != -1 ? iPile : iIdle;

    Polygon2D blocking, service;
    const TOK::EntityState* pState = entity.GetState(iBuild, false);
    if (pState && pState->m_bTerrainDecal) {
        // A terrain decal has no blocking part here, just a service rectangle centred on the
        // origin: a width of 600 and the default road width of 400 give x from -300 to 300 and y
        // from -200 to 200. The corners are not in ring order; AppendBorderedHull takes their
        // hull.
        const int32_t w = pState->m_nWidth / 2, r = g_varRoadWidth.Get() / 2;
        service = {Point(w, r), Point(w, -r), Point(-w, r), Point(-w, -r)};
    } else {
        AddTriangleCorners(entity, iBuild, TOK::skService, service);
        AddTriangleCorners(entity, iBuild, TOK::skBlockPass, blocking);
    }

    // Entrances and protest spots are read from the idle state even when the surfaces come from a
    // pile; take lanes need a pile state.
    AddSpotLanes(shape, entity, iIdle, ids.enterExit, ids.enterExitInner);
    if (iPile != -1) AddSpotLanes(shape, entity, iPile, ids.take, ids.takeInner);
    AddProtestSquares(shape, entity, ids.protest);
    for (Polygon2D& polygon : shape.soft) CleanPolygon(polygon);

    // The border is split between the kinds: at 40, solid hulls grow by 20, service hulls shrink
    // by 20, and lanes and squares were already narrowed by 20 a side. Solid against soft thus
    // keeps its distance, while solid against solid gains 40.
    const int32_t iBorder = g_varPlaceBorder.Get() / 2;
    AppendBorderedHull(shape.solid, blocking, iBorder);
    AppendBorderedHull(shape.soft, service, -iBorder);

    const Box outline = EntityOutlineBox(entity);
    if (!outline.IsEmpty()) shape.outline = PolygonFromBox(outline);
}

} // namespace

const ConstructionIds& GetConstructionIds()
{
    // The first call's answers are kept, unknown ones included, so names registered later are not
    // seen until ResetShapeCache. The returned reference ends with that reset too.
    if (!s_ids) {
        ConstructionIds& ids = s_ids.emplace();
        ids.enterExit = SpotType("Enterexit");
        ids.enterExitInner = SpotType("Enterexitinner");
        ids.protest = SpotType("Protest");
        ids.take = SpotType("Take");
        ids.takeInner = SpotType("Takeinner");
        ids.aboveGround = SpotType("Aboveground");
        ids.aboveSurface = SpotType("Abovesurface");
        ids.aboveWater = SpotType("Abovewater");
        ids.underGround = SpotType("Underground");
        ids.underWater = SpotType("Underwater");
        for (int i = 0; i <= 10; ++i) ids.piles[i] = TOK::GetStateIndexByName(("pile" + std::to_string(i)).c_str());
    }
    return *s_ids;
}

void BuildEntityShape(SurfaceShape& shape, const std::string& strName)
{
    shape.solid.clear();
    shape.soft.clear();
    shape.bounds = OctagonBounds::FromBox(Box(Point(0, 0), Point(1, 1)));
    const ConstructionIds& ids = GetConstructionIds();
    if (const Entity* pEntity = strName.empty() ? nullptr : TOK::FindEntityByKey(BAS::StringKey(strName.c_str())))
        BuildFromEntity(shape, *pEntity, ids);

    shape.bounds = ShapeBounds(shape, true);
    // Bounds are empty when no polygon was made. The unit square then gives the footprint
    // something solid, the outline, if present, becomes soft, and the bounds are taken again:
    // FindEntry would rebuild an entry whose bounds stayed empty.
    if (shape.bounds.IsEmpty()) {
        shape.solid.push_back(PolygonFromBox(Box(Point(0, 0), Point(1, 1))));
        if (!shape.outline.empty()) shape.soft = {shape.outline};
        shape.bounds = ShapeBounds(shape, true);
    }
}

ShapePlacement GetShapePlacement(TOK::GameObject& object)
{
    ShapePlacement placement;
    const Entity* pEntity = object.GetEntity();
    const BAS::StringKey cls = object.GetClass();
    // Scripts run before the game's classes are up find no kinds yet.
    if (TOK::g_pClassManager && TOK::IsKindOf(cls, kShapeshifter)) {
        // The class named by current_class supplies the entity here, not the object's own. When
        // that name is missing or unknown, the placement's name stays empty and no polygons are
        // placed.
        pEntity = nullptr;
        const char* szClass = object.m_pClassInstance->GetStringMember(kCurrentClass);
        if (const TOK::StaticClassInfo* pInfo = szClass ? TOK::LookupStaticClassInfo(BAS::StringKey(szClass)) : nullptr)
            pEntity = pInfo->entity;
    }
    if (pEntity) placement.name = pEntity->m_name.c_str();
    placement.pos = object.GetVisualPosNow();
    // Sixty units make a degree: 5400 gives 90, and -5400 gives -90, which is normalized to 270.
    placement.angle = NormalizeDegrees(object.GetAngle() / 60);
    placement.axis = object.GetAxis();
    placement.scale = object.m_nScale;
    if (placement.scale == 0) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Zero scale for entity %s", placement.name.c_str());
        placement.scale = 100;
    }
    return placement;
}

namespace {

// In the ground plane, unsigned: two squares of 32-bit values fit.
int64_t ReachOf(const SurfaceShape& shape)
{
    uint64_t nLen2 = 0;
    auto reach = [&nLen2](const Polygon2D& polygon) {
        for (const Point& p : polygon)
            nLen2 = std::max(nLen2, static_cast<uint64_t>(int64_t{p.x} * p.x) + static_cast<uint64_t>(int64_t{p.y} * p.y));
    };
    for (const Polygon2D& polygon : shape.solid) reach(polygon);
    for (const Polygon2D& polygon : shape.soft) reach(polygon);
    reach(shape.outline);
    // The integer root may fall short of the true length, so one is added: a farthest point of (1,
    // 1) has 2 as its square, 1 as its root and 2 as its reach.
    return static_cast<int64_t>(BAS::ISqrt64(nLen2)) + 1;
}

// Placements come in runs of one entity (a query places its footprint and
// its neighbours', mostly of a few kinds), so the entry found last is
// compared first; map entries stay where they are until the reset.
const std::pair<const std::string, CachedShape>* s_pLastEntry = nullptr;

// What an object without an entity places; constant-initialised, so that
// reading it needs no guard.
constinit const SurfaceShape kNoShape;

// Out of line, so that the check of the last entry saves no registers.
[[gnu::cold]] const CachedShape& FindEntry(const std::string& strName)
{
    auto& entry = *s_shapeCache.try_emplace(strName).first;
    if (entry.second.shape.bounds.IsEmpty()) {
        BuildEntityShape(entry.second.shape, strName);
        entry.second.nReach = ReachOf(entry.second.shape);
    }
    s_pLastEntry = &entry;
    return entry.second;
}

const CachedShape& CachedEntry(const std::string& strName)
{
    if (s_pLastEntry && s_pLastEntry->first == strName) return s_pLastEntry->second;
    return FindEntry(strName);
}

} // namespace

void GetPlacedShape(const ShapePlacement& placement, SurfaceShape& shape)
{
    const SurfaceShape& local = placement.name.empty() ? kNoShape : CachedEntry(placement.name).shape;
    PlaceShape(local, placement.pos, placement.angle, placement.axis, placement.scale, shape);
    // Without polygons an object still gets a one-unit cell at its position, so the bounds are not
    // left empty; polygon tests find nothing to hit.
    if (shape.bounds.IsEmpty()) shape.bounds = OctagonBounds::FromPoint(placement.pos);
}

SurfaceShape GetPlacedShape(const ShapePlacement& placement)
{
    SurfaceShape shape;
    GetPlacedShape(placement, shape);
    return shape;
}

// Scaling and turning about the vertical never lengthen a point (both
// truncate toward zero), as long as neither product wraps; cleaning adds at
// most a unit.
bool MayOverlap(const ShapePlacement& placement, const Box& box)
{
    const Point& axis = placement.axis;
    // The reach measures x and y alone; a tilted axis can turn height into the ground plane,
    // beyond it.
    if (axis.x != 0 || axis.y != 0 || axis.z <= 0) return true;
    const int64_t nReach = placement.name.empty() ? 0 : CachedEntry(placement.name).nReach;
    // Two units cover the fraction lost in the division and the unit from cleaning: a reach of 250
    // at 150 percent gives 377.
    const int64_t r = nReach * placement.scale / 100 + 2;
    constexpr int64_t kTurnLimit = int64_t{1} << 18;  // x cos - y sin stays in 32 bits
    // Past these limits the placement's 32-bit arithmetic may wrap and put points anywhere, so
    // distance proves nothing.
    if (nReach * placement.scale >= INT32_MAX || r >= kTurnLimit) return true;
    const Point& pos = placement.pos;
    if (pos.x - r < INT32_MIN || pos.x + r >= INT32_MAX || pos.y - r < INT32_MIN || pos.y + r >= INT32_MAX)
        return true;
    const Box reach(Point(int32_t(pos.x - r), int32_t(pos.y - r)), Point(int32_t(pos.x + r + 1), int32_t(pos.y + r + 1)));
    return reach.Overlap(box) != 0;
}

void ResetShapeCache()
{
    s_pLastEntry = nullptr;
    s_shapeCache.clear();
    s_ids.reset();
}
