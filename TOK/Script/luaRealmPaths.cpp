// Path lengths over the realm's grid and path traces. Every path made here
// is deleted before the function returns, on the failure paths too.
#include "TOK/Script/luaRealmPaths.h"

#include <memory>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crMath.h"
#include "TOK/Path/pfPathfinder.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaTerrainFuncs.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geRealm.h"

namespace TOK {

namespace {

// What GetPathDistance and GetMultiPathDistances step with.
constexpr int32_t kMeasureStepLength = 120;

using PathList = std::vector<std::unique_ptr<IPath>>;

// The caller owns the path returned and must delete it. Null means that the search found nothing
// or that the realm has no m_pDestlockPF.
IPath* FindGridPath(Realm& realm, const BAS::Point& from, const BAS::Point& to, int32_t iStepLength, int32_t iClass)
{
    return realm.m_pDestlockPF ? realm.m_pDestlockPF->FindPath(from, to, iStepLength, 0, 0, iClass) : nullptr;
}

uint32_t PlaneLength(const BAS::Point& from, const BAS::Point& to)
{
    // The coordinates are widened before the subtraction, so the difference of two 32-bit values
    // cannot wrap; z takes no part. A step of 300 by 400 gives 250000 and a length of 500.
    const int64_t dx = int64_t{to.x} - from.x, dy = int64_t{to.y} - from.y;
    return SegmentLength(static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy));
}

// The chain of searches: each ending short of the destination is followed
// by the next from its end while bContinue; false when one finds nothing or
// one ends short without bContinue.
bool ChainPaths(Realm& realm, const BAS::Point& start, const BAS::Point& dest, int32_t iClass, bool bContinue,
                PathList& paths)
{
    BAS::Point from = start;
    for (;;) {
        IPath* pPath = FindGridPath(realm, from, dest, kMeasureStepLength, iClass);
        if (!pPath) return false;
        // The list takes ownership before the exits below, so a path that ends the chain short is
        // freed with it.
        paths.emplace_back(pPath);
        from = pPath->GetPoint(pPath->GetNumPoints() - 1);
        if (!pPath->IsWaypointPath()) return true;
        if (!bContinue) return false;
    }
}

} // namespace

// A shift by 2 divides the square by 4 and so its root by 2, which the shift back by k undoes.
// 2^34 takes two rounds down to 2^30, whose root 32768 shifted by 2 gives 131072. With k above 0
// the result is a multiple of 2^k; k is at most 16, so it still fits 32 bits.
uint32_t SegmentLength(uint64_t uSquared)
{
    uint32_t k = 0;
    while (uSquared > 0xFFFFFFFFu) {
        uSquared >>= 2;
        ++k;
    }
    return BAS::ISqrt(static_cast<uint32_t>(uSquared)) << k;
}

namespace RealmScript {

// Answers the length summed over the points of the chained paths, false when the chain breaks off,
// and -1 for bad points or no realm. A script has to tell false from a number.
int GetPathDistance(lua_State* L)
{
    BAS::Point *pStart = nullptr, *pDest = nullptr;
    LuaReadResult args = LuaLeadingArgumentReader(L, pStart, pDest);
    if (!args.error.empty()) {
        ReportLuaError(L, args.error);
        return PushLuaInt(L, -1);
    }
    int iClass = 0;
    // The flag moves up to argument 3 when no class is given: (start, dest, true) and (start,
    // dest, 2, true) both set bContinue.
    int iFlag = 3;
    if (lua_type(L, 3) == LUA_TNUMBER) {
        iClass = static_cast<int>(lua_tointeger(L, 3));
        iFlag = 4;
    }
    // The type is tested first because lua_toboolean alone takes every value but nil and false as
    // true, the number 0 included.
    const bool bContinue = lua_type(L, iFlag) == LUA_TBOOLEAN && lua_toboolean(L, iFlag);
    Realm* pRealm = RealmOrReport(L);
    if (!pRealm) return PushLuaInt(L, -1);
    PathList paths;
    if (!ChainPaths(*pRealm, *pStart, *pDest, iClass, bContinue, paths)) return PushLuaBool(L, false);
    // Point 0 of each path is where the one before ended.
    uint64_t uSum = 0;
    BAS::Point prev = *pStart;
    for (const std::unique_ptr<IPath>& pPath : paths)
        for (int32_t i = 1, n = pPath->GetNumPoints(); i < n; ++i) {
            const BAS::Point p = pPath->GetPoint(i);
            uSum += PlaneLength(prev, p);
            prev = p;
        }
    return PushLuaInt(L, static_cast<int32_t>(static_cast<uint32_t>(uSum)));
}

// Answers one number per point in the table, -1 where the search or the walk fails. The numbers
// follow the order of lua_next, and values that are no points take no place: two points around a
// string give two results. Unlike GetPathDistance it measures by walking the path and never chains
// a further search.
int GetMultiPathDistances(lua_State* L)
{
    BAS::Point* pStart = nullptr;
    std::string error = ReadLuaPoint(L, 1, pStart);
    if (!error.empty()) {
        ReportLuaError(L, error);
        return 0;
    }
    if (lua_type(L, 2) != LUA_TTABLE) {
        ReportLuaError(L, "GetMultiPathDistances: bad parameter #2, table expected");
        return 0;
    }
    int iClass = 0;
    if (lua_gettop(L) > 2) ReadLuaNumber(L, 3, iClass);
    Realm* pRealm = RealmOrReport(L);
    if (!pRealm) return 0;
    std::vector<BAS::Point> destinations;
    lua_pushnil(L);
    while (lua_next(L, 2)) {
        if (const BAS::Point* pPoint = ToLuaPoint(L, -1)) destinations.push_back(*pPoint);
        // Popping only the value leaves the key on top, which lua_next needs to go on.
        lua_pop(L, 1);
    }
    lua_createtable(L, static_cast<int>(destinations.size()), 0);
    for (size_t i = 0; i < destinations.size(); ++i) {
        int32_t iResult = -1;
        std::unique_ptr<IPath> pPath(FindGridPath(*pRealm, *pStart, destinations[i], kMeasureStepLength, iClass));
        if (pPath) {
            uint64_t uTotal = 0;
            BAS::Point pos = *pStart, prev = *pStart;
            const PathState state = WalkPath(*pPath, pos, [&](PathState, const BAS::Point& at) {
                uTotal += SegmentLength(static_cast<uint64_t>(BAS::Point::Dist2(prev, at)));
                prev = at;
            });
            // A failed walk keeps the -1, whatever length had been added up by then.
            if (state != pfFailed) iResult = static_cast<int32_t>(static_cast<uint32_t>(uTotal));
        }
        lua_pushinteger(L, iResult);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// Tries to place an object at the position after each step of the walk, the last step included,
// and answers the objects as a list. A failed walk is logged, but the objects placed until then
// are still answered.
int AddPathTrace(lua_State* L)
{
    BAS::Point *pStart = nullptr, *pDest = nullptr;
    int iStepLength = 0;
    LuaReadResult args = LuaLeadingArgumentReader(L, pStart, pDest, iStepLength);
    if (!args.error.empty()) {
        ReportLuaError(L, args.error);
        return 0;
    }
    // Markers at every step need steps.
    if (iStepLength <= 0) {
        ReportLuaError(L, "\narg 3 - a step length above 0 expected");
        return 0;
    }
    Realm* pRealm = RealmOrReport(L);
    if (!pRealm) return 0;
    // Either order of the optional class and class name; a later one of a
    // kind wins.
    int iClass = 0;
    const char* szClass = "PathNode";
    for (int i = 4; i <= 5; ++i) {
        if (lua_type(L, i) == LUA_TNUMBER) iClass = static_cast<int>(lua_tointeger(L, i));
        if (lua_type(L, i) == LUA_TSTRING) szClass = lua_tostring(L, i);
    }
    std::unique_ptr<IPath> pPath(FindGridPath(*pRealm, *pStart, *pDest, iStepLength, iClass));
    if (!pPath) {
        ReportLuaError(L, "pPath != 0");
        return 0;
    }
    const BAS::StringKey cls(szClass);
    std::vector<GameObject*> trace;
    BAS::Point pos(0, 0);
    const PathState state = WalkPath(*pPath, pos, [&](PathState, const BAS::Point& at) {
        // A class that makes no object leaves a gap, which is logged.
        if (GameObject* pNode = CreateGameObject(cls)) {
            pNode->PlaceAt(at);
            trace.push_back(pNode);
        }
    });
    if (state == pfFailed)
        BAS_LOG(BAS::g_catDebug, "Pathfinding failed: there is no path to (%d,%d,%d)", pDest->x, pDest->y, pDest->z);
    pPath.reset();
    NewLuaObjList(L, trace);
    return 1;
}

} // namespace RealmScript

} // namespace TOK
