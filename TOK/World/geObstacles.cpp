/*
 * Gathers what stands in a unit's way and cuts straight moves short against it.
 * EnumCollectObstacles is handed objects one at a time and appends flat triangles and circles to
 * two vectors owned by the caller, which IsCircleClearOfObstacles then reads. Each sweep takes a
 * single wall, wall end or circle and overwrites the move's end p1, so sweeps run in turn on one
 * move each start from the already shortened one. The wall and wall-end sweeps may back off
 * further through RetreatFrom, while the circle sweep stops at contact.
 */
#include "TOK/World/geObstacles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"
#include "TOK/App/appConsoleQueue.h"
#include "TOK/App/appGameSession.h"
#include "TOK/Path/pfPlaneHelpers.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaClassManager.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMapArea.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geObjectSurfaces.h"
#include "TOK/World/geSurfaceKind.h"
#include "lua.h"

namespace TOK {

namespace {

constexpr float kRetreatClearance = 5;
constexpr float kRetreatStep = 10;

const BAS::StringKey s_keyUnit("Unit");

float Distance2D(const NavPoint& a, const NavPoint& b) { return Length2D(a - b); }

// The move p0-p1 backs off in steps until its end clears a-b by the radius
// and the clearance; a move left no longer than one step is no move.
void RetreatFrom(const NavPoint& a, const NavPoint& b, const NavPoint& p0, NavPoint& p1, float fRadius)
{
    const float fLimit = fRadius + kRetreatClearance;
    if (DistPointToSegment2D(p1, a, b) >= fLimit) return;
    float fLength = Distance2D(p1, p0);
    // From a length of 27 the loop tries 17 and then 7. An end that clears at 17 is kept, but 7 is
    // within one step and falls back to p0 even if it clears.
    while (fLength > kRetreatStep) {
        const NavPoint d = p1 - p0;
        const float fOld = Length2D(d);
        fLength -= kRetreatStep;
        p1 = p0 + d * (fLength / fOld);
        if (DistPointToSegment2D(p1, a, b) >= fLimit) break;
    }
    if (fLength <= kRetreatStep) p1 = p0;
}

NavPoint Perpendicular(const NavPoint& w) { return {w.y, -w.x, 0.0f}; }

NavPoint ToPlane(const BAS::Point& p) { return {float(p.x), float(p.y), 0.0f}; }

bool InRectangle(const NavPoint& p, const NavPoint& c0, const NavPoint& c1)
{
    return p.x >= std::min(c0.x, c1.x) && p.x <= std::max(c0.x, c1.x) && p.y >= std::min(c0.y, c1.y) &&
           p.y <= std::max(c0.y, c1.y);
}

} // namespace

bool PointInTriangle2D(const NavPoint& p, const NavPoint& a, const NavPoint& b, const NavPoint& c)
{
    auto same = [](const NavPoint& u, const NavPoint& v) { return u.x == v.x && u.y == v.y; };
    if (same(a, b) || same(a, c) || same(b, c)) return false;
    return BAS::PointInTriangleF({p.x, p.y, 0}, {a.x, a.y, 0}, {b.x, b.y, 0}, {c.x, c.y, 0});
}

BAS::Box TriangleBounds2D(const NavPoint& a, const NavPoint& b, const NavPoint& c)
{
    // Truncation goes towards zero and can pull a bound inwards, which the extra unit makes up
    // for: a maximum of 10.7 becomes 10 and then 11, a minimum of -3.5 becomes -3 and then -4.
    const int32_t x0 = BAS::TruncToInt32(std::min({a.x, b.x, c.x})), y0 = BAS::TruncToInt32(std::min({a.y, b.y, c.y}));
    const int32_t x1 = BAS::TruncToInt32(std::max({a.x, b.x, c.x})), y1 = BAS::TruncToInt32(std::max({a.y, b.y, c.y}));
    return BAS::Box(BAS::Point(BAS::Sub32(x0, 1), BAS::Sub32(y0, 1)), BAS::Point(BAS::Add32(x1, 1), BAS::Add32(y1, 1)));
}

bool SegmentsIntersect2D(const NavPoint& p1, const NavPoint& p2, const NavPoint& q1, NavPoint& q2)
{
    NavPoint x;
    double s = 0, t = 0;
    if (!LineIntersectionParams(p1, p2, q1, q2, x, s, t)) return false;
    if (s < -0.001 || s > 1.001 || t < -0.001 || t > 1.001) return false;
    q2 = x;
    return true;
}

bool IsCircleClearOfObstacles(const NavPoint& p, float fRadius, const std::vector<ObstacleTriangle>& triangles,
                              const std::vector<ObstacleCircle>& circles)
{
    for (const ObstacleTriangle& t : triangles) {
        // The edge distances alone would pass a small circle deep inside a large triangle, hence
        // the inside test.
        if (DistPointToSegment2D(p, t.a, t.b) < fRadius || DistPointToSegment2D(p, t.a, t.c) < fRadius ||
            DistPointToSegment2D(p, t.b, t.c) < fRadius || PointInTriangle2D(p, t.a, t.b, t.c))
            return false;
    }
    for (const ObstacleCircle& c : circles)
        if (Distance2D(p, {c.x, c.y, 0}) < c.radius + fRadius) return false;
    return true;
}

bool SweepCircleVsSegment(const NavPoint& w0, const NavPoint& w1, const NavPoint& p0, NavPoint& p1, float fRadius,
                          NavPoint& direction)
{
    // A wall of no length has no normal to offset it by.
    if (w0.x == w1.x && w0.y == w1.y) return false;
    const NavPoint n = Normalised({w0.y - w1.y, w1.x - w0.x, 0.0f}) * fRadius;
    // The second test sees the p1 left by the first, so the nearer offset line wins in either
    // direction. With a wall from (0,0) to (100,0), radius 10 and a move from (50,-40) to (50,40),
    // p1 becomes (50,10), then (50,-10), and the retreat below takes it to (50,-20).
    bool bHit = SegmentsIntersect2D(w0 + n, w1 + n, p0, p1);
    bHit |= SegmentsIntersect2D(w0 - n, w1 - n, p0, p1);
    if (DistPointToSegment2D(p1, w0, w1) < fRadius + kRetreatClearance) {
        bHit = true;
        RetreatFrom(w0, w1, p0, p1, fRadius);
    }
    if (bHit) direction = {w1.x - w0.x, w1.y - w0.y, 0.0f};
    return bHit;
}

bool SweepCircleVsSegmentEnd(const NavPoint& p0, NavPoint& p1, float fRadius, const NavPoint& v,
                             NavPoint& direction)
{
    NavPoint x1, x2;
    if (!PathIntersectLineCircle(fRadius, p0, p1, v, x1, x2)) return false;
    // The line through the move can meet the circle before p0 or beyond p1; the rectangle test
    // drops such crossings.
    const bool b1 = InRectangle(x1, p0, p1), b2 = InRectangle(x2, p0, p1);
    if (!b1 && !b2) return false;
    p1 = b1 && (!b2 || Distance2D(x1, p0) <= Distance2D(x2, p0)) ? x1 : x2;
    // Passing v twice makes a segment of no length, so the retreat measures the distance to the
    // point itself.
    RetreatFrom(v, v, p0, p1, fRadius);
    direction = Perpendicular(v - p1);
    return true;
}

bool SweepCircleVsCircle(const NavPoint& p0, NavPoint& p1, const NavPoint& centre, float fRadius,
                         float fObstacleRadius, NavPoint& direction)
{
    const float fReach = fRadius + fObstacleRadius;
    if (Distance2D(p1, centre) > fReach) return false;
    NavPoint x1, x2;
    // With radii 10 and 20, centre (100,0) and a move from (0,0) to (90,0), the crossings are at x
    // 70 and 130 and the move ends at 70. If no crossing is found p1 stays, yet the hit and its
    // direction still count.
    if (PathIntersectLineCircle(fReach, p0, p1, centre, x1, x2))
        p1 = Distance2D(x1, p0) < Distance2D(x2, p0) ? x1 : x2;
    direction = Perpendicular(centre - p1);
    return true;
}

// The area and both vectors are held by reference and must outlive the collector. bUseUnitClass
// overrides unitClass, and an empty class means no circles are collected.
EnumCollectObstacles::EnumCollectObstacles(const IMapArea& area, std::vector<ObstacleTriangle>& triangles,
                                           const BAS::Point& exclude, std::vector<ObstacleCircle>& circles,
                                           bool bUseUnitClass, BAS::StringKey unitClass, lua_State* pPredicateState)
    : m_area(area), m_triangles(triangles), m_circles(circles), m_exclude(exclude),
      m_unitClass(bUseUnitClass ? s_keyUnit : unitClass), m_pPredicateState(pPredicateState)
{
}

int EnumCollectObstacles::OnObject(GameObject& object)
{
    const Entity* pEntity = object.GetEntity();
    if ((object.GetEnumFlags() & efTemplate) || (object.m_gofFlags & gofDontCollideAgainst) || !pEntity) return 1;
    // Triangles come before the class test, so objects of other classes block with their surfaces
    // too.
    CollectTriangles(object, *pEntity);
    if (m_unitClass.IsEmpty() || !IsKindOf(object.GetClass(), m_unitClass)) return 1;
    // The script filter runs before the position and area tests, so it is also asked about units
    // that are then dropped.
    if (!GivesCircle(object)) return 1;
    // The excluded unit is known by its position, not its identity: another unit at the same x and
    // y gives no circle either. Its triangles are not excluded.
    const BAS::Point pos = object.GetVisualPos(object.GetTime());
    // Heights take no part: a mover's position may come without one.
    if (pos.EqualXY(m_exclude)) return 1;
    const int32_t r = object.GetRadius();
    const BAS::Box around(BAS::Point(BAS::Sub32(pos.x, r), BAS::Sub32(pos.y, r)),
                          BAS::Point(BAS::Add32(pos.x, r), BAS::Add32(pos.y, r)));
    if (m_area.Intersects(around) != 0) m_circles.push_back({float(pos.x), float(pos.y), float(r), &object});
    return 1;
}

void EnumCollectObstacles::CollectTriangles(GameObject& object, const Entity& entity)
{
    const Terrain* pTerrain = g_pGameSession ? g_pGameSession->GetRealmTerrain() : nullptr;
    if (!pTerrain) return;
    BAS::Box local;
    entity.GetStateSurfaceBox(object.m_nState, local);
    // The cheap box test spares distant objects the building of their world surfaces.
    if (m_area.Intersects(object.LocalBoxToWorld(local)) == 0) return;
    static std::vector<SurfaceTriangle> s_world; // reused: the collector runs on the game thread only
    s_world.clear();
    object.GetWorldSurfaces(skBlockPass, s_world);
    for (const SurfaceTriangle& w : s_world) {
        // Heights must be judged here, on the full corners, because ToPlane discards z.
        if (!ReachesBlockpassHeightBand({w.m_corners[0], w.m_corners[1], w.m_corners[2]}, *pTerrain)) continue;
        m_triangles.push_back({ToPlane(w.m_corners[0]), ToPlane(w.m_corners[1]), ToPlane(w.m_corners[2]), &object});
    }
}

// Without a predicate every unit gives a circle; a failing predicate is
// reported and vetoes this one unit only.
bool EnumCollectObstacles::GivesCircle(GameObject& object)
{
    lua_State* L = m_pPredicateState;
    if (!L) return true;
    const StaticClassInfo* pInfo = object.GetClassInstance() ? object.GetClassInstance()->GetStaticClassInfo() : nullptr;
    if (pInfo && pInfo->no_luaobject) return false;
    // The call consumes the function it runs, so a copy is pushed and the original stays on top
    // for the next unit. Both exits below pop one value, the error or the result, to keep that
    // balance.
    lua_pushvalue(L, -1);
    PushLuaGameObject(L, &object);
    if (lua_pcall(L, 1, 1, 0) != 0) {
        // An error value that is neither string nor number yields null here, hence the fallback
        // text. The text belongs to Lua and must be used before the pop.
        const char* szError = lua_tostring(L, -1);
        ReportError(szError ? szError : "error in obstacle filter");
        lua_pop(L, 1);
        return false;
    }
    // A filter that returns nothing yields nil and vetoes the unit; in Lua the number 0 counts as
    // true.
    const bool bGives = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return bGives;
}

} // namespace TOK
