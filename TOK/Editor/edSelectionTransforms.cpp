/*
 * Carries the selected objects with the cursor and turns the result into one undo step. A Start
 * method takes the objects into the cursor list and saves their state in arrays that share that
 * list's indexes. The Step methods then compute each new state from the saved one and the cursor,
 * never from the previous step, so rounding does not build up during a drag. A release makes the
 * carried objects the selection, builds the edit operation and only then empties the cursor list.
 */
#include "TOK/Editor/edSelectionTransforms.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "BAS/Core/crDirection.h"
#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxGr.h"
#include "TOK/Editor/edBrushVisuals.h"
#include "TOK/Editor/edGizmoVars.h"
#include "TOK/Editor/edObjectEditOps.h"
#include "TOK/Editor/edObjectLift.h"
#include "TOK/Editor/edSelectObjectsBrush.h"
#include "TOK/Editor/edSelectionList.h"
#include "TOK/Editor/edShiftKey.h"
#include "TOK/Editor/edSnapping.h"
#include "TOK/Editor/edTupleEditOp.h"
#include "TOK/World/geAngles.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjList.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geObjectGroups.h"
#include "TOK/World/geTerrain.h"

namespace EDIT {

namespace {

constexpr int32_t kMapMargin = 1000;
constexpr uint32_t kLineColour = 0xFFFFFFFFu;
const BAS::Point kVertical(0, 0, 4096);

int32_t MaxScale()
{
    // A script may set any value; none at or below 0 is a limit.
    const int32_t iMax = GizmoVars::MaxScale.Get();
    // ScaledPercent divides by this value, so a zero must not get through.
    return iMax > 0 ? iMax : 200;
}

// Dead objects are skipped, and the visitor gets the iterator's index, not a running count. The
// saved arrays are read with that index, so it must stay the position in the list.
template <typename Visit>
void ForEachLiveIndexed(TOK::ObjList* pList, Visit visit)
{
    if (!pList)
        return;
    for (TOK::ObjList::ValidIterator it(*pList, 0); !it.AtEnd(); ++it) visit(it.Index(), *it.Get().GetObject());
}

void SetOrientation(TOK::GameObject& object, const BAS::AxisAngle& orientation)
{
    const int32_t t = object.GetTime();
    // Angles are in sixtieths of a degree and are cut to whole degrees here: 2730 becomes 2700,
    // which is 45 degrees. The saved angles are whole degrees as well.
    object.SetAngle(orientation.angle / 60 * 60, t, 0);
    object.SetAxis(orientation.axis, t, 0);
}

// The values taken from the carried objects in the selection's order, as
// the transform operations apply them; an object carried for its group
// alone keeps its current value.
template <class Value>
std::vector<Value> InSelectionOrder(TOK::ObjList& selection, TOK::ObjList& carried, const std::vector<Value>& saved,
                                    Value (*pfnCurrent)(const TOK::GameObject&))
{
    std::vector<Value> values;
    for (TOK::ObjList::ValidIterator it(selection, 0); !it.AtEnd(); ++it) {
        const TOK::Handle handle = it.Get();
        const auto found = std::find(carried.m_handles.begin(), carried.m_handles.end(), handle);
        // A handle that is not carried gives the size of the carried list, which lies past the end
        // of the saved values and so selects the current value.
        const size_t uAt = static_cast<size_t>(found - carried.m_handles.begin());
        values.push_back(uAt < saved.size() ? saved[uAt] : pfnCurrent(*it.Get().GetObject()));
    }
    return values;
}

int32_t CurrentDegrees(const TOK::GameObject& object) { return object.GetAngle() / 60; }
int32_t CurrentScale(const TOK::GameObject& object) { return object.m_nScale; }

} // namespace

// The arctangent covers only -90 to 90 degrees, so 180 is added when the target lies on the
// negative x side: from (0, 0) to (-100, 100) it gives -45, then 135. The result can be negative,
// down to -90 for a target straight along negative y. Callers work with differences of bearings or
// pass them to Snap45, which copes with that.
int32_t BearingDegrees(const BAS::Point& from, const BAS::Point& to)
{
    const double dX = static_cast<double>(to.x) - from.x, dY = static_cast<double>(to.y) - from.y;
    int32_t iDegrees = BAS::TruncToInt32(std::atan(dY / dX) * 180.0 / 3.14159265358979323846);
    if (dX < 0)
        iDegrees += 180;
    return iDegrees % 360;
}

// Goes down to a multiple of 45, not to the nearest one: 100 gives 90. The added 3600 is ten full
// turns and keeps small negative angles from being cut toward zero, so -10 gives 315 and not 0.
int32_t Snap45(int32_t iDegrees) { return (iDegrees + 3600) / 45 * 45 % 360; }

// The longest distance to which the attachments can stretch from the object, following each chain
// of children to its end. A child on a spot 500 units away adds 250 when this object's scale is
// 50, plus the child's own reach.
int32_t AttachReach(TOK::GameObject& object)
{
    int64_t iReach = 0;
    for (int32_t i = 0; i < object.GetNumAttaches(); ++i) {
        TOK::GameObject* pChild = object.GetAttach(i);
        if (!pChild)
            continue;
        // A child without a spot sits at the origin and adds only its own reach.
        const int32_t iSpot = pChild->GetAttachSpot();
        const BAS::Point offset = iSpot >= 0 ? object.GetSpotLocalPos(iSpot) : BAS::Point(0, 0, 0);
        const double dZ = offset.HasZ() ? offset.z : 0.0;
        const double dLength = std::sqrt(double(offset.x) * offset.x + double(offset.y) * offset.y + dZ * dZ);
        iReach = std::max<int64_t>(iReach, BAS::TruncToInt32(dLength) * int64_t(object.m_nScale) / 100 + AttachReach(*pChild));
    }
    // The sum is kept in 64 bits and capped, so long chains cannot overflow the result.
    return static_cast<int32_t>(std::min<int64_t>(iReach, std::numeric_limits<int32_t>::max()));
}

BAS::Point ClampToMapReach(const BAS::Point& pt, int32_t iReach, int32_t iMapWidth, int32_t iMapHeight)
{
    // On a map too small for the reach the far limit wins.
    const auto clamp = [iReach](int32_t v, int32_t iSize) {
        // With a map width of 10000 and a reach of 200, x stays between 1200 and 8799.
        const int64_t iLow = int64_t(kMapMargin) + iReach, iHigh = int64_t(iSize) - kMapMargin - 1 - iReach;
        return static_cast<int32_t>(std::min(std::max<int64_t>(v, iLow), iHigh));
    };
    return BAS::Point(clamp(pt.x, iMapWidth), clamp(pt.y, iMapHeight), pt.z);
}

BAS::Point ClampToMapMargin(const BAS::Point& pt, int32_t iMapWidth, int32_t iMapHeight)
{
    return ClampToMapReach(pt, 0, iMapWidth, iMapHeight);
}

// Blends linearly from 100 percent at the height of the press to 300 at height -1 and to 30 at
// height 1. With a press at 0, a cursor at -0.5 gives 200 and one at 0.5 gives 65.
float ScaleFactor(float fY, float fStartY)
{
    // A press at an edge leaves no room to scale on that side.
    if (fY < fStartY) {
        const float fRange = fStartY + 1.0f;
        return fRange > 0.0f ? (fStartY - fY) / fRange * 300.0f + (fY + 1.0f) / fRange * 100.0f : 100.0f;
    }
    const float fRange = 1.0f - fStartY;
    return fRange > 0.0f ? (fY - fStartY) / fRange * 30.0f + (1.0f - fY) / fRange * 100.0f : 100.0f;
}

int32_t ScaledPercent(int32_t iSaved, float fFactor)
{
    const int32_t iMax = MaxScale();
    const int32_t iScaled = BAS::TruncToInt32(static_cast<double>(iSaved) * fFactor * 0.01);
    // The lower limit mirrors the upper one: a maximum of 200 allows no less than 50. A saved
    // scale of 80 with factor 30 gives 24, which is raised to 50.
    return std::min(std::max(iScaled, 10000 / iMax), iMax);
}

bool SelectObjectsBrush::IsTransform() const
{
    return m_iMode == kMove || m_iMode == kTurn || m_iMode == kRotate || m_iMode == kScale || m_iMode == kRotate45;
}

void SelectObjectsBrush::Take(TOK::GameObject& object)
{
    const TOK::Handle handle = object.GetHandle();
    // The insertion both rejects duplicates and ends the recursion below, since the members of a
    // group lead back to each other. The list is tested first so that nothing is marked as taken
    // without being carried.
    if (!m_pCursorObjects || !m_taken.insert(handle.m_value).second)
        return;
    LiftObjectSurfaces(object);
    object.m_gofFlags |= TOK::gofEditorCursorObj;
    m_pCursorObjects->Append(handle);
    // Measured from the press, so m_press must be set before objects are taken. It is appended
    // together with the handle to keep both lists index for index.
    m_grabOffsets.push_back(object.GetVisualPosNow() - m_press);
    for (TOK::GameObject* pMember : GroupMembers(object)) Take(*pMember);
}

void SelectObjectsBrush::TakeSelection()
{
    ForEachLiveIndexed(m_pSelection, [&](size_t, TOK::GameObject& object) { Take(object); });
}

void SelectObjectsBrush::DropCursorObjects()
{
    // Objects still selected (a locked selection) are set down too, or
    // their surfaces would stay lifted.
    ForEachLiveIndexed(m_pCursorObjects, [&](size_t, TOK::GameObject& object) {
        // The carried objects, group members included, become the selection. Callers clear the old
        // selection first and call ResetCursorObjects later, which empties the list walked here.
        object.m_gofFlags = (object.m_gofFlags & ~TOK::gofEditorCursorObj) | TOK::gofEditorSelection;
        SetDownObjectSurfaces(object);
        if (!IsListed(*m_pSelection, object))
            m_pSelection->Append(object.GetHandle());
    });
}

// Comes last in a release, because the edit operations are built from the cursor list.
void SelectObjectsBrush::ResetCursorObjects()
{
    for (TOK::ObjList* pList : {m_pSelection, m_pCursorObjects})
        ForEachLiveIndexed(pList, [](size_t, TOK::GameObject& o) { o.m_gofFlags &= ~TOK::gofEditorCursorObj; });
    if (m_pCursorObjects)
        m_pCursorObjects->m_handles.clear();
    m_taken.clear();
    m_grabOffsets.clear();
}

void SelectObjectsBrush::CloneSelection()
{
    std::set<uint32_t> cloned;
    ForEachLiveIndexed(m_pSelection, [&](size_t, TOK::GameObject& object) {
        // A group with several selected members is cloned once, at the first of them; the others
        // are found in the set and skipped.
        if (cloned.contains(object.GetHandle().m_value))
            return;
        std::vector<TOK::GameObject*> originals{&object};
        const std::vector<TOK::GameObject*> members = GroupMembers(object);
        originals.insert(originals.end(), members.begin(), members.end());
        TOK::ObjList clones;
        for (TOK::GameObject* pOriginal : originals) {
            cloned.insert(pOriginal->GetHandle().m_value);
            if (TOK::GameObject* pClone = pOriginal->Clone(BAS::StringKey())) {
                Take(*pClone);
                clones.Append(pClone->GetHandle());
            }
        }
        // The clones form a group of their own and do not join that of the originals.
        if (!members.empty())
            TOK::GroupObjectList(clones);
    });
}

void SelectObjectsBrush::ComputePivot()
{
    // The sums are 64-bit so that many large coordinates cannot overflow.
    int64_t iX = 0, iY = 0, iCount = 0;
    ForEachLiveIndexed(m_pCursorObjects, [&](size_t, TOK::GameObject& object) {
        const BAS::Point pos = object.GetVisualPosNow();
        iX += pos.x;
        iY += pos.y;
        ++iCount;
    });
    m_pivot = iCount ? BAS::Point(static_cast<int32_t>(iX / iCount), static_cast<int32_t>(iY / iCount), 0)
                     : BAS::Point(0, 0, 0);
}

void SelectObjectsBrush::SaveOrientations()
{
    // Sized by the handles, dead ones included, so that the indexes match the cursor list. Entries
    // of dead objects keep the defaults.
    const size_t uCount = m_pCursorObjects ? m_pCursorObjects->Size() : 0;
    m_savedPositions.assign(uCount, BAS::Point(0, 0));
    m_savedAxes.assign(uCount, kVertical);
    m_savedAngles.assign(uCount, 0);
    m_savedBearings.assign(uCount, 0);
    ForEachLiveIndexed(m_pCursorObjects, [&](size_t i, TOK::GameObject& object) {
        m_savedPositions[i] = object.GetVisualPosNow();
        m_savedAxes[i] = object.GetAxis();
        m_savedAngles[i] = object.GetAngle() / 60;
        // The bearing from the object to the press is the zero mark against which TurnStep
        // measures.
        m_savedBearings[i] = BearingDegrees(m_savedPositions[i], m_press);
    });
}

void SelectObjectsBrush::StartMove(TOK::GameObject* pUnselected, bool bCopy)
{
    if (pUnselected)
        Take(*pUnselected);
    else if (bCopy)
        CloneSelection();
    else
        TakeSelection();
    // Taken before the first step moves anything, so it holds the original places. For a copy it
    // stays null, which is how ReleaseMove recognises one.
    if (!bCopy)
        m_pPending = CreateDeleteObjectsEditOp(*m_pCursorObjects);
}

void SelectObjectsBrush::StartTurn()
{
    TakeSelection();
    ComputePivot();
    SaveOrientations();
    // At the press point the turn is zero, so this step only brings the angles to whole degrees.
    TurnStep(m_press);
}

void SelectObjectsBrush::StartRotate(bool bSnap)
{
    TakeSelection();
    ComputePivot();
    SaveOrientations();
    m_iStartBearing = BearingDegrees(m_pivot, m_press);
    // Shifted so that RotateStep lands the first object on a multiple of 45. With a saved angle of
    // 20 and a press at bearing 50 the start is 45 - 20 = 25; a cursor at bearing 100 then gives
    // 75, snapped to 45, less 20, a turn of 25 that brings the object to 45.
    if (bSnap && !m_savedAngles.empty())
        m_iStartBearing = Snap45(m_iStartBearing) - m_savedAngles[0];
    m_pPending = CreateDeleteObjectsEditOp(*m_pCursorObjects);
    // RotateStep looks at m_iMode, so the mode must be set before this method is called.
    RotateStep(m_press);
}

void SelectObjectsBrush::StartScale()
{
    TakeSelection();
    m_savedScales.assign(m_pCursorObjects->Size(), 100);
    ForEachLiveIndexed(m_pCursorObjects, [&](size_t i, TOK::GameObject& o) { m_savedScales[i] = o.m_nScale; });
    float fX = 0.0f;
    BAS::Terminal::GetCursorPosRel(fX, m_fStartCursorHeight);
    // With the cursor still at its starting height the factor is 100, so this only applies the
    // scale limits.
    ScaleStep();
}

void SelectObjectsBrush::MoveStep(const BAS::Point& point)
{
    // Set even without a terrain, since ReleaseMove uses it to tell a drag from a click.
    m_bMoved = true;
    if (!m_pTerrain)
        return;
    ForEachLiveIndexed(m_pCursorObjects, [&](size_t i, TOK::GameObject& object) {
        const BAS::Point to = BAS::Point(point.x, point.y) + m_grabOffsets[i];
        // The reach keeps the attachments inside the margin too. Each object is clamped alone, so
        // spacing may shrink at an edge; it returns when the cursor does, because the grab offsets
        // do not change.
        object.PlaceAt(ClampToMapReach(to, AttachReach(object), m_pTerrain->m_nSizeX, m_pTerrain->m_nSizeY));
    });
}

void SelectObjectsBrush::TurnStep(const BAS::Point& point)
{
    ForEachLiveIndexed(m_pCursorObjects, [&](size_t i, TOK::GameObject& object) {
        // Each object turns on its own spot by as much as its bearing to the cursor has changed
        // since the press.
        const int32_t iTurn = BearingDegrees(object.GetVisualPosNow(), point) - m_savedBearings[i];
        SetOrientation(object, BAS::ComposeAxisAngles(m_savedAxes[i], m_savedAngles[i] * 60, kVertical, iTurn * 60));
    });
}

void SelectObjectsBrush::RotateStep(const BAS::Point& point)
{
    int32_t iTurn = BearingDegrees(m_pivot, point) - m_iStartBearing;
    // The saved angle of the first object is taken off again because it is added back when the
    // turn is composed. The other objects get the same turn, so their angles relative to the first
    // one are kept.
    if (m_iMode == kRotate45 && !m_savedAngles.empty())
        iTurn = Snap45(iTurn) - m_savedAngles[0];
    if (!m_pTerrain)
        return;
    ForEachLiveIndexed(m_pCursorObjects, [&](size_t i, TOK::GameObject& object) {
        SetOrientation(object, BAS::ComposeAxisAngles(m_savedAxes[i], m_savedAngles[i] * 60, kVertical, iTurn * 60));
        // The saved position is turned about the common pivot, so the objects move as one rigid
        // body until the map margin stops one.
        const BAS::Point turned = TOK::RotatePointZ(m_savedPositions[i] - m_pivot, iTurn) + m_pivot;
        object.PlaceAt(ClampToMapMargin(turned, m_pTerrain->m_nSizeX, m_pTerrain->m_nSizeY));
    });
}

void SelectObjectsBrush::ScaleStep()
{
    // While the application is inactive the cursor is not read and the scales stay as they are.
    if (!BAS::Terminal::IsActive())
        return;
    float fX = 0.0f, fY = 0.0f;
    BAS::Terminal::GetCursorPosRel(fX, fY);
    const float fFactor = ScaleFactor(fY, m_fStartCursorHeight);
    ForEachLiveIndexed(m_pCursorObjects, [&](size_t i, TOK::GameObject& object) {
        object.SetScale(ScaledPercent(m_savedScales[i], fFactor));
    });
}

void SelectObjectsBrush::TransformStep(const BAS::Point& point)
{
    switch (m_iMode) {
    case kMove: MoveStep(point); break;
    case kTurn: TurnStep(point); break;
    case kRotate:
    case kRotate45: RotateStep(point); break;
    case kScale: ScaleStep(); break;
    default: break;
    }
}

EditOpPtr SelectObjectsBrush::ReleaseTransform(const BAS::Point& point)
{
    if (m_iMode == kMove)
        return ReleaseMove();
    ClearSelection();
    DropCursorObjects();
    EditOpPtr pOperation;
    if (m_iMode == kTurn) {
        TurnStep(point);
        // The operation gets the angles from before the turn, in selection order. The orders can
        // differ: if A and C are selected and B shares A's group, the cursor list is A, B, C, but
        // a locked selection becomes A, C, B.
        pOperation = CreateRotateObjectsEditOp(
            *m_pSelection, InSelectionOrder(*m_pSelection, *m_pCursorObjects, m_savedAngles, CurrentDegrees));
    } else if (m_iMode == kScale) {
        ScaleStep();
        pOperation = CreateScaleObjectsEditOp(
            *m_pSelection, InSelectionOrder(*m_pSelection, *m_pCursorObjects, m_savedScales, CurrentScale));
    } else {
        RotateStep(point);
        // The state saved at the start of the rotation is paired with the final places, so
        // RotateStep must run first.
        pOperation = CreateTupleEditOp(m_pPending, CreatePlaceObjectsEditOp(*m_pCursorObjects));
    }
    ResetCursorObjects();
    m_iMode = kIdle;
    return pOperation;
}

EditOpPtr SelectObjectsBrush::ReleaseMove()
{
    ClearSelectionEvenLocked();
    DropCursorObjects();
    // A copy made by a click without a drag still made objects: they are
    // undone with the step like any other copy.
    const bool bCopy = !m_pPending;
    EditOpPtr pOperation;
    if (m_bMoved || bCopy) {
        // Snapping applies to a single dragged object and is off while Shift is held. It happens
        // before the place operation is built, so that the operation sees the snapped position.
        if (m_bMoved && !IsShiftHeld() && m_pCursorObjects->Size() == 1)
            if (TOK::GameObject* pObject = (*m_pCursorObjects)[0].GetObject()) SnapObject(*pObject, true);
        pOperation = CreateTupleEditOp(CreateChangeSelectionEditOp(*m_pSelection, m_snapshot), m_pPending,
                                       CreatePlaceObjectsEditOp(*m_pCursorObjects));
    } else {
        // A plain click moved nothing, so only the change of selection is recorded.
        pOperation = CreateChangeSelectionEditOp(*m_pSelection, m_snapshot);
    }
    ResetCursorObjects();
    m_iMode = kIdle;
    m_bMoved = false;
    return pOperation;
}

void SelectObjectsBrush::DrawTransform(const TOK::Terrain& terrain, const BAS::Point& cursor)
{
    if (m_iMode == kScale) {
        DrawTerrainLine(terrain, m_press, cursor, kLineColour);
        return;
    }
    if (m_iMode != kMove) {
        DrawTerrainLine(terrain, m_pivot, cursor, kLineColour);
        return;
    }
    // The same conditions as in ReleaseMove, so the preview shows only when the release would
    // snap.
    if (IsShiftHeld() || !m_pCursorObjects || m_pCursorObjects->Size() != 1)
        return;
    TOK::GameObject* pObject = (*m_pCursorObjects)[0].GetObject();
    if (!pObject)
        return;
    GFX::GrResetState();
    DrawSnapSpots(*m_pCursorObjects);
    SnapObject(*pObject, false);
    GFX::GrResetState();
}

} // namespace EDIT
