/*
 * Mouse brush that selects map objects and starts transforms on them. Press picks a mode from the
 * object under the cursor and the keys held, Drag moves the band or the transform along, and
 * Release makes the edit operation, returns to idle and calls the script hook. Selection is
 * recorded twice, in the selection's handle list and as gofEditorSelection on each object, and the
 * two must agree. The band works in two passes over the map, which reach the objects through
 * OnObject.
 */
#include "TOK/Editor/edSelectObjectsBrush.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "BAS/Core/crGeom2D.h"
#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxCursorPick.h"
#include "GFX/Scene/gfxRtsCam.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "TOK/App/appConsoleQueue.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appGameSession.h"
#include "TOK/Editor/edBrushCatalogue.h"
#include "TOK/Editor/edBrushVisuals.h"
#include "TOK/Editor/edEditorObject.h"
#include "TOK/Editor/edGroupsDialog.h"
#include "TOK/Editor/edObjectEditOps.h"
#include "TOK/Editor/edSelectionList.h"
#include "TOK/Script/luaClassManager.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaState.h"
#include "TOK/World/geAngles.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrain.h"

namespace EDIT {

namespace {

constexpr int32_t kVkControl = 0x11, kVkCapital = 0x14;
constexpr int32_t kVkLeftShift = 0xA0, kVkRightShift = 0xA1, kVkLeftControl = 0xA2, kVkRightControl = 0xA3;
constexpr int32_t kVkLeftAlt = 0xA4, kVkRightAlt = 0xA5;

// The picker used unless another is set. Without an engine or a camera the pick stays empty, which
// Press treats as a click on bare ground.
ObjectPick PickThroughEngine(int32_t iX, int32_t iY)
{
    ObjectPick pick;
    if (const GFX::CameraParams* pCamera = GFX::g_pSceneEngine ? GFX::g_pSceneEngine->GetCamera() : nullptr)
        pick.pNearest = GFX::PickAtScreenPosForGame(iX, iY, TOK::PickFilter::eNone, *pCamera, &pick.all).pNearest;
    return pick;
}

// Null means PickThroughEngine, so passing null to SetSelectionPicker brings the default back.
ObjectPicker s_pfnPicker = nullptr;

ObjectPick PickUnderCursor()
{
    const BAS::Point mouse = BAS::Terminal::GetMousePos();
    return (s_pfnPicker ? s_pfnPicker : PickThroughEngine)(mouse.x, mouse.y);
}

struct Keys {
    bool bCtrl, bLeftShift, bRightShift, bCaps, bLeftAlt, bRightAlt;
};

// Ctrl counts from either side, but Shift and Alt are kept apart by side because Press gives left
// and right different meanings.
Keys ReadKeys()
{
    const auto down = [](int32_t iKey) { return BAS::Terminal::IsKeyDown(iKey); };
    return {down(kVkControl) || down(kVkLeftControl) || down(kVkRightControl), down(kVkLeftShift),
            down(kVkRightShift), down(kVkCapital), down(kVkLeftAlt), down(kVkRightAlt)};
}

bool IsParticleSystem(BAS::StringKey cls)
{
    static const BAS::StringKey kParSystem("ParSystem");
    return cls == kParSystem;
}

} // namespace

void SetSelectionPicker(ObjectPicker pfnPicker) { s_pfnPicker = pfnPicker; }

EditBrushPtr CreateSelectObjectsBrush() { return EditBrushPtr(new SelectObjectsBrush); }

int32_t GetCameraHeading()
{
    // The cast gives null for a camera controller of another type, and the heading is then 0.
    const auto* pCamera =
        g_pGame ? dynamic_cast<const GFX::RtsCam*>(g_pGame->m_pCameraController.get()) : nullptr;
    if (!pCamera)
        return 0;
    const auto toWorld = [](float f) { return static_cast<int32_t>(f * 100.0f + 0.1f); };
    const double dX1 = toWorld(pCamera->m_eye.x), dY1 = toWorld(pCamera->m_eye.y);
    const double dX2 = toWorld(pCamera->m_lookAt.x), dY2 = toWorld(pCamera->m_lookAt.y);
    // An eye straight above its target has no heading.
    if (dX1 == dX2 && dY1 == dY2)
        return 0;
    // With equal x the division gives an infinity and atan 90 or -90, so that case needs no
    // branch. An eye at (0, -1000) looking at (0, 0) gives 90 and thus heading 0.
    int32_t iAngle = static_cast<int32_t>(std::atan((dY2 - dY1) / (dX1 - dX2)) * 180.0 / 3.14159265358979);
    // atan covers only half a turn; eyes on the lower x side are put in the other half. The result
    // lies between -180 and 180, so callers must expect negative headings.
    if (dX1 - dX2 < 0)
        iAngle += 180;
    return (iAngle - 90) % 360;
}

SelectObjectsBrush* GetSelectObjectsBrush()
{
    Editor* pEditor = GetEditor();
    return pEditor ? static_cast<SelectObjectsBrush*>(pEditor->GetBrush(BrushSlot::SelectObjects).Get()) : nullptr;
}

void CallSelectionChangedHook()
{
    lua_State* L = g_LuaState;
    if (!L)
        return;
    LuaStackRestore restore(L);
    lua_getglobal(L, "EditorSelChangedHook");
    // A missing hook fails here as well, since calling nil is an error, and is reported the same
    // way.
    if (lua_pcall(L, 0, 0, 0) != 0) {
        const char* szError = lua_tostring(L, -1);
        ReportMessage(szError ? szError : "(error object is not a string)");
    }
}

SelectObjectsBrush::SelectObjectsBrush() : m_filter{BAS::StringKey("Object")} {}

void SelectObjectsBrush::Activate(TOK::Terrain* pTerrain)
{
    // Drops the snapshot of an earlier use before the state is set up again.
    Deactivate();
    m_iMode = kIdle;
    m_bMoved = false;
    m_pivot = BAS::Point(-1, -1);
    m_pTerrain = pTerrain;
    Editor* pEditor = GetEditor();
    // Points into the editor, which keeps ownership. Without a terrain or an editor it is null,
    // and Press then does nothing.
    m_pSelection = pTerrain && pEditor ? &pEditor->GetSelection() : nullptr;
    m_pCursorObjects = pTerrain && pEditor ? &pEditor->GetCursorObjects() : nullptr;
}

void SelectObjectsBrush::Deactivate() { m_snapshot.m_handles.clear(); }

bool SelectObjectsBrush::PassesFilter(BAS::StringKey cls) const
{
    // Without class scripts no class is of any kind.
    const bool bOfKind = TOK::g_pClassManager && TOK::IsKindOfAny(cls, m_filter);
    // Works as an exclusive or: normally classes of the filtered kinds pass, inverted all the
    // others do.
    return bOfKind != m_bFilterInverted;
}

void SelectObjectsBrush::ClearSelection()
{
    if (!m_bLocked && m_pSelection)
        EmptySelection(*m_pSelection);
}

void SelectObjectsBrush::ClearSelectionEvenLocked()
{
    // ClearSelection obeys the lock, so the lock is lifted for the call and then put back as it
    // was.
    const bool bLocked = m_bLocked;
    m_bLocked = false;
    ClearSelection();
    m_bLocked = bLocked;
}

TOK::GameObject* SelectObjectsBrush::CyclePick(uint32_t& uIndex) const
{
    const std::vector<TOK::GameObject*> hits = PickUnderCursor().all;
    const uint32_t n = static_cast<uint32_t>(hits.size());
    for (uint32_t uTried = 0; uTried < n; ++uTried) {
        // Steps on before testing, so repeated calls walk through the stacked objects. With 3 hits
        // and index 2 the order tried is 0, 1, 2. The remainder also brings an index left from a
        // longer list back into range, and with no hits the loop never divides.
        uIndex = (uIndex + 1) % n;
        TOK::GameObject& root = RootOf(*hits[uIndex]);
        if (PassesFilter(root.GetClass()))
            return &root;
    }
    return nullptr;
}

void SelectObjectsBrush::Press(const BAS::Point& point)
{
    if (!BAS::Terminal::IsActive() || !m_pSelection)
        return;
    const ObjectPick pick = PickUnderCursor();
    TOK::GameObject* pPicked = pick.pNearest ? &RootOf(*pick.pNearest) : nullptr;
    m_press = BAS::Point(point.x, point.y);
    // Shrinks the band to the press point, so the first pass of UpdateBand does not work on the
    // quad of an earlier drag.
    BandGeometry(m_press);
    // Taken before anything changes the selection; Release builds its operation from the
    // difference to this state.
    m_snapshot.m_handles = m_pSelection->m_handles;
    m_pPending = nullptr;
    if (m_iMode != kIdle)
        return;
    const Keys keys = ReadKeys();
    if (keys.bRightAlt)
        pPicked = CyclePick(m_uCycleIndex);
    const bool bSelection = !GetEditor()->GetSelectedObjects().empty();
    // Must come before the test for left Alt alone, which would otherwise catch this combination
    // and start a rotation. StartTurn runs before ClearSelection empties the list.
    if (bSelection && keys.bLeftShift && keys.bLeftAlt) {
        m_iMode = kTurn;
        ResetCursorObjects();
        StartTurn();
        ClearSelection();
        return;
    }
    if (bSelection && (keys.bLeftAlt || keys.bCaps)) {
        m_iMode = keys.bCaps ? kRotate45 : kRotate;
        ResetCursorObjects();
        StartRotate(keys.bCaps);
        ClearSelection();
        return;
    }
    if (pPicked && !PassesFilter(pPicked->GetClass())) {
        // A local index, so looking past a filtered object does not disturb the right Alt cycle.
        // Starting from 0 it tries hit 1 first and hit 0 last.
        uint32_t uFromStart = 0;
        pPicked = CyclePick(uFromStart);
    }
    if (!pPicked) {
        m_iMode = kBand;
        // Left Shift with Ctrl lets a new band add to what is already selected.
        if (!(keys.bLeftShift && keys.bCtrl))
            ClearSelection();
        return;
    }
    const bool bPickedSelected = IsListed(*m_pSelection, *pPicked);
    if (bPickedSelected && !m_bLocked && keys.bRightShift) {
        m_iMode = kDeselect;
        RemoveFromSelection(*m_pSelection, *pPicked);
        // The whole group goes. Each member is checked again, since the picked object may be one
        // of them and is already out.
        for (TOK::GameObject* pMember : GroupMembers(*pPicked))
            if (IsListed(*m_pSelection, *pMember)) RemoveFromSelection(*m_pSelection, *pMember);
        return;
    }
    // An object not yet selected: left Shift adds it and goes on as a band, otherwise the old
    // selection gives way and a move begins.
    if (!bPickedSelected && !m_bLocked) {
        ResetCursorObjects();
        if (keys.bLeftShift) {
            m_iMode = kBand;
            AddToSelection(*m_pSelection, *pPicked);
        } else {
            m_iMode = kMove;
            StartMove(pPicked, false);
            ClearSelection();
        }
        for (TOK::GameObject* pMember : GroupMembers(*pPicked))
            if (!IsListed(*m_pSelection, *pMember)) AddToSelection(*m_pSelection, *pMember);
        return;
    }
    // From here on the object is already selected or the selection is locked. A locked selection
    // can still be moved or scaled, because only changes to the list are barred.
    ResetCursorObjects();
    const bool bDialog = IsGroupsDlgOpen();
    if (bSelection && bPickedSelected) {
        if (bDialog) {
            m_iMode = kGroupsDialog;
            GroupsDlgSetDrag(true, keys.bLeftShift, keys.bCtrl);
            return;
        }
        if (keys.bLeftShift && keys.bCtrl) {
            m_iMode = kBand;
            return;
        }
        if (keys.bLeftShift) {
            m_iMode = kScale;
            StartScale();
        } else {
            m_iMode = kMove;
            StartMove(nullptr, keys.bCtrl);
        }
    }
    if (!bDialog)
        ClearSelection();
}

void SelectObjectsBrush::Draw(const TOK::Terrain& terrain, const BAS::Point& cursor)
{
    DrawCursorSphere(terrain, cursor);
    if (m_iMode == kBand && HasBand())
        DrawTerrainQuad(terrain, m_quad[0], m_quad[1], m_quad[2], m_quad[3]);
    if (IsTransform())
        DrawTransform(terrain, cursor);
}

void SelectObjectsBrush::Drag(const BAS::Point& point)
{
    if (m_iMode == kBand)
        UpdateBand(point);
    else if (IsTransform())
        TransformStep(point);
}

EditOpPtr SelectObjectsBrush::Release(const BAS::Point& point)
{
    EditOpPtr pOperation;
    if (m_iMode == kBand || m_iMode == kDeselect) {
        // Brings the band to the release point, which the last Drag may not have reached.
        UpdateBand(point);
        pOperation = CreateChangeSelectionEditOp(*m_pSelection, m_snapshot);
        m_bandBox = BAS::Box();
    } else if (m_iMode == kGroupsDialog) {
        GroupsDlgSetDrag(false, false, false);
    } else if (IsTransform()) {
        pOperation = ReleaseTransform(point);
    }
    m_iMode = kIdle;
    // Called on every release, even one that changed nothing, and only once the mode is idle
    // again.
    CallSelectionChangedHook();
    return pOperation;
}

void SelectObjectsBrush::BandGeometry(const BAS::Point& to)
{
    const BAS::Point a = m_press;
    BAS::Box box(BAS::Point(std::min(a.x, to.x), std::min(a.y, to.y)), BAS::Point(std::max(a.x, to.x), std::max(a.y, to.y)));
    if (box == m_bandBox)
        return;
    const BAS::Point lo = box.min, hi = box.max;
    // Corners 0 and 2 are the press point and the cursor whichever way the drag went; corners 1
    // and 3 are the two that may turn.
    const bool bMainDiagonal = (to.x - a.x >= 0) == (to.y - a.y >= 0);
    m_quad = bMainDiagonal ? std::array<BAS::Point, 4>{lo, BAS::Point(hi.x, lo.y), hi, BAS::Point(lo.x, hi.y)}
                           : std::array<BAS::Point, 4>{BAS::Point(hi.x, lo.y), lo, BAS::Point(lo.x, hi.y), hi};
    if (const int32_t iHeading = GetCameraHeading(); iHeading != 0) {
        const BAS::Point centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
        // Turning one diagonal about the common centre keeps both equally long, so the quad
        // remains a rectangle with the press point and cursor as opposite corners. Its sides turn
        // by half the diagonal's angle, hence the factor 2. Heading 90 gives a turn of 0.
        for (const size_t i : {size_t(1), size_t(3)}) {
            const BAS::Point turned =
                TOK::RotatePointZ(BAS::Point(m_quad[i].x - centre.x, m_quad[i].y - centre.y, 0), 2 * (90 - iHeading));
            m_quad[i] = BAS::Point(centre.x + turned.x, centre.y + turned.y);
        }
        // Turned corners can lie outside the first box. EnumBox searches m_bandBox, so it has to
        // enclose the whole quad or objects near those corners are missed.
        box = BAS::Box(m_quad[0], m_quad[0]);
        for (const BAS::Point& corner : m_quad) {
            box.min = BAS::Point(std::min(box.min.x, corner.x), std::min(box.min.y, corner.y));
            box.max = BAS::Point(std::max(box.max.x, corner.x), std::max(box.max.y, corner.y));
        }
    }
    // Clips to the last valid coordinates, one less than the size. Without a terrain only the
    // point (0, 0) can remain.
    const BAS::Point mapEnd = m_pTerrain ? BAS::Point(m_pTerrain->m_nSizeX - 1, m_pTerrain->m_nSizeY - 1)
                                         : BAS::Point(0, 0);
    m_bandBox = box.Intersection(BAS::Box(BAS::Point(0, 0), mapEnd));
}

void SelectObjectsBrush::UpdateBand(const BAS::Point& to)
{
    if (m_bLocked)
        return;
    // The order matters: objects under the old quad are dropped first, then the geometry changes,
    // then those under the new quad are taken. Objects in both are dropped and taken back.
    BandPass(kDeselect);
    BandGeometry(BAS::Point(to.x, to.y));
    BandPass(kBand);
}

void SelectObjectsBrush::BandPass(Mode mode)
{
    TOK::Realm* pRealm = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr;
    if (!pRealm || !pRealm->GetMainMap() || !m_pSelection)
        return;
    // OnObject has no other way to tell which pass it is in, so the mode must be set before
    // EnumBox.
    m_iMode = mode;
    m_bDropped = false;
    pRealm->GetMainMap()->EnumBox(m_bandBox, *this);
    // Listed if and only if flagged: the dropped leave the list in one sweep.
    if (m_bDropped)
        std::erase_if(m_pSelection->m_handles, [](TOK::Handle handle) {
            // Handles that no longer resolve stay in the list; only objects that lost their flag
            // leave it.
            const TOK::GameObject* pObject = handle.GetObject();
            return pObject && !(pObject->m_gofFlags & TOK::gofEditorSelection);
        });
}

int SelectObjectsBrush::OnObject(TOK::GameObject& object)
{
    const auto listed = [](const TOK::GameObject& o) { return (o.m_gofFlags & TOK::gofEditorSelection) != 0; };
    // Flag and handle are set together. drop clears just the flag and leaves the handle to the
    // sweep in BandPass, so OnObject must not be run without that sweep.
    const auto take = [&](TOK::GameObject& o) {
        o.m_gofFlags |= TOK::gofEditorSelection;
        m_pSelection->Append(o.GetHandle());
    };
    const auto drop = [&](TOK::GameObject& o) {
        o.m_gofFlags &= ~TOK::gofEditorSelection;
        m_bDropped = true;
    };
    const auto inQuad = [&](const TOK::GameObject& o) {
        return BAS::PointInConvexPolygon2D(o.m_ptPos, m_quad.data(), static_cast<uint32_t>(m_quad.size()));
    };
    if (m_iMode == kBand) {
        if (listed(object))
            return 1;
        // The root decides, by its own position and not the part's. Several parts can lead to the
        // same root, and the test for listed(root) keeps it from being appended twice.
        TOK::GameObject& root = RootOf(object);
        if (!inQuad(root) || listed(root))
            return 1;
        const BAS::StringKey cls = root.GetClass();
        // Particle systems are not picked up by the band on their own, but can still come in as
        // members of another object's group.
        if (IsParticleSystem(cls))
            return 1;
        if (PassesFilter(cls))
            take(root);
        // A group comes whole, whatever its members' classes.
        const std::vector<TOK::GameObject*> members = GroupMembers(root);
        // Takes a root that failed the filter when it belongs to a group. The root may be among
        // its own members, which is why the loop checks each one again.
        if (!members.empty() && !listed(root))
            take(root);
        for (TOK::GameObject* pMember : members)
            if (!listed(*pMember)) take(*pMember);
    } else if (inQuad(object) && listed(object)) {
        drop(object);
        for (TOK::GameObject* pMember : GroupMembers(object))
            if (listed(*pMember)) drop(*pMember);
    }
    return 1;
}

} // namespace EDIT
