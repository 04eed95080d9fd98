/*
 * Implements the move gizmo, three axis arrows and three plane handles that drag the selection or
 * the held prefab's origin. Rebuild makes the shapes relative to the origin, Update places the
 * centre and draws each frame, and the mouse path runs Press, Drag, Release. A press marks the hit
 * handles in m_hot, and the drag and release act only while one is hot. Scripts take a second path
 * through MoveObjects and SetObjectsOnTerrain, which push their own undo step. Both paths record
 * the start positions before anything moves, as the undo operation is built from them.
 */
#include "TOK/Editor/edGizmoMoveBrush.h"

#include <cmath>

#include "BAS/Core/crIntWrap.h"
#include "GFX/Scene/gfxGr.h"
#include "TOK/Editor/edEditorObject.h"
#include "TOK/Editor/edGizmoVars.h"
#include "TOK/Editor/edObjectEditOps.h"
#include "TOK/Editor/edPrefab.h"
#include "TOK/Editor/edShiftKey.h"
#include "TOK/Editor/edSnapping.h"
#include "TOK/Script/luaState.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjList.h"
#include "TOK/World/geTerrain.h"

namespace EDIT {

namespace {


D3DXVECTOR3 operator+(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3DXVECTOR3 operator-(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3DXVECTOR3 operator*(const D3DXVECTOR3& a, float f) { return {a.x * f, a.y * f, a.z * f}; }
float Length(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Bar P -> P + Q.
void BuildBar(const D3DXVECTOR3& p, const D3DXVECTOR3& q, GizmoStrip& out)
{
    const float fRadius = GizmoVars::PlaneLineRadius.Get();
    // q is a direction with a length, not an end point: the tube is built at the origin and then
    // shifted to p.
    GizmoBuildTube({0, 0, 0}, fRadius, q, fRadius, GizmoVars::PlaneLineSlices.Get(), out);
    GizmoTranslate(out, p);
}

void DrawShape(const GizmoStrip& shape, int32_t iPrimitive, int32_t iColour, const D3DXVECTOR3& centre)
{
    if (shape.empty())
        return;
    // Shapes are stored relative to the gizmo, so the centre is added per vertex and a moved gizmo
    // needs no rebuild.
    GFX::GrBegin(GFX::kGrDiffuse, iPrimitive, true);
    GFX::GrColor(static_cast<uint32_t>(iColour));
    for (const D3DXVECTOR3& p : shape) GFX::GrVertex(p.x + centre.x, p.y + centre.y, p.z + centre.z);
    GFX::GrEnd();
}

TOK::LuaInt* const kAxisColours[3] = {&GizmoVars::XAxisColor, &GizmoVars::YAxisColor, &GizmoVars::ZAxisColor};
TOK::LuaInt* const kSelectedColours[3] = {&GizmoVars::XAxisColorSelected, &GizmoVars::YAxisColorSelected,
                                          &GizmoVars::ZAxisColorSelected};

// Bar i starts at the tip of axis i / 2 and runs along kBarAlong[i]; it
// belongs to the plane handle kBarOwner[i] (0 XY, 1 XZ, 2 YZ).
constexpr int kBarAlong[6] = {2, 1, 2, 0, 0, 1};
constexpr int kBarOwner[6] = {0, 1, 0, 2, 2, 1};

int32_t AxisColour(int iAxis, bool bHot) { return (bHot ? kSelectedColours : kAxisColours)[iAxis]->Get(); }

} // namespace

// Sets the unit axes only; arrows, bars and planes get their shapes from Rebuild, which Activate
// calls.
GizmoMoveBrush::GizmoMoveBrush() { GizmoWorldAxes(m_unitAxes[0], m_unitAxes[1], m_unitAxes[2]); }

EditBrushPtr CreateGizmoMoveBrush() { return EditBrushPtr(new GizmoMoveBrush); }

// The result is null when another brush is current. It carries no reference of its own, so do not
// keep it beyond the time the editor holds the brush.
GizmoMoveBrush* GetCurrentGizmoMoveBrush()
{
    Editor* pEditor = GetEditor();
    return pEditor ? dynamic_cast<GizmoMoveBrush*>(pEditor->GetCurrentBrush().Get()) : nullptr;
}

void GizmoMoveBrush::Activate(TOK::Terrain* pTerrain)
{
    m_pTerrain = pTerrain;
    Rebuild(true);
    ClearHot();
    // Rebuild has just set this pointer. It is cleared again, so until Update or a script move
    // sets it there is no selection to move.
    m_pSelection = nullptr;
}

bool GizmoMoveBrush::IsHandleHot() const
{
    for (const bool bHot : m_hot)
        if (bHot) return true;
    return false;
}

void GizmoMoveBrush::Rebuild(bool bLocalWanted)
{
    Editor* pEditor = GetEditor();
    m_pSelection = pEditor ? &pEditor->GetSelection() : nullptr;
    // Local axes need exactly one handle in the list. If that handle is stale, pSingle is null and
    // the world axes are used.
    m_bLocal = bLocalWanted && m_pSelection && m_pSelection->Size() == 1;
    TOK::GameObject* pSingle = m_bLocal ? (*m_pSelection)[0].GetObject() : nullptr;
    if (pSingle)
        GizmoObjectAxes(*pSingle, m_unitAxes[0], m_unitAxes[1], m_unitAxes[2]);
    else
        GizmoWorldAxes(m_unitAxes[0], m_unitAxes[1], m_unitAxes[2]);
    const float fBar = GizmoVars::PlaneLineHeight.Get();
    // m_axes are the unit axes stretched to the bar length; the bars, quads and drag lines use
    // these, the arrows use the unit axes.
    for (int i = 0; i < 3; ++i) m_axes[i] = m_unitAxes[i] * fBar;

    const float fShaft = GizmoVars::AxisCylinderHeight.Get(), fHead = GizmoVars::AxisConusHeight.Get();
    const float fShaftRadius = GizmoVars::AxisCylinderRadius.Get();
    const D3DXVECTOR3 origin{0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const D3DXVECTOR3& a = m_unitAxes[i];
        Arrow& arrow = m_arrows[i];
        GizmoBuildTube(origin, fShaftRadius, a * fShaft, fShaftRadius, GizmoVars::AxisCylinderSlices.Get(), arrow.shaft);
        GizmoBuildCone(origin, GizmoVars::AxisConusRadius.Get(), a * fHead, GizmoVars::AxisConusSlices.Get(), arrow.head);
        GizmoTranslate(arrow.head, a * fShaft);
        // The sphere spans the arrow from origin to tip: a shaft of 2 and a head of 1 give a
        // centre 1.5 along the axis and a radius of 1.5.
        arrow.sphere = {a * ((fShaft + fHead) * 0.5f), (fShaft + fHead) * 0.5f};
        for (int j = 2 * i; j < 2 * i + 2; ++j) BuildBar(m_axes[i], m_axes[kBarAlong[j]], m_bars[j]);
    }
    struct PlaneAxes {
        int iFirst, iSecond, iNormal;
    };
    // Indices into the axes for XY, XZ and YZ, in the order in which m_hot counts on from kXY.
    const PlaneAxes planes[3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
    const float fLineRadius = GizmoVars::PlaneLineRadius.Get();
    for (int i = 0; i < 3; ++i) {
        const PlaneAxes& p = planes[i];
        const D3DXVECTOR3 &u = m_axes[p.iFirst], &v = m_axes[p.iSecond];
        PlaneHandle& handle = m_planes[i];
        D3DXPlaneFromPoints(&handle.plane, &origin, &u, &v);
        // The quad is raised along the normal by the bar radius, while handle.plane stays on the
        // origin. The corners go round the edge, as a triangle fan needs.
        const D3DXVECTOR3 o = m_unitAxes[p.iNormal] * fLineRadius;
        handle.quad = {o, v + o, u + v + o, u + o};
        // kBarOwner names each plane exactly twice, so both bar pointers that HitPlane
        // dereferences get set. They point into m_bars, which later rebuilds refill in place.
        int iBar = 0;
        for (int j = 0; j < 6; ++j)
            if (kBarOwner[j] == i) handle.bars[iBar++] = &m_bars[j];
    }
    // Half the quad's diagonal plus the bar radius. Bars of length 1 at right angles have a
    // diagonal of about 1.414, so the radius is about 0.707 plus the bar radius. The first quad's
    // value serves all three because the axes share one length.
    const float fSphereRadius = Length(m_planes[0].quad[2] - m_planes[0].quad[0]) * 0.5f + fLineRadius;
    for (PlaneHandle& handle : m_planes) handle.sphere = {(handle.quad[0] + handle.quad[2]) * 0.5f, fSphereRadius};
}

bool GizmoMoveBrush::HitArrow(const Arrow& arrow, const D3DXVECTOR3& eye, const D3DXVECTOR3& direction,
                              bool bEnlarge) const
{
    const D3DXVECTOR3 centre = GetCentreInMetres();
    // The sphere is a cheap first test; the triangles are tried only when the ray meets it.
    if (!GizmoHitSphere(arrow.sphere, centre, eye, direction))
        return false;
    D3DXVECTOR3 hit;
    return GizmoHitStrip(eye, direction, centre, bEnlarge, hit, arrow.shaft) ||
           GizmoHitFan(eye, direction, centre, bEnlarge, hit, arrow.head);
}

bool GizmoMoveBrush::HitPlane(const PlaneHandle& handle, const D3DXVECTOR3& eye, const D3DXVECTOR3& direction,
                              bool bEnlarge, D3DXVECTOR3& toHit) const
{
    // Pick compares the lengths of these vectors even when only one handle was hit, so a miss must
    // leave a vector longer than any real hit.
    toHit = {kGizmoMissed, kGizmoMissed, kGizmoMissed};
    const D3DXVECTOR3 centre = GetCentreInMetres();
    if (!GizmoHitSphere(handle.sphere, centre, eye, direction))
        return false;
    D3DXVECTOR3 hit;
    if (!GizmoHitFan(eye, direction, centre, bEnlarge, hit, handle.quad) &&
        !GizmoHitStrip(eye, direction, centre, bEnlarge, hit, *handle.bars[0]) &&
        !GizmoHitStrip(eye, direction, centre, bEnlarge, hit, *handle.bars[1]))
        return false;
    toHit = hit - eye;
    return true;
}

// Gives the point on the hot handle that the ray designates. Call it only with a handle hot: with
// none set, the choices below fall through to the Z axis or the YZ plane.
bool GizmoMoveBrush::PointOnHotHandle(const D3DXVECTOR3& eye, const D3DXVECTOR3& direction, D3DXVECTOR3& point) const
{
    const D3DXVECTOR3 centre = GetCentreInMetres();
    if (AnyArrowHot()) {
        // Several hot arrows follow the first of X, Y, Z, both for the
        // ray's plane and for the line.
        const D3DXVECTOR3& axis = m_axes[m_hot[kX] ? 0 : m_hot[kY] ? 1 : 2];
        D3DXVECTOR3 side;
        // The plane holds the ray and the direction square to both ray and axis, so it cuts the
        // axis line where that line comes nearest the ray. For the X axis through the origin, an
        // eye at (1, -5, 2) and a ray along Y, the side is Z, the plane is x = 1 and the point is
        // (1, 0, 0).
        D3DXVec3Cross(&side, &axis, &direction);
        const D3DXVECTOR3 ahead = eye + direction, aside = eye + side;
        D3DXPLANE rayPlane;
        D3DXPlaneFromPoints(&rayPlane, &eye, &ahead, &aside);
        const D3DXVECTOR3 tip = centre + axis;
        return D3DXPlaneIntersectLine(&point, &rayPlane, &centre, &tip) != nullptr;
    }
    const PlaneHandle& handle = m_planes[m_hot[kXY] ? 0 : m_hot[kXZ] ? 1 : 2];
    D3DXMATRIX move, inverse, inverseTranspose;
    D3DXMatrixTranslation(&move, centre.x, centre.y, centre.z);
    D3DXMatrixInverse(&inverse, nullptr, &move);
    // Planes transform by the inverse transpose of the matrix that moves points. The result is
    // unbounded, so a drag may leave the quad's outline.
    D3DXMatrixTranspose(&inverseTranspose, &inverse);
    D3DXPLANE moved;
    D3DXPlaneTransform(&moved, &handle.plane, &inverseTranspose);
    const D3DXVECTOR3 ahead = eye + direction;
    return D3DXPlaneIntersectLine(&point, &moved, &eye, &ahead) != nullptr;
}

bool GizmoMoveBrush::Pick(const D3DXVECTOR3& eye, const D3DXVECTOR3& direction, bool bEnlarge, D3DXVECTOR3& picked)
{
    ClearHot();
    // Arrows go before planes, and more than one may become hot at once.
    for (int i = 0; i < 3; ++i) m_hot[kX + i] = HitArrow(m_arrows[i], eye, direction, bEnlarge);
    if (!AnyArrowHot()) {
        D3DXVECTOR3 toXY, toXZ, toYZ;
        // Both distances are needed before the choice below. XY wins whenever it is hit, whatever
        // its distance; otherwise the nearer of the other two does, so XZ at 4 m beats YZ at 6 m,
        // and a tie goes to XZ.
        const bool bXZ = HitPlane(m_planes[1], eye, direction, bEnlarge, toXZ);
        const bool bYZ = HitPlane(m_planes[2], eye, direction, bEnlarge, toYZ);
        if (HitPlane(m_planes[0], eye, direction, bEnlarge, toXY))
            m_hot[kXY] = true;
        else if (bXZ || bYZ)
            m_hot[Length(toXZ) <= Length(toYZ) ? kXZ : kYZ] = true;
    }
    // A ray along the handle's plane gives no point to follow.
    if (IsHandleHot() && !PointOnHotHandle(eye, direction, picked))
        ClearHot();
    return IsHandleHot();
}

bool GizmoMoveBrush::PressAlong(const D3DXVECTOR3& eye, const D3DXVECTOR3& direction)
{
    D3DXVECTOR3 picked;
    // The exact shapes are tried first, so an enlarged handle never takes a press that hits
    // another one exactly.
    if (!Pick(eye, direction, false, picked) && !Pick(eye, direction, true, picked))
        return false;
    // Keeps the gizmo from jumping to the cursor: with the centre at x 2.0 and a pick at 2.5, the
    // offset 0.5 is taken off again in each drag.
    m_grabOffset = picked - GetCentreInMetres();
    RecordStartPositions();
    GizmoLiftSelection(*this);
    return true;
}

void GizmoMoveBrush::Press(const BAS::Point& point)
{
    D3DXVECTOR3 eye, direction;
    // The ray is used only if GizmoMouseRay succeeded; without a ray the press counts as missed
    // too.
    if (!GizmoMouseRay(eye, direction, nullptr, {0, 0, 0}) || !PressAlong(eye, direction))
        GizmoCallMissed(g_LuaState, point);
}

void GizmoMoveBrush::DragAlong(const D3DXVECTOR3& eye, const D3DXVECTOR3& direction)
{
    D3DXVECTOR3 point;
    if (!IsHandleHot() || !PointOnHotHandle(eye, direction, point))
        return;
    // Metres to centimetres. Point 2.8, centre 2.0 and grab offset 0.5 give 30, and the added 0.1
    // keeps a float result such as 29.99999 from being cut to 29. A fraction cut off is not lost,
    // since the next drag measures afresh from the moved centre.
    const D3DXVECTOR3 delta = (point - GetCentreInMetres() - m_grabOffset) * 100.0f;
    MoveSelection(BAS::Point(BAS::TruncToInt32(delta.x + 0.1f), BAS::TruncToInt32(delta.y + 0.1f),
                             BAS::TruncToInt32(delta.z + 0.1f)));
}

void GizmoMoveBrush::Drag(const BAS::Point&)
{
    D3DXVECTOR3 eye, direction;
    if (IsHandleHot() && GizmoMouseRay(eye, direction, nullptr, {0, 0, 0}))
        DragAlong(eye, direction);
}

EditOpPtr GizmoMoveBrush::Release(const BAS::Point&)
{
    if (!IsHandleHot())
        return nullptr;
    // Snapping comes before the restore because the restore stamps the surfaces where the object
    // then stands.
    if (!IsShiftHeld() && m_pSelection && m_pSelection->Size() == 1)
        if (TOK::GameObject* pObject = (*m_pSelection)[0].GetObject()) SnapObject(*pObject, true);
    GizmoRestoreSelection(*this);
    ClearHot();
    TOK::ObjList none;
    return CreateGizmoMoveObjectsEditOp(m_pSelection ? *m_pSelection : none, m_startPositions);
}

void GizmoMoveBrush::RecordStartPositions()
{
    // One slot per handle, stale ones included, so that indices agree with the selection. With the
    // second of three handles stale, slots 0 and 2 are filled and slot 1 stays (0, 0).
    m_startPositions.assign(m_pSelection ? m_pSelection->Size() : 0, BAS::Point(0, 0));
    if (!m_pSelection)
        return;
    for (TOK::ObjList::ValidIterator it(*m_pSelection, 0); !it.AtEnd(); ++it)
        m_startPositions[it.Index()] = it.Get().GetObject()->GetVisualPosNow();
}

void GizmoMoveBrush::MoveSelection(const BAS::Point& offset)
{
    if (!m_pSelection || offset == BAS::Point(0, 0, 0))
        return;
    // The centre moves even if the bounds test below holds an object back; the next Update places
    // it again from the objects or the prefab.
    m_centre = m_centre + offset;
    Editor* pEditor = GetEditor();
    // A held prefab takes the move alone, and the selected objects stay where they are.
    if (pEditor && !pEditor->GetPrefab().m_bEmpty) {
        pEditor->GetPrefab().m_origin = m_centre;
        return;
    }
    for (TOK::ObjList::ValidIterator it(*m_pSelection, 0); !it.AtEnd(); ++it) {
        TOK::GameObject& object = *it.Get().GetObject();
        const BAS::Point to = object.GetVisualPosNow() + offset;
        // Each object is tested by itself, so one at the map's edge can stay while the others move
        // on. Without a terrain none move.
        if (m_pTerrain && m_pTerrain->IsInBounds(to))
            object.PlaceAt(to);
    }
}

Editor* GizmoMoveBrush::BeginScriptMove()
{
    Editor* pEditor = GetEditor();
    if (!pEditor)
        return nullptr;
    // A script may call before a frame placed the gizmo.
    m_pSelection = &pEditor->GetSelection();
    // Needs m_pSelection from the line above, as the centre falls back to the selection when no
    // prefab is held.
    PlaceCentre(pEditor->GetPrefab());
    RecordStartPositions();
    return pEditor;
}

void GizmoMoveBrush::MoveObjects(const BAS::Point& offset)
{
    Editor* pEditor = BeginScriptMove();
    if (!pEditor)
        return;
    MoveSelection(offset);
    // Release hands its operation to the caller, but a script call has no stroke to finish, so the
    // step is pushed here, even for a zero offset.
    pEditor->GetUndoQueue().Push(CreateGizmoMoveObjectsEditOp(*m_pSelection, m_startPositions));
}

void GizmoMoveBrush::SetObjectsOnTerrain()
{
    Editor* pEditor = BeginScriptMove();
    if (!pEditor)
        return;
    if (m_pTerrain) {
        const auto ground = [&](const BAS::Point& p) {
            // The sampled height is cut to a whole number. Each object is sampled at its own x and
            // y, so the selection follows the slope and does not keep its relative heights.
            return static_cast<int32_t>(TOK::SampleHeightGrid(p, *m_pTerrain, m_pTerrain->m_pHeight));
        };
        m_centre.z = ground(m_centre);
        for (TOK::ObjList::ValidIterator it(*m_pSelection, 0); !it.AtEnd(); ++it) {
            TOK::GameObject& object = *it.Get().GetObject();
            const BAS::Point at(object.m_ptPos.x, object.m_ptPos.y);
            object.SetPos(BAS::Point(at.x, at.y, ground(at)), object.GetTime(), 0);
        }
    }
    pEditor->GetUndoQueue().Push(CreateGizmoMoveObjectsEditOp(*m_pSelection, m_startPositions));
}

void GizmoMoveBrush::Update()
{
    Editor* pEditor = GetEditor();
    if (!pEditor)
        return;
    m_pSelection = &pEditor->GetSelection();
    PlaceCentre(pEditor->GetPrefab());
    GFX::GrResetState();
    DrawGizmo(GetCentreInMetres());
    // Size counts handles, so the single one may still be stale and its object is checked as well.
    // This follows the drawing, so a snap made here shows in the gizmo's place only from the next
    // frame.
    if (IsHandleHot() && !IsShiftHeld() && m_pSelection->Size() == 1)
        if (TOK::GameObject* pObject = (*m_pSelection)[0].GetObject()) {
            DrawSnapSpots(*m_pSelection);
            SnapObject(*pObject, false);
        }
    GFX::GrResetState();
}

void GizmoMoveBrush::DrawGizmo(const D3DXVECTOR3& centre)
{
    for (int i = 0; i < 3; ++i) {
        const int32_t iColour = AxisColour(i, m_hot[kX + i]);
        DrawShape(m_arrows[i].shaft, GFX::kGrTriangleStrip, iColour, centre);
        DrawShape(m_arrows[i].head, GFX::kGrTriangleFan, iColour, centre);
    }
    // A bar takes the colour of the axis at whose tip it starts, so bars 4 and 5 use Z's, and the
    // selected shade while its plane handle is hot.
    for (int j = 0; j < 6; ++j)
        DrawShape(m_bars[j], GFX::kGrTriangleStrip, AxisColour(j / 2, m_hot[kXY + kBarOwner[j]]), centre);
    // A plane's quad is drawn only while hot, yet HitPlane tests it at every pick, so the empty
    // area can be grabbed too.
    for (int i = 0; i < 3; ++i)
        if (m_hot[kXY + i]) DrawShape(m_planes[i].quad, GFX::kGrTriangleFan, GizmoVars::PlaneColor.Get(), centre);
}

} // namespace EDIT
