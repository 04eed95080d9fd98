// Bad arguments are reported and answer the point (0, 0, 0), as does a call
// without a realm. The obstacles are collected along the move in world
// units, wide enough for the radius and a slide as long as the move, and
// the mover's own circle is left out by its position.
#include "TOK/Script/luaCollisionLib.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"
#include "TOK/App/appGameSession.h"
#include "TOK/Path/pfMoveCollision.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaRealPosContainer.h"
#include "TOK/World/geCollideArguments.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geMapArea.h"
#include "TOK/World/geTerrain.h"
#include "lua.h"

namespace TOK {

namespace {

// Collide has the container at 6 and so its filter at 7; GetTeleportPoint takes no container.
constexpr int kCollideFilterArg = 7;
constexpr int kTeleportFilterArg = 6;
constexpr int kContainerArg = 6;
constexpr int32_t kCollideReach = 1500;
constexpr int32_t kTeleportReach = 1000;
constexpr float kContainerTrust = 3.0f;
// Stands in for a missing container, so that Collide needs only one distance test.
constexpr NavPoint kNoContainer{-1000.0f, -1000.0f, 0.0f};

struct Obstacles {
    std::vector<ObstacleTriangle> triangles;
    std::vector<ObstacleCircle> circles;
};

int PushZeroPoint(lua_State* L) { return PushLuaPoint(L, BAS::Point(0, 0, 0)); }

NavPoint ToPlane(const BAS::Point& p) { return {float(p.x), float(p.y), 0.0f}; }

// The corridor's width: what the move spans plus its margin, in 64 bits
// and saturated, since a script may pass any move.
int32_t ReachWidth(const CollideArguments& args, int32_t iMargin)
{
    // A delta of (300, 400) with radius 50 and margin 1500 gives 50 + 500 + 1500 = 2050.
    const int64_t iLength = int64_t(BAS::ISqrt64(uint64_t(args.pDelta->Len2())));
    return int32_t(std::clamp<int64_t>(int64_t(args.iRadius) + iLength + iMargin, INT32_MIN, INT32_MAX));
}

// The filter is the argument when it is a function; the collector calls it
// from the stack top, where it stays only while the map is walked.
Obstacles Collect(lua_State* L, IMap& map, const CollideArguments& args, int32_t iWidth, int iFilterArg)
{
    Obstacles found;
    // A missing argument or one of another type means no filter, and the collector then gets no
    // Lua state.
    const bool bFilter = lua_type(L, iFilterArg) == LUA_TFUNCTION;
    if (bFilter) lua_pushvalue(L, iFilterArg);
    const BAS::Point& pos = *args.pPos;
    const CMapAreaLine area(pos, pos + *args.pDelta, iWidth);
    EnumCollectObstacles collector(area, found.triangles, pos, found.circles, args.bUseUnitClass, args.unitClass,
                                   bFilter ? L : nullptr);
    map.Enum(&area, collector);
    // Balances the push above, which happened only with a filter.
    if (bFilter) lua_pop(L, 1);
    return found;
}

IMap* RealmMapOrReport(lua_State* L)
{
    IMap* pMap = g_pGameSession ? g_pGameSession->GetRealmMap(false) : nullptr;
    if (!pMap) ReportLuaError(L, "pRealm != 0");
    return pMap;
}

NavPoint* ContainerOrReport(lua_State* L)
{
    // Fewer than six arguments count as no container; that is reported, but Collide goes on with
    // null.
    NavPoint* pContainer = lua_gettop(L) >= kContainerArg ? ToLuaRealPos(L, kContainerArg) : nullptr;
    if (!pContainer) ReportLuaError(L, "No real position container found at argument #6");
    return pContainer;
}

int Collide(lua_State* L)
{
    CollideArguments args;
    const LuaReadResult read = ReadCollideArguments(L, args);
    if (!read.error.empty()) {
        ReportLuaError(L, read.error);
        return PushZeroPoint(L);
    }
    // Only the realm is required: without a container the move starts at the integer position and
    // its exact end is not kept.
    NavPoint* pContainer = ContainerOrReport(L);
    IMap* pMap = RealmMapOrReport(L);
    if (!pMap) return PushZeroPoint(L);
    Obstacles obstacles = Collect(L, *pMap, args, ReachWidth(args, kCollideReach), kCollideFilterArg);

    const NavPoint pos = ToPlane(*args.pPos), held = pContainer ? *pContainer : kNoContainer;
    // After a move the container holds its end with the fractions. Within 3 units of the given
    // position it is the better start, since truncated points alone would lose those fractions:
    // given (10, 10) and held (10.8, 10.4), the distance is about 0.89 and the move starts at the
    // held point. Held (14, 10) is 4 away, so the given position counts.
    const NavPoint start = Length2D(NavPoint{held.x, held.y, 0.0f} - pos) < kContainerTrust
                               ? NavPoint{held.x, held.y, 0.0f}
                               : pos;
    const float fRadius = float(args.iRadius);
    // Works on the circles in place, so it must come after the start is chosen and before
    // CollideMove reads them.
    ShrinkOverlappingCircles(obstacles.circles, start, fRadius);
    const CollideResult moved =
        CollideMove(start, ToPlane(*args.pDelta), fRadius, args.bSlide, obstacles.triangles, obstacles.circles);

    // The script gets whole units, cut towards zero (12.9 gives 12, -3.7 gives -3); the container
    // below keeps the fractions.
    PushLuaPoint(L, BAS::Point(BAS::TruncToInt32(moved.end.x), BAS::TruncToInt32(moved.end.y)));
    if (pContainer) *pContainer = {moved.end.x, moved.end.y, 0.0f};
    // A negative index means no hit. A triangle adds true and its owner to the point, a circle
    // false and its owner; an unhindered move answers the point alone.
    if (moved.hit.iTriangle >= 0) {
        lua_pushboolean(L, 1);
        PushLuaGameObject(L, obstacles.triangles[size_t(moved.hit.iTriangle)].pOwner);
        return 3;
    }
    if (moved.hit.iCircle >= 0) {
        lua_pushboolean(L, 0);
        PushLuaGameObject(L, obstacles.circles[size_t(moved.hit.iCircle)].pOwner);
        return 3;
    }
    return 1;
}

int GetTeleportPoint(lua_State* L)
{
    CollideArguments args;
    const LuaReadResult read = ReadTeleportArguments(L, args);
    if (!read.error.empty()) {
        ReportLuaError(L, read.error);
        return PushZeroPoint(L);
    }
    IMap* pMap = RealmMapOrReport(L);
    // A map without terrain also answers the zero point, but without a report.
    const Terrain* pTerrain = pMap ? g_pGameSession->GetRealmTerrain() : nullptr;
    if (!pTerrain) return PushZeroPoint(L);
    Obstacles obstacles = Collect(L, *pMap, args, ReachWidth(args, kTeleportReach), kTeleportFilterArg);

    const NavPoint start = ToPlane(*args.pPos), end = start + ToPlane(*args.pDelta);
    const float fRadius = float(args.iRadius);
    ShrinkOverlappingCircles(obstacles.circles, start, fRadius);
    const NavPoint clear =
        FindClearPointAlongLine(start, end, fRadius, pTerrain->MapBox(), obstacles.triangles, obstacles.circles);
    // Answers an offset from the start, not a place: start (100, 200) and clear point (130.6,
    // 180.2) give (30, -19).
    return PushLuaPoint(L, BAS::Point(BAS::TruncToInt32(clear.x - start.x), BAS::TruncToInt32(clear.y - start.y)));
}

int CollideRealPosContainer(lua_State* L)
{
    NewLuaRealPos(L);
    return 1;
}

int CloneRealPosContainer(lua_State* L)
{
    // Exactly one argument is accepted; more, or no container, gives no result.
    const NavPoint* pSource = lua_gettop(L) == 1 ? ToLuaRealPos(L, 1) : nullptr;
    if (!pSource) return 0;
    *NewLuaRealPos(L) = *pSource;
    return 1;
}

} // namespace

void RegisterCollisionScriptFunctions(lua_State* L)
{
    lua_register(L, "Collide", Collide);
    lua_register(L, "CollideRealPosContainer", CollideRealPosContainer);
    lua_register(L, "CloneRealPosContainer", CloneRealPosContainer);
    lua_register(L, "GetTeleportPoint", GetTeleportPoint);
}

} // namespace TOK
