/*
 * Supplies the parts shared by the gizmo brushes: finding the centre, lifting and setting down the
 * selection's surfaces, and telling the script about a missed press. Walks over the selection go
 * through ForEachLive, which passes over stale handles and treats a null list as empty.
 */
#include "TOK/Editor/edGizmoBrush.h"

#include <string>

#include "TOK/App/appConsoleQueue.h"
#include "TOK/Editor/edObjectLift.h"
#include "TOK/Editor/edPrefab.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjList.h"
#include "lua.h"

namespace EDIT {

namespace {

template <typename Visit>
void ForEachLive(TOK::ObjList* pList, Visit visit)
{
    if (!pList)
        return;
    for (TOK::ObjList::ValidIterator it(*pList, 0); !it.AtEnd(); ++it) visit(*it.Get().GetObject());
}

} // namespace

void IGizmoBrush::PlaceCentre(const Prefab& prefab)
{
    m_centre = !prefab.m_bEmpty ? prefab.m_origin : m_pSelection ? GizmoSelectionCentre(*m_pSelection)
                                                                  : BAS::Point(0, 0, 0);
}

D3DXVECTOR3 IGizmoBrush::GetCentreInMetres() const
{
    // Points are in centimetres, so x 250 becomes 2.5; a point without z is drawn at height 0.
    return {m_centre.x * 0.01f, m_centre.y * 0.01f, m_centre.HasZ() ? m_centre.z * 0.01f : 0.0f};
}

BAS::Point GizmoSelectionCentre(TOK::ObjList& selection)
{
    // The sums are 64-bit because many 32-bit coordinates could overflow a 32-bit total. Division
    // cuts towards zero: x 10 and 15 give 12, and z 300 beside an object without z gives 150.
    int64_t iX = 0, iY = 0, iZ = 0, iCount = 0;
    ForEachLive(&selection, [&](TOK::GameObject& object) {
        const BAS::Point pos = object.GetVisualPos(object.GetTime());
        iX += pos.x;
        iY += pos.y;
        if (pos.HasZ()) iZ += pos.z;
        ++iCount;
    });
    // Stale handles stay in the list; only live objects share the sums.
    if (iCount == 0)
        return BAS::Point(0, 0, 0);
    return BAS::Point(static_cast<int32_t>(iX / iCount), static_cast<int32_t>(iY / iCount),
                      static_cast<int32_t>(iZ / iCount));
}

void GizmoLiftSelection(IGizmoBrush& gizmo)
{
    // The restore walks the list as it stands then, so the selection must keep the same objects
    // between lift and restore.
    ForEachLive(gizmo.m_pSelection, LiftObjectSurfaces);
    gizmo.m_bSurfacesLifted = true;
}

void GizmoRestoreSelection(IGizmoBrush& gizmo)
{
    if (!gizmo.m_bSurfacesLifted)
        return;
    ForEachLive(gizmo.m_pSelection, SetDownObjectSurfaces);
    // A second restore would stamp the surfaces twice.
    gizmo.m_bSurfacesLifted = false;
}

void GizmoCallMissed(lua_State* L, const BAS::Point& terrainPoint)
{
    if (!L)
        return;
    const int iTop = lua_gettop(L);
    lua_getglobal(L, "editor");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "GizmoMissed");
        if (lua_isfunction(L, -1)) {
            PushLuaPoint(L, terrainPoint);
            if (lua_pcall(L, 1, 0, 0) != 0) {
                const char* szError = lua_tostring(L, -1);
                ReportMessage(szError ? szError : "(error object is not a string)");
            }
        }
    }
    // Drops whatever the path taken left on the stack: table, field or error value. It comes after
    // the report because szError points into the error value.
    lua_settop(L, iTop);
}

} // namespace EDIT
