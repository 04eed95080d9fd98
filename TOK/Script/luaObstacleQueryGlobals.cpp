#include "TOK/Script/luaObstacleQueryGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "BAS/Core/crGeom2D.h"
#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geMapArea.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geSurfaceKind.h"
#include "TOK/World/geTerrainSegment.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaSurfaceEnums.h"
#include "TOK/Script/luaValuePushers.h"
#include "lua.h"

using BAS::Point;

namespace {

// The line area that finds every object a segment's surfaces can reach.
constexpr int32_t kObstacleLineWidth = 1100;
// Objects standing this far outside the asked box may still reach into it.
constexpr int32_t kSurfaceReach = 1000;

bool InSegmentRect(const Point& a, const Point& b, const Point& p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

int PushCylinderHits(lua_State* L, const Point& a, const Point& b)
{
    PushLuaBool(L, true);
    PushLuaPoint(L, a);
    PushLuaPoint(L, b);
    return 3;
}

// A level segment: its crossings of the circle that lie on it, one twice
// when only one does.
int LevelSegmentCylinder(lua_State* L, const Point& lower, const Point& upper, const Point& centre, int32_t iRadius)
{
    Point a, b;
    if (!BAS::IntersectLineCircle2DWide(lower, upper, centre, iRadius, a, b)) return PushLuaBool(L, false);
    if (!InSegmentRect(lower, upper, a)) a = b;
    if (!InSegmentRect(lower, upper, b)) {
        if (a == b) return PushLuaBool(L, false);
        b = a;
    }
    a.z = b.z = lower.z;
    return PushCylinderHits(L, a, b);
}

// false; false and true for a segment wholly inside; or true and where the
// segment enters and leaves. The cylinder stands on its centre, height h up.
int IntersectSegmentCylinder(lua_State* L)
{
    Point *p1 = nullptr, *p2 = nullptr, *pCentre = nullptr;
    int iRadius = 0, iHeight = 0;
    if (!ReadLuaArgumentsOrReport(L, p1, p2, pCentre, iRadius, iHeight)) return 0;
    const Point& lower = p2->z < p1->z ? *p2 : *p1;
    const Point& upper = p2->z < p1->z ? *p1 : *p2;
    const Point& c = *pCentre;
    const int64_t iTop = int64_t{c.z} + iHeight;
    if (upper.z < c.z || lower.z > iTop) return PushLuaBool(L, false);
    if (c.z <= lower.z && upper.z <= iTop && Point::Dist2D(lower, c) < iRadius && Point::Dist2D(upper, c) < iRadius) {
        PushLuaBool(L, false);
        return 1 + PushLuaBool(L, true);
    }
    const int32_t iTopZ = static_cast<int32_t>(std::clamp<int64_t>(iTop, INT32_MIN, INT32_MAX));
    if (lower.EqualXY(upper)) {
        if (std::hypot(double(lower.x) - c.x, double(lower.y) - c.y) > iRadius) return PushLuaBool(L, false);
        return PushCylinderHits(L, Point(lower.x, lower.y, std::max(lower.z, c.z)),
                                Point(upper.x, upper.y, std::min(upper.z, iTopZ)));
    }
    // A cylinder without height has no axis to find the nearest points on.
    BAS::ClosestPoints3D nearest;
    if (iHeight == 0 || !BAS::ClosestPointsOfLines3D(lower, upper, c, Point(c.x, c.y, iTopZ), nearest))
        return PushLuaBool(L, false);
    const Point& p = nearest.onP;
    const int64_t iDist = static_cast<int64_t>(BAS::ISqrt64(static_cast<uint64_t>(Point::Dist2(p, nearest.onQ))));
    if (iDist >= iRadius) return PushLuaBool(L, false);
    const double dx = double(upper.x) - lower.x, dy = double(upper.y) - lower.y, dz = double(upper.z) - lower.z;
    if (dz == 0) return LevelSegmentCylinder(L, lower, upper, c, iRadius);
    // Half the z span over which the line stays within the radius.
    const double m = std::fabs(std::sqrt(double(int64_t{iRadius} * iRadius - iDist * iDist)) * dz / std::hypot(dx, dy));
    const double z1 = std::max({double(lower.z), double(c.z), p.z - m});
    const double z2 = std::min({double(upper.z), double(iTopZ), p.z + m});
    if (z1 > z2) return PushLuaBool(L, false);
    auto at = [&](double z) {
        return p + Point(BAS::TruncToInt32((z - p.z) * dx / dz), BAS::TruncToInt32((z - p.z) * dy / dz),
                         BAS::TruncToInt32(z - p.z));
    };
    return PushCylinderHits(L, at(z1), at(z2));
}

BAS::Vector3f ToFloat(const Point& p) { return {float(p.x), float(p.y), float(p.z)}; }
Point Truncated(const BAS::Vector3f& v)
{
    return {BAS::TruncToInt32(v.x), BAS::TruncToInt32(v.y), BAS::TruncToInt32(v.z)};
}

TOK::Realm* CurrentRealm()
{
    return TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr;
}

// true and the object and point hit first; true, false and the terrain
// point; or false. Objects beyond the terrain hit are not looked at.
int IntersectRayWithObstacles(lua_State* L)
{
    Point *pStart = nullptr, *pEnd = nullptr;
    int iExcluded = 0;
    if (!ReadLuaArgumentsOrReport(L, pStart, pEnd, iExcluded)) return 0;
    TOK::Realm* pRealm = CurrentRealm();
    if (!pRealm) return PushLuaBool(L, false);
    Point end = *pEnd;
    bool bTerrainHit = false;
    BAS::Vector3f terrainHit;
    if (const TOK::Terrain* pTerrain = pRealm->GetTerrain();
        pTerrain && TOK::IntersectSegmentTerrain(*pTerrain, ToFloat(*pStart), ToFloat(*pEnd), terrainHit)) {
        end = Truncated(terrainHit);
        bTerrainHit = true;
    }
    const TOK::CMapAreaLine area(*pStart, end, kObstacleLineWidth);
    TOK::EnumIntersectSurfaces hits(ToFloat(*pStart), ToFloat(end), area, TOK::skBlockPass,
                                    static_cast<uint32_t>(iExcluded));
    pRealm->m_pMap->Enum(&area, hits);
    if (hits.m_pHit) {
        PushLuaBool(L, true);
        PushLuaGameObject(L, hits.m_pHit);
        return 2 + PushLuaPoint(L, Truncated(hits.m_hit));
    }
    if (!bTerrainHit) return PushLuaBool(L, false);
    PushLuaBool(L, true);
    PushLuaBool(L, false);
    return 2 + PushLuaPoint(L, end);
}

// The table is made first, so a bad call and a missing realm answer it empty.
int GetSurfaces(lua_State* L)
{
    BAS::Box* pBox = nullptr;
    int iKind = 0;
    LuaReadResult args = LuaArgumentReader(L, pBox, iKind);
    lua_newtable(L);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 1;
    }
    TOK::Realm* pRealm = CurrentRealm();
    if (!pRealm) return 1;
    TOK::EnumAddSurfacesToTable surfaces(L, *pBox, iKind);
    BAS::Box reach = *pBox;
    reach.Grow(kSurfaceReach, kSurfaceReach, Point::kNoZ);
    pRealm->m_pMap->EnumBox(reach, surfaces);
    return 1;
}

} // namespace

const luaL_Reg g_LuaObstacleQueryGlobals[] = {
    {"IntersectSegmentCylinder", IntersectSegmentCylinder},
    {"IntersectRayWithObstacles", IntersectRayWithObstacles},
    {"GetSurfaces", GetSurfaces},
    {nullptr, nullptr},
};
