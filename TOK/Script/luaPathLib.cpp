// Registration of "pf" and its walking functions. Argument errors are
// reported and answered with each function's fallback; only a point list
// holding something else raises a script error. Functions that need the
// current realm report "pRealm != 0" without one and answer the same.
#include "TOK/Script/luaPathLib.h"

#include <algorithm>
#include <vector>

#include "TOK/Path/pfPath.h"
#include "TOK/Path/pfPathfinder.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaPathFuncs.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaTerrainFuncs.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectWalk.h"
#include "TOK/World/geRealm.h"
#include "lauxlib.h"

namespace TOK {

namespace {

// Connects script calls to the realm's pathfinders. FindPath and FindPathSL store a path in the
// object through SetObjectPath, after which GetNextPoint steps it and GetPoint and GetCurrentPath
// read it; ClearPath removes it. GetPath instead computes a temporary route that no object
// receives. WalkingValues carries the step length, step time, radius and class to the finder, and
// its equality helps decide whether a running path can be kept.
struct WalkingValues {
    int32_t iStepLength = 0;
    int32_t iStepTime = 0;
    int32_t iRadius = 0;
    int32_t iClass = -1;
    bool operator==(const WalkingValues&) const = default;
};

// Step length follows the object's scale in percent: 120 at scale 50 gives 60. Without a walk
// state, length and time stay 0, and without class information the class stays -1.
WalkingValues WalkingValuesOf(const GameObject& object)
{
    WalkingValues values;
    if (const EntityState* pWalk = GetWalkState(object)) {
        values.iStepLength = static_cast<int32_t>(int64_t{pWalk->m_nStepLength} * object.m_nScale / 100);
        values.iStepTime = GetStepTime(*pWalk);
    }
    values.iRadius = object.GetRadius();
    if (const StaticClassInfo* pInfo = object.GetStaticClassInfo()) values.iClass = pInfo->pfclass;
    return values;
}

WalkingValues ParamsOf(IPath& path)
{
    WalkingValues values;
    path.GetParams(values.iStepLength, values.iStepTime, values.iRadius, values.iClass);
    return values;
}

// Orders by x, then y, then z, so that sorting brings equal sets of points into the same sequence.
bool PointLess(const BAS::Point& a, const BAS::Point& b)
{
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

// Compares destinations without regard to their order, though repeats count: A, A, B differs from
// A, B. The wanted list is taken by value because it is sorted here.
bool SameDestinations(IPath& path, std::vector<BAS::Point> wanted)
{
    const BAS::Point* pBegin = nullptr;
    const BAS::Point* pEnd = nullptr;
    path.GetDestinations(pBegin, pEnd);
    std::vector<BAS::Point> held(pBegin, pEnd);
    std::sort(held.begin(), held.end(), PointLess);
    std::sort(wanted.begin(), wanted.end(), PointLess);
    return held == wanted;
}

// A running path that already goes there is kept, with its lock.
bool SetObjectPath(GameObject& object, IPathfinder& finder, const std::vector<BAS::Point>& destinations)
{
    const BAS::Point start = object.m_ptPos;
    WalkingValues values = WalkingValuesOf(object);
    // The fallbacks must be filled in before the comparison below, so that the values compared are
    // the same ones the finder is given.
    if (values.iStepLength <= 0) values.iStepLength = 120;
    if (values.iStepTime <= 0) values.iStepTime = 500;
    IPath* pPath = object.GetPath();
    // A path is kept only while in progress, and only if its start equals the object's present
    // position and both walking values and destinations match. Anything else leads to a new
    // search.
    if (pPath && pPath->GetState() == pfInProgress && pPath->GetStart() == start && ParamsOf(*pPath) == values &&
        SameDestinations(*pPath, destinations))
        return true;
    // The old path is dropped before the search, since the finder runs before the second SetPath
    // takes effect. If the search gives nothing, the object is left without a path.
    object.SetPath(nullptr);
    object.SetPath(finder.FindPath(start, destinations.data(), destinations.data() + destinations.size(),
                                   values.iStepLength, values.iStepTime, values.iRadius, values.iClass));
    return object.GetPath() != nullptr;
}

// The values of the table in traversal order; anything but a point raises
// the bad-argument error.
std::vector<BAS::Point> TablePoints(lua_State* L, int iArg)
{
    std::vector<BAS::Point> points;
    // The traversal pushes keys and values, so iArg must be a positive index; a negative one would
    // point elsewhere after the first push.
    lua_pushnil(L);
    while (lua_next(L, iArg)) {
        const BAS::Point* pPoint = ToLuaPoint(L, -1);
        if (!pPoint) luaL_argerror(L, iArg, "'point' expected");
        points.push_back(*pPoint);
        lua_pop(L, 1);
    }
    return points;
}

// A table of points (false for an empty one) or one point; false after a
// report for anything else.
bool ReadDestinations(lua_State* L, int iArg, std::vector<BAS::Point>& out)
{
    if (lua_type(L, iArg) == LUA_TTABLE) {
        // An empty table is refused without a report, unlike a value of the wrong type.
        if (lua_objlen(L, iArg) == 0) return false;
        out = TablePoints(L, iArg);
        return true;
    }
    BAS::Point* pPoint = nullptr;
    const std::string error = ReadLuaPoint(L, iArg, pPoint);
    if (!error.empty()) {
        ReportLuaError(L, error);
        return false;
    }
    out.assign(1, *pPoint);
    return true;
}

int FindPath(lua_State* L)
{
    GameObject* pObject = nullptr;
    std::vector<BAS::Point> destinations;
    // Exactly two arguments with a table second select the form with several destinations.
    // Everything else goes through the strict reader, which wants an object and one point.
    if (lua_gettop(L) == 2 && lua_type(L, 2) == LUA_TTABLE) {
        LuaReadResult args = LuaLeadingArgumentReader(L, pObject);
        if (!args.error.empty()) {
            ReportLuaError(L, args.error);
            return PushLuaBool(L, false);
        }
        if (lua_objlen(L, 2) == 0) return PushLuaBool(L, false);
        destinations = TablePoints(L, 2);
    } else {
        BAS::Point* pPoint = nullptr;
        if (!ReadLuaArgumentsOrReport(L, pObject, pPoint)) return PushLuaBool(L, false);
        destinations.assign(1, *pPoint);
    }
    Realm* pRealm = RealmOrReport(L);
    if (!pRealm || !pRealm->m_pDestlockPF) return PushLuaBool(L, false);
    // Bridge points are cleared only once the arguments and the finder are known to be there, so a
    // call refused earlier leaves the object untouched.
    pObject->ClearBridgePoints();
    return PushLuaBool(L, SetObjectPath(*pObject, *pRealm->m_pDestlockPF, destinations));
}

// Takes a single point and uses the realm's straight finder, with the same rules for keeping or
// replacing a path as FindPath. Bridge points are not cleared here.
int FindPathSL(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::Point* pPoint = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject, pPoint)) return PushLuaBool(L, false);
    Realm* pRealm = RealmOrReport(L);
    if (!pRealm || !pRealm->m_pStraightPF) return PushLuaBool(L, false);
    return PushLuaBool(L, SetObjectPath(*pObject, *pRealm->m_pStraightPF, {*pPoint}));
}

int ClearPath(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject)) return 0;
    pObject->SetPath(nullptr);
    return 0;
}

// Answers in three shapes: pfFailed with a text when the object has no path, pfFailed alone when
// the step fails, otherwise the state, the next point and the time to reach it.
int GetNextPoint(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject)) return PushLuaInt(L, pfFailed);
    IPath* pPath = pObject->GetPath();
    if (!pPath) {
        PushLuaInt(L, pfFailed);
        PushLuaString(L, "no path started");
        return 2;
    }
    BAS::Point point(0, 0);
    int32_t iDuration = 0;
    const PathState state = pPath->GetNextPoint(point, iDuration);
    // The time is worked out in 64 bits. A duration of 500 at a speed modifier of 50 becomes 1000;
    // if the point is 60 away and a step is 120 long, it becomes 500, so a short step takes
    // proportionally less time.
    int64_t iTime = iDuration;
    // A modifier of 0 leaves the duration as the path gave it.
    if (const uint8_t uSpeed = pObject->GetAnimSpeedModifier()) iTime = iTime * 100 / uSpeed;
    int32_t iStepLength = 0, iStepTime = 0, iRadius = 0, iClass = 0;
    pPath->GetParams(iStepLength, iStepTime, iRadius, iClass);
    // A step length of 0 would divide by zero, so the time then stays unscaled by distance.
    if (iStepLength > 0) iTime = int64_t{BAS::Point::Dist2D(pObject->m_ptPos, point)} * iTime / iStepLength;
    if (state == pfFailed) return PushLuaInt(L, pfFailed);
    PushLuaInt(L, state);
    PushLuaPoint(L, point);
    PushLuaInt(L, static_cast<int32_t>(iTime));
    return 3;
}

int GetPoint(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iIndex = 0;
    if (!ReadLuaArgumentsOrReport(L, pObject, iIndex)) return PushLuaInt(L, pfFailed);
    IPath* pPath = pObject->GetPath();
    // Scripts count from 1 and the path from 0, so index 1 asks for point 0. A missing path is
    // mapped to the invalid point, so both cases end in the same false.
    const BAS::Point point = pPath ? pPath->GetPoint(iIndex - 1) : kInvalidPathPoint;
    if (point == kInvalidPathPoint) return PushLuaBool(L, false);
    return PushLuaPoint(L, point);
}

// The route's points from the walker on, and the waypoint flag.
int PushRoute(lua_State* L, IPath& path)
{
    std::vector<BAS::Point> points;
    for (int32_t i = 0, n = path.GetNumPoints(); i < n; ++i) points.push_back(path.GetPoint(i));
    PushLuaPointArray(L, points);
    PushLuaBool(L, path.IsWaypointPath());
    return 2;
}

// Accepts either an object followed by the destinations, or a start point and four walking values
// with the destinations sixth. The first argument decides, and its failed read as an object is not
// reported because the second form may still fit.
int GetPath(lua_State* L)
{
    BAS::Point start;
    WalkingValues values;
    int iDestination = 2;
    GameObject* pObject = nullptr;
    if (ReadLuaGameObject(L, 1, pObject).empty()) {
        // The route starts where the object is drawn, while SetObjectPath starts from m_ptPos, so
        // the two can differ for a moving object.
        start = pObject->GetVisualPosNow();
        values = WalkingValuesOf(*pObject);
    } else {
        BAS::Point* pStart = nullptr;
        LuaReadResult args =
            LuaLeadingArgumentReader(L, pStart, values.iStepLength, values.iStepTime, values.iRadius, values.iClass);
        if (!args.error.empty()) {
            ReportLuaError(L, args.error);
            return PushLuaBool(L, false);
        }
        start = *pStart;
        iDestination = 6;
    }
    std::vector<BAS::Point> destinations;
    if (!ReadDestinations(L, iDestination, destinations)) return PushLuaBool(L, false);
    Realm* pRealm = RealmOrReport(L);
    if (!pRealm || !pRealm->m_pDestlockPF) return PushLuaBool(L, false);
    // Never stepped, so it never locks.
    std::unique_ptr<IPath> pPath(pRealm->m_pDestlockPF->FindPath(start, destinations.data(),
                                                                  destinations.data() + destinations.size(),
                                                                  values.iStepLength, values.iStepTime,
                                                                  values.iRadius, values.iClass));
    // No route gives an empty table without the waypoint flag, whereas bad arguments or a missing
    // finder give false.
    if (!pPath) {
        lua_newtable(L);
        return 1;
    }
    return PushRoute(L, *pPath);
}

// Reads the stored path without stepping it. An object without a path gives an empty table alone,
// so scripts must not count on the second result.
int GetCurrentPath(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject)) return 0;
    IPath* pPath = pObject->GetPath();
    if (!pPath) {
        lua_newtable(L);
        return 1;
    }
    return PushRoute(L, *pPath);
}

// The closing null pair ends the list for luaI_openlib and must stay last.
constexpr luaL_Reg kPathFunctions[] = {
    {"FilterReachable", PathScript::FilterReachable},
    {"GetPath", GetPath},
    {"FindPath", FindPath},
    {"FindPathSL", FindPathSL},
    {"ClearPath", ClearPath},
    {"GetNextPoint", GetNextPoint},
    {"GetPoint", GetPoint},
    {"CheckCollision", PathScript::CheckCollision},
    {"RespondCollision", PathScript::RespondCollision},
    {"PlaceSample", PathScript::PlaceSample},
    {"GetCurrentPath", GetCurrentPath},
    {nullptr, nullptr},
};

// The 12 entries are eleven functions and the closing pair, so adding a function means raising
// this number too.
static_assert(sizeof(kPathFunctions) / sizeof(kPathFunctions[0]) == 12, "pf has eleven functions");

} // namespace

// luaI_openlib adds to an existing "pf" table instead of replacing it, so these functions and the
// debug ones can be registered in either order. The path states become script constants, letting
// scripts compare the numbers returned by GetNextPoint by name.
void RegisterPathScriptFunctions(lua_State* L)
{
    luaI_openlib(L, "pf", kPathFunctions, 0);
    lua_pop(L, 1);
    SetLuaConst(L, "pfNotStarted", pfNotStarted);
    SetLuaConst(L, "pfInProgress", pfInProgress);
    SetLuaConst(L, "pfFinished", pfFinished);
    SetLuaConst(L, "pfDestLocked", pfDestLocked);
    SetLuaConst(L, "pfFailed", pfFailed);
}

} // namespace TOK
