// Every function reads its arguments through the frame; a bad call is
// reported and answers its error result (false, an empty object list or 0)
// without raising a script error.
#include "Src/appConstructionLib.h"

#include <string>
#include <vector>

#include "Src/appEdgeSnap.h"
#include "Src/appPlaceHeight.h"
#include "Src/appShapeCache.h"
#include "Src/appShapeIntersect.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "lauxlib.h"

using TOK::GameObject;
using ObjectList = std::vector<GameObject*>;

namespace {

// Returns 1, the number of Lua results, so a binding can return this call directly. An empty list
// gives the script a list object even after a bad call.
int PushObjects(lua_State* L, const ObjectList& objects)
{
    NewLuaObjList(L, objects);
    return 1;
}

int IsIntersect(lua_State* L)
{
    // A successful read must leave both pointers set, because they are dereferenced below without
    // another test.
    GameObject *pA = nullptr, *pB = nullptr;
    bool bSoft = false;
    if (!ReadLuaArgumentsOrReport(L, pA, pB, bSoft)) return PushLuaBool(L, false);
    // The first shape is held by value, so the second GetPlacedShape call cannot replace it before
    // the comparison.
    const SurfaceShape a = GetPlacedShape(GetShapePlacement(*pA));
    return PushLuaBool(L, ShapesIntersect(a, GetPlacedShape(GetShapePlacement(*pB)), bSoft));
}

int GetIntersections(lua_State* L)
{
    GameObject* pA = nullptr;
    ObjectList others;
    bool bSoft = false;
    if (!ReadLuaArgumentsOrReport(L, pA, others, bSoft)) return PushObjects(L, {});
    return PushObjects(L, FindIntersections(*pA, others, bSoft));
}

// Answers two values, the lower limit and then the upper. Each is false when no spot gives a
// limit, because 0 is a valid height. A bad call answers a single false, so the script's second
// value is nil.
int GetPlaceZMinMax(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject)) return PushLuaBool(L, false);
    int32_t zMin = 0, zMax = 0;
    const bool bMin = GetPlaceZMin(*pObject, zMin);
    const bool bMax = GetPlaceZMax(*pObject, zMax);
    bMin ? PushLuaInt(L, zMin) : PushLuaBool(L, false);
    bMax ? PushLuaInt(L, zMax) : PushLuaBool(L, false);
    return 2;
}

int GetCompositeIntersections(lua_State* L)
{
    ObjectList group, others;
    int iGrow = 0;
    if (!ReadLuaArgumentsOrReport(L, group, others, iGrow)) return PushObjects(L, {});
    return PushObjects(L, FindCompositeIntersections(group, others, iGrow));
}

// A bad call answers false, while a good call without free positions answers an empty array, which
// Lua treats as true.
int GetSnapPositions(lua_State* L)
{
    ObjectList group, neighbours;
    int iDistance = 0, iGap = 0;
    if (!ReadLuaArgumentsOrReport(L, group, neighbours, iDistance, iGap)) return PushLuaBool(L, false);
    return PushLuaPointArray(L, FindSnapPositions(group, neighbours, iDistance, iGap));
}

int GetCompositeSurfaceIntersections(lua_State* L)
{
    ObjectList group, others;
    int iGrow = 0;
    if (!ReadLuaArgumentsOrReport(L, group, others, iGrow)) return PushObjects(L, {});
    return PushObjects(L, FindCompositeSurfaceIntersections(group, others, iGrow));
}

int ArePoliesIntersect(lua_State* L)
{
    std::vector<BAS::Point> a, b;
    if (!ReadLuaArgumentsOrReport(L, a, b)) return PushLuaBool(L, false);
    // Both lists are locals that are not used again, so they are moved instead of copied.
    return PushLuaBool(L, PolygonsIntersect(std::move(a), std::move(b)));
}

int AreHullsIntersect(lua_State* L)
{
    std::vector<BAS::Point> a, b;
    if (!ReadLuaArgumentsOrReport(L, a, b)) return PushLuaBool(L, false);
    return PushLuaBool(L, HullsIntersect(a, b));
}

// Named apart from CheckStateSurfaces, which it calls; scripts see the name without the suffix.
int CheckStateSurfacesLua(lua_State* L)
{
    std::vector<std::string> names;
    std::vector<int> states;
    bool bService = false;
    if (!ReadLuaArgumentsOrReport(L, names, states, bService)) return PushLuaInt(L, 0);
    return PushLuaInt(L, CheckStateSurfaces(names, states, bService));
}

} // namespace

// Scripts call the functions by these strings, so renaming one breaks its callers. The null entry
// stops luaI_openlib.
const luaL_Reg g_ConstructionLuaFunctions[] = {
    {"IsIntersect", IsIntersect},
    {"GetIntersections", GetIntersections},
    {"GetPlaceZMinMax", GetPlaceZMinMax},
    {"GetCompositeIntersections", GetCompositeIntersections},
    {"GetSnapPositions", GetSnapPositions},
    {"GetCompositeSurfaceIntersections", GetCompositeSurfaceIntersections},
    {"ArePoliesIntersect", ArePoliesIntersect},
    {"AreHullsIntersect", AreHullsIntersect},
    {"CheckStateSurfaces", CheckStateSurfacesLua},
    {nullptr, nullptr},
};

void OpenConstructionFunctions(lua_State* L)
{
    // Functions already in "game" stay, but one with the same name is replaced.
    luaI_openlib(L, "game", g_ConstructionLuaFunctions, 0);
    // luaI_openlib leaves the table on the stack; the pop restores the stack's height.
    lua_pop(L, 1);
}
