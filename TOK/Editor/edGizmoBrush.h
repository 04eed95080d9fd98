#pragma once
// What the move, rotate and scale gizmos share: a brush with handles drawn
// round a centre (the held prefab's origin, else the selection's centre),
// the lifting of the selection's terrain surfaces while a handle drags it,
// and the script's say when a press hits no handle.
#include "BAS/Core/crPoint.h"
#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/Editor/edEditBrush.h"

struct lua_State;

namespace TOK {
class ObjList;
}

namespace EDIT {

class Prefab;

class IGizmoBrush : public IEditBrush {
public:
    // The handles at the centre, in metres.
    virtual void DrawGizmo(const D3DXVECTOR3& centre) = 0;
    virtual bool IsHandleHot() const = 0;

    // Each frame before drawing.
    void PlaceCentre(const Prefab& prefab);
    D3DXVECTOR3 GetCentreInMetres() const;

    BAS::Point m_centre{0, 0};
    TOK::ObjList* m_pSelection = nullptr;
    bool m_bSurfacesLifted = false;
};

// The mean visual position of the live objects; z summed only where there
// is one but shared out over all of them; (0, 0, 0) for none.
BAS::Point GizmoSelectionCentre(TOK::ObjList& selection);
// Takes the live selected objects' surfaces out of the terrain and keeps
// them out (efNoSurfaces, efNoGeometricSurf) while they move.
void GizmoLiftSelection(IGizmoBrush& gizmo);
// After a lift: gives back the two flags the class does not set itself and
// stamps the surfaces again.
void GizmoRestoreSelection(IGizmoBrush& gizmo);
// Calls editor.GizmoMissed(point) when it is a function; an error goes to
// the console.
void GizmoCallMissed(lua_State* L, const BAS::Point& terrainPoint);

} // namespace EDIT
