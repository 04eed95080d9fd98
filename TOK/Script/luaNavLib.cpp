// Registration of "nav": ten functions in their fixed order. None raises a
// script error but GetContainingPolygon with a wrong argument; the class
// constants report a bad argument and still answer.
#include "TOK/Script/luaNavLib.h"

#include "TOK/App/appGameSession.h"
#include "TOK/Path/pfNavGenerate.h"
#include "TOK/Path/pfNavMesh.h"
#include "TOK/Path/pfNavNeighbourhood.h"
#include "TOK/Path/pfNavObstacles.h"
#include "TOK/Path/pfNavWings.h"
#include "TOK/Path/pfSettings.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaTerrainFuncs.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/World/geRealm.h"
#include "lauxlib.h"

namespace TOK {

namespace {

int GenerateRealmMeshes(lua_State* L)
{
    // A failed terrain check ends the call before the session and realm are dereferenced, so it
    // must stay first.
    if (!TerrainOrReport(L)) return 0;
    Realm& realm = *g_pGameSession->GetRealm();
    const PathfindSettings* pSettings = realm.GetPathfindSettings();
    // A realm without pathfinding settings gets its meshes with the terrain slope not subtracted.
    GenerateRealmNavMeshes(realm, pSettings && pSettings->m_bSubtractTerrainSlope);
    return 0;
}

int RestoreRealmBaseMeshes(lua_State*)
{
    RestoreBaseMesh();
    return 0;
}

int ApplyAllObjects(lua_State*)
{
    ApplyAllObstacles(GetNavMesh(0));
    return 0;
}

int TryWings(lua_State*)
{
    BuildWingsForAllBuckets(GetNavMesh(0));
    return 0;
}

int RebuildGlobalNeighbourhoodInformation(lua_State*)
{
    RebuildNeighbourhood(GetNavMesh(0));
    return 0;
}

// Answers the id of the polygon that holds the point; the integer coordinates are converted to
// float for the search.
int GetContainingPolygon(lua_State* L)
{
    const BAS::Point& point = CheckLuaPointArg(L, 1);
    const NavPolygon* pPolygon = FindContainingPolygon(GetNavMesh(0), {float(point.x), float(point.y), float(point.z)});
    // Where no polygon is found the call returns no value rather than a nil: an assignment still
    // receives nil, but a call in last argument position passes nothing on.
    return pPolygon ? PushLuaInt(L, pPolygon->m_iId) : 0;
}

int IsPFGeometric(lua_State* L) { return PushLuaBool(L, false); }

int GetNumPFClasses(lua_State* L) { return PushLuaInt(L, 1); }

// Reads the class number, which changes nothing: there is one class.
int ClassConstant(lua_State* L, int iValue)
{
    // Only the report of a bad argument comes from this read. The value is dropped, so class 0 and
    // class 7 get the same answer.
    int iClass = 0;
    ReadLuaArgumentsOrReport(L, iClass);
    return PushLuaInt(L, iValue);
}

// The radius is cut to a whole number, because scripts receive it through the integer pusher.
int GetPFClassRadius(lua_State* L) { return ClassConstant(L, int(kNavClassRadius)); }

int GetPFClassHeight(lua_State* L) { return ClassConstant(L, kNavClassHeight); }

// The closing null pair ends the walk of luaI_openlib and must stay last.
constexpr luaL_Reg kNavFunctions[] = {
    {"GenerateRealmMeshes", GenerateRealmMeshes},
    {"RestoreRealmBaseMeshes", RestoreRealmBaseMeshes},
    {"ApplyAllObjects", ApplyAllObjects},
    {"TryWings", TryWings},
    {"RebuildGlobalNeighbourhoodInformation", RebuildGlobalNeighbourhoodInformation},
    {"GetContainingPolygon", GetContainingPolygon},
    {"IsPFGeometric", IsPFGeometric},
    {"GetNumPFClasses", GetNumPFClasses},
    {"GetPFClassRadius", GetPFClassRadius},
    {"GetPFClassHeight", GetPFClassHeight},
    {nullptr, nullptr},
};

// Eleven counts the closing null pair too, so adding a function means raising this number.
static_assert(sizeof(kNavFunctions) / sizeof(kNavFunctions[0]) == 11, "nav has ten functions");

} // namespace

void RegisterNavLib(lua_State* L)
{
    // Registration leaves the table on the stack with no upvalues bound; the pop gives the caller
    // its stack back unchanged.
    luaI_openlib(L, "nav", kNavFunctions, 0);
    lua_pop(L, 1);
}

} // namespace TOK
