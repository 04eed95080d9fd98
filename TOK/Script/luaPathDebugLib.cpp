// Argument errors are reported and answer nothing; SetDebugVerts alone
// raises, for a value of its table that is no point.
#include "TOK/Script/luaPathDebugLib.h"

#include <string>

#include "BAS/Core/crString.h"
#include "TOK/Path/pfNavDebug.h"
#include "TOK/Path/pfNavMesh.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaRealPosContainer.h"
#include "TOK/Script/luaValuePushers.h"
#include "lauxlib.h"

namespace TOK {

namespace {

// Lets scripts steer the navigation debug view by writing into shared state. Mode flags, vertices
// and query parameters live in the object behind NavDebug(), while the chosen mesh is kept in
// Nav(). The setters store values and run no path query themselves. Opening the library resets the
// flags and adds the functions to "pf".
constexpr int kSnapArg = 6;

NavPoint ToFloat(const BAS::Point& p) { return {float(p.x), float(p.y), float(p.z)}; }

int SetDebugDrawMode(lua_State* L)
{
    const char* szKey = nullptr;
    bool bOn = false;
    if (!ReadLuaArgumentsOrReport(L, szKey, bOn)) return 0;
    NavDebugMode mode;
    // An unknown key changes nothing and is not reported; GetDebugDrawMode answers nil for it,
    // which keeps it apart from a mode that is off.
    if (FindNavDebugMode(szKey, mode)) NavDebug().modes[size_t(mode)] = bOn;
    return 0;
}

int GetDebugDrawMode(lua_State* L)
{
    const char* szKey = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szKey)) return 0;
    NavDebugMode mode;
    if (!FindNavDebugMode(szKey, mode)) {
        lua_pushnil(L);
        return 1;
    }
    return PushLuaBool(L, NavDebug().IsOn(mode));
}

// Any argument empties the list; only a table of points refills it.
int SetDebugVerts(lua_State* L)
{
    LuaReadResult count{{}, L};
    if (!CheckLuaArgumentCount(L, 1, count)) {
        ReportLuaError(L, count.error);
        return 0;
    }
    std::vector<NavPoint>& verts = NavDebug().verts;
    verts.clear();
    // The length counts only the array part's sequence, so a table holding nothing but named keys
    // leaves the list empty.
    if (!lua_istable(L, 1) || lua_objlen(L, 1) == 0) return 0;
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
        const BAS::Point* pPoint = ToLuaPoint(L, -1);
        // Raising leaves the function at once, with the points read before the bad value already
        // in the shared list.
        if (!pPoint) luaL_argerror(L, -1, "'point' expected");
        verts.push_back(ToFloat(*pPoint));
        // Only the value is popped, because lua_next needs the key to find the next entry.
        lua_pop(L, 1);
    }
    return 0;
}

int SetDebugNavMesh(lua_State* L)
{
    int iMesh = 0;
    if (!ReadLuaArgumentsOrReport(L, iMesh)) return 0;
    // The index must be checked before it is stored; with 3 meshes, 0 to 2 would pass.
    if (iMesh < 0 || iMesh >= int(kNavMeshes)) {
        ReportLuaError(L, BAS::FormatString("Navigation mesh %d outside 0 to %d", iMesh, int(kNavMeshes) - 1));
        return 0;
    }
    Nav().m_iDebugMesh = iMesh;
    return 0;
}

// The numbers are stored as they are read, even when a later argument
// fails; the points and the snap point only when all five fit.
int SetDebugParams(lua_State* L)
{
    NavDebugParams& params = NavDebug().params;
    BAS::Point* pStart = nullptr;
    BAS::Point* pMove = nullptr;
    std::string strError;
    // Every argument is still read after a failure, but only the first message is kept for the
    // report.
    auto keepFirst = [&strError](std::string strText) {
        if (strError.empty()) strError = std::move(strText);
    };
    keepFirst(ReadLuaPoint(L, 1, pStart));
    keepFirst(ReadLuaPoint(L, 2, pMove));
    keepFirst(ReadLuaNumber(L, 3, params.iStep));
    keepFirst(ReadLuaNumber(L, 4, params.iPolygon));
    keepFirst(ReadLuaNumber(L, 5, params.iVariant));
    if (!strError.empty()) {
        ReportLuaError(L, strError);
        return 0;
    }
    // The snap point is taken only with exactly six arguments; if the sixth is of another type,
    // the earlier snap point stays.
    if (lua_gettop(L) == kSnapArg)
        if (const NavPoint* pSnap = ToLuaRealPos(L, kSnapArg)) params.snap = *pSnap;
    // The pointers may be dereferenced only after the error check above, since a failed read need
    // not have set them.
    params.start = ToFloat(*pStart);
    params.move = ToFloat(*pMove);
    return 0;
}

constexpr luaL_Reg kDebugFunctions[] = {
    {"SetDebugDrawMode", SetDebugDrawMode},
    {"GetDebugDrawMode", GetDebugDrawMode},
    {"SetDebugVerts", SetDebugVerts},
    {"SetDebugNavMesh", SetDebugNavMesh},
    {"SetDebugParams", SetDebugParams},
    {nullptr, nullptr},
};

} // namespace

void OpenPathfindDebugLib(lua_State* L)
{
    NavDebug().modes = {};
    luaI_openlib(L, "pf", kDebugFunctions, 0);
    // luaI_openlib leaves the library table on the stack, and popping it restores the caller's
    // balance.
    lua_pop(L, 1);
}

} // namespace TOK
