// What lies under the mouse or a screen position: the terrain point, the
// nearest object and the nearest surface hit. The mouse position is the
// last one the main window reported; a screen point's z is ignored.
#include "BAS/Core/crTerminal.h"
#include "TOK/App/appPicking.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaViewLib.h"

namespace {

using TOK::PickFilter;

TOK::PickResult PickAtMouse(PickFilter filter)
{
    const BAS::Point mouse = BAS::Terminal::GetMousePos();
    return TOK::PickAtScreenPos(mouse.x, mouse.y, filter);
}

int GetTerrainCursor(lua_State* L)
{
    return PushLuaPoint(L, TOK::GetTerrainCursorPoint());
}

// Leaves the cursor record as it was.
int GetTerrainCursorXY(lua_State* L)
{
    BAS::Point* pScreen = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pScreen))
        return 0;
    const BAS::Point none(0, 0, BAS::Point::kNoZ);
    return PushLuaPoint(L, g_pRenderEngine ? g_pRenderEngine->PickTerrainPoint(pScreen->x, pScreen->y) : none);
}

int GetTerrainCursorObj(lua_State* L)
{
    const TOK::PickResult pick = PickAtMouse(PickFilter::eNone);
    PushLuaGameObject(L, pick.pNearest);
    return 1 + PushLuaGameObject(L, pick.pNearestEditorSelected);
}

int GetTerrainCursorObjSel(lua_State* L)
{
    return PushLuaGameObject(L, PickAtMouse(PickFilter::eSelectable).pNearest);
}

// Both screen-position picks take the selectable filter.
int GetTerrainCursorObjSelXY(lua_State* L)
{
    BAS::Point* pScreen = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pScreen))
        return 0;
    return PushLuaGameObject(L, TOK::PickAtScreenPos(pScreen->x, pScreen->y, PickFilter::eSelectable).pNearest);
}

template <PickFilter filter>
int GetClosestHitPoint(lua_State* L)
{
    return PushLuaPoint(L, PickAtMouse(filter).hitPoint);
}

} // namespace

const luaL_Reg g_LuaPickingFunctions[] = {
    {"GetTerrainCursor", GetTerrainCursor},
    {"GetTerrainCursorXY", GetTerrainCursorXY},
    {"GetTerrainCursorObj", GetTerrainCursorObj},
    {"tco", GetTerrainCursorObj},
    {"GetTerrainCursorObjSel", GetTerrainCursorObjSel},
    {"GetTerrainCursorObjXY", GetTerrainCursorObjSelXY},
    {"GetTerrainCursorObjSelXY", GetTerrainCursorObjSelXY},
    {"GetClosestSurfHitPoint", GetClosestHitPoint<PickFilter::eNone>},
    {"GetClosestWalkSurfHitPoint", GetClosestHitPoint<PickFilter::eWalkable>},
    {nullptr, nullptr},
};
