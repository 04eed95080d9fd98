/*
 * Binds script functions to the move brush in use. Every call looks the brush up anew through
 * GetCurrentGizmoMoveBrush, so no pointer is kept across a brush change. The two functions that
 * move objects go through ActiveGizmo and so also need an active editor, while the axis and
 * coordinate system functions need only the brush.
 */
#include "TOK/Editor/edGizmoMoveLib.h"

#include "BAS/Core/crIntWrap.h"
#include "TOK/Editor/edEditorObject.h"
#include "TOK/Editor/edGizmoMoveBrush.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/World/geObjList.h"
#include "lauxlib.h"

namespace EDIT {

namespace {

// Only while the editor is active: these change the realm.
GizmoMoveBrush* ActiveGizmo()
{
    Editor* pEditor = GetEditor();
    return pEditor && pEditor->IsActive() ? GetCurrentGizmoMoveBrush() : nullptr;
}

int PushAxis(lua_State* L, GizmoMoveBrush::HandleId id)
{
    const GizmoMoveBrush* pGizmo = GetCurrentGizmoMoveBrush();
    if (!pGizmo) {
        lua_pushnil(L);
        return 1;
    }
    const D3DXVECTOR3& axis = pGizmo->GetAxis(id);
    // Axes are in metres and script points in hundredths; the 0.1 keeps a positive product just
    // short of a whole number from being cut to the one below, so 1.0 becomes 100.1 and then 100.
    const auto units = [](float f) { return BAS::TruncToInt32(f * 100.0f + 0.1f); };
    return PushLuaPoint(L, BAS::Point(units(axis.x), units(axis.y), units(axis.z)));
}

int GizmoGetMoveAxisX(lua_State* L) { return PushAxis(L, GizmoMoveBrush::kX); }
int GizmoGetMoveAxisY(lua_State* L) { return PushAxis(L, GizmoMoveBrush::kY); }
int GizmoGetMoveAxisZ(lua_State* L) { return PushAxis(L, GizmoMoveBrush::kZ); }

int GizmoMoveObjects(lua_State* L)
{
    BAS::Point* pOffset = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pOffset))
        return 0;
    if (GizmoMoveBrush* pGizmo = ActiveGizmo()) pGizmo->MoveObjects(*pOffset);
    return 0;
}

int SetObjectsOnTerrain(lua_State*)
{
    if (GizmoMoveBrush* pGizmo = ActiveGizmo()) pGizmo->SetObjectsOnTerrain();
    return 0;
}

int IsGizmoMoveInLocalCoordinateSystem(lua_State* L)
{
    const GizmoMoveBrush* pGizmo = GetCurrentGizmoMoveBrush();
    if (!pGizmo)
        return 0;
    lua_pushboolean(L, pGizmo->IsLocal());
    return 1;
}

int GizmoMoveToggleLocalCoordinateSystem(lua_State*)
{
    GizmoMoveBrush* pGizmo = GetCurrentGizmoMoveBrush();
    if (!pGizmo)
        return 0;
    // Going back to world axes is allowed with any selection; with none or several selected, a
    // gizmo on world axes stays as it is.
    if (pGizmo->IsLocal())
        pGizmo->Rebuild(false);
    else if (GetEditor()->GetSelection().Size() == 1)
        pGizmo->Rebuild(true);
    return 0;
}

const luaL_Reg kFunctions[] = {
    {"GizmoGetMoveAxisX", GizmoGetMoveAxisX},
    {"GizmoGetMoveAxisY", GizmoGetMoveAxisY},
    {"GizmoGetMoveAxisZ", GizmoGetMoveAxisZ},
    {"GizmoMoveObjects", GizmoMoveObjects},
    {"SetObjectsOnTerrain", SetObjectsOnTerrain},
    {"IsGizmoMoveInLocalCoordinateSystem", IsGizmoMoveInLocalCoordinateSystem},
    {"GizmoMoveToggleLocalCoordinateSystem", GizmoMoveToggleLocalCoordinateSystem},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetGizmoMoveLibFunctions() { return kFunctions; }

} // namespace EDIT
