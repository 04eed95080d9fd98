/*
 * Runs the map editor: mouse events become brush strokes, strokes become undo entries, and Update
 * draws the current brush's visual. Other code reaches the editor through the pointers and hooks
 * that MakeCurrent publishes and Shutdown takes back. SyncWithEditorState reads the script
 * variables into m_state, and BuildBrushStatus picks the current brush from it and writes the
 * status back. Brushes are made only while the state is active, and ActivateBrushes gives them
 * their terrain when a set is made or the map changes.
 */
#include "TOK/Editor/edEditorObject.h"

#include "BAS/Core/crCriticalSection.h"
#include "GFX/Scene/gfxMaxCam.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGameLock.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appPicking.h"
#include "TOK/Editor/edBrushStatus.h"
#include "TOK/Editor/edBrushVisuals.h"
#include "TOK/Editor/edGizmoMoveBrush.h"
#include "TOK/Editor/edObjectEditOps.h"
#include "TOK/Editor/edSelectObjectsBrush.h"
#include "TOK/Editor/edSelectPrefabBrush.h"
#include "TOK/Editor/edTupleEditOp.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geRealm.h"

namespace EDIT {

namespace {

constexpr uint32_t kEventPosition = 1;
constexpr uint32_t kEventLeftDown = 3;
constexpr uint32_t kEventLeftUp = 4;
constexpr int32_t kVirtualKeySpace = 0x20;

std::array<BrushMaker, kBrushSlotCount> CatalogueMakers()
{
    std::array<BrushMaker, kBrushSlotCount> makers{};
    for (int32_t i = 0; i < kBrushSlotCount; ++i)
        makers[static_cast<size_t>(i)] = GetCatalogueMaker(static_cast<BrushSlot>(i));
    return makers;
}

// Filled from the catalogue on first use. Replacing an entry affects only brushes made afterwards,
// as CreateEditorBrushes reads the table when it makes them.
std::array<BrushMaker, kBrushSlotCount>& BrushMakers()
{
    static std::array<BrushMaker, kBrushSlotCount> makers = CatalogueMakers();
    return makers;
}

// Not owned; null until MakeCurrent and again after Shutdown.
Editor* s_pCurrent = nullptr;

TOK::Realm* CurrentRealm() { return TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr; }

TOK::Terrain* CurrentTerrain()
{
    TOK::Realm* pRealm = CurrentRealm();
    return pRealm ? pRealm->GetTerrain() : nullptr;
}

void ReloadCurrent(bool bRecreate)
{
    if (s_pCurrent) s_pCurrent->Reload(bRecreate);
}

std::vector<TOK::GameObject*> CurrentSelection()
{
    return s_pCurrent ? s_pCurrent->GetSelectedObjects() : std::vector<TOK::GameObject*>{};
}

// Passing the size as the inner radius too gives every mark full weight; only the two height
// visuals pass BrushRadius and so can show a falloff. Visuals drawn elsewhere, such as the gizmo,
// fall to the default.
void DrawFootprintOf(BrushVisual visual, const EditorState& state, const BAS::Point& point,
                     const TOK::Terrain& terrain)
{
    const int32_t iSize = state.iBrushSize;
    switch (visual) {
    case BrushVisual::TerrainTypeOutline:
        DrawBrushFootprint(terrain, point, iSize, iSize, 200, kTerrainTypeFootprint);
        break;
    case BrushVisual::SetHeightOutline:
        DrawBrushFootprint(terrain, point, iSize, state.BrushRadius(), 200, kSetHeightFootprint);
        break;
    case BrushVisual::ChangeHeightOutline:
        DrawBrushFootprint(terrain, point, iSize, state.BrushRadius(), 200, kChangeHeightFootprint);
        break;
    case BrushVisual::SmoothOutline: DrawBrushFootprint(terrain, point, iSize, iSize, 200, kSmoothFootprint); break;
    case BrushVisual::DeleteOutline: DrawBrushFootprint(terrain, point, iSize, iSize, 100, kDeleteFootprint); break;
    case BrushVisual::PlaceOutline:
        // The object density is the lattice step, so a larger value spreads the marks further
        // apart.
        DrawBrushFootprint(terrain, point, iSize, iSize, state.iObjectsDensity, kPlaceFootprint);
        break;
    case BrushVisual::CursorSphere:
    case BrushVisual::PrefabBoxAndSphere: DrawCursorSphere(terrain, point); break;
    default: break;
    }
}

} // namespace

BrushVisual GetBrushVisual(int32_t iBrushType)
{
    switch (iBrushType) {
    case kTerrainTypeBrushType: return BrushVisual::TerrainTypeOutline;
    case 2: return BrushVisual::SetHeightOutline;
    case 3: return BrushVisual::ChangeHeightOutline;
    case 4: return BrushVisual::SmoothOutline;
    case 5:
    case 6: return BrushVisual::CursorSphere;
    case 7: return BrushVisual::SelectObjects;
    case 8: return BrushVisual::DeleteOutline;
    case kPlaceObjectsBrushType:
    case kEnrichTerrainBrushType: return BrushVisual::PlaceOutline;
    case kPlaceSingleObjectBrushType: return BrushVisual::PlaceSingleObject;
    case 11:
    case 12:
    case 13: return BrushVisual::Gizmo;
    case 14: return BrushVisual::PrefabBoxAndSphere;
    default: return BrushVisual::None;
    }
}

// The maker set for SelectPrefab must return a SelectPrefabBrush, because Update casts that slot's
// brush to it.
void SetBrushMaker(BrushSlot slot, BrushMaker pfnMaker) { BrushMakers()[static_cast<size_t>(slot)] = pfnMaker; }

void ResetBrushMakers() { BrushMakers() = CatalogueMakers(); }

Editor* GetEditor() { return s_pCurrent; }

IEditor* CreateEditorObject() { return new Editor(); }

Editor::Editor() : m_pUndoQueue(CreateUndoQueue())
{
    LoadBrushPatterns();
    SetPatternAngleScale(0, 100);
}

void Editor::LoadBrushPatterns()
{
    // A file that fails to load still takes its entry, so pattern numbers keep matching the sorted
    // file list.
    for (const std::string& strFile : ListBrushPatternFiles(kPatternFolder))
        LoadBrushPattern(m_patterns.emplace_back(), strFile);
}

BrushPattern* Editor::CurrentPattern()
{
    // iBrushPattern counts from 1, and 0 selects no pattern. Widening before the subtraction
    // avoids overflow at the lowest int32.
    const int64_t iIndex = int64_t{m_state.iBrushPattern} - 1;
    return iIndex >= 0 && iIndex < static_cast<int64_t>(m_patterns.size()) ? &m_patterns[size_t(iIndex)] : nullptr;
}

const BrushPattern* Editor::GetCurrentPattern() const { return const_cast<Editor*>(this)->CurrentPattern(); }

void Editor::SetPatternAngleScale(int32_t iAngle, int32_t iScale)
{
    // Kept even when no pattern is selected, so that Reload can apply them to one selected later.
    // The scale is in percent: 150 becomes 1.5 tiles per pattern pixel.
    m_iPatternAngle = iAngle;
    m_iPatternScale = iScale;
    if (BrushPattern* pPattern = CurrentPattern()) {
        pPattern->fAngle = static_cast<float>(iAngle);
        pPattern->fScale = static_cast<float>(iScale) * 0.01f;
    }
}

Editor::~Editor()
{
    if (s_pCurrent == this)
        Shutdown();
    // Does the work for an editor that is not current; after Shutdown it returns at once.
    DeactivateBrushes();
}

// The globals hold plain pointers to this editor and its groups, so Shutdown has to run before it
// dies; the destructor sees to that while it is current.
void Editor::MakeCurrent()
{
    s_pCurrent = this;
    g_pEditor = this;
    g_pfnEditorReload = ReloadCurrent;
    g_pGroupTables = &m_groups;
    GFX::SetCameraSelectionSource(CurrentSelection);
}

void Editor::Shutdown()
{
    DeactivateBrushes();
    // When another editor has become current, the globals belong to it and stay.
    if (s_pCurrent != this)
        return;
    GFX::SetCameraSelectionSource(nullptr);
    if (g_pGroupTables == &m_groups)
        g_pGroupTables = nullptr;
    g_pfnEditorReload = nullptr;
    g_pEditor = nullptr;
    s_pCurrent = nullptr;
}

void Editor::SetMap(TOK::Realm* pRealm)
{
    if (!pRealm)
        return;
    // The old history holds operations on the previous map, so it is dropped. Brushes not made yet
    // are activated later by CreateEditorBrushes.
    m_pUndoQueue = CreateUndoQueue();
    ActivateBrushes(pRealm);
}

std::vector<TOK::GameObject*> Editor::GetSelectedObjects()
{
    std::vector<TOK::GameObject*> objects;
    for (TOK::ObjList::ValidIterator it(m_selection, 0); !it.AtEnd(); ++it)
        objects.push_back(it.Get().GetObject());
    return objects;
}

int32_t Editor::OnKey(const BAS::Terminal::KeyEvent*)
{
    // The rotate gizmo's Ctrl reset joins here with the gizmo; keys always
    // travel on.
    return 1;
}

// Returns 0 for an event the stroke uses and 1 to let it travel on. Left down begins a stroke,
// taking the mouse capture and locking the camera; moves drag it, and left up gives both back and
// queues the operation. Moves and releases without a stroke pass through.
int32_t Editor::OnMouse(const BAS::Terminal::MouseEvent* pEvent)
{
    BAS::ScopedLock lock(&GameLock);
    if (!m_state.bActive || !m_pCurrentBrush || m_state.iMode != 0)
        return 1;
    const BAS::Point cursor = TOK::GetTerrainCursorPoint();
    m_ptCursor = BAS::Point(cursor.x, cursor.y);
    switch (pEvent->m_uType) {
    case kEventLeftDown:
        if (BAS::Terminal::IsKeyDown(kVirtualKeySpace))
            return 1;
        BAS::Terminal::SetMouseCaptureTarget(this);
        m_ptStrokeStart = m_ptCursor;
        m_bStroke = true;
        if (g_pGame) g_pGame->LockCamera();
        m_pCurrentBrush->Press(m_ptCursor);
        return 0;
    case kEventPosition:
        if (!m_bStroke)
            return 1;
        m_pCurrentBrush->Drag(m_ptCursor);
        return 0;
    case kEventLeftUp: {
        if (!m_bStroke)
            return 1;
        BAS::Terminal::SetMouseCaptureTarget(nullptr);
        // The change is already in the map here; Push also receives the null of a stroke that
        // changed nothing.
        m_pUndoQueue->Push(m_pCurrentBrush->Release(m_ptCursor));
        m_ptStrokeStart = BAS::Point(-1, -1);
        m_bStroke = false;
        if (g_pGame) g_pGame->UnlockCamera();
        return 0;
    }
    default: return 1;
    }
}

void Editor::Update()
{
    m_lastVisual = BrushVisual::None;
    if (!m_state.bActive)
        return;
    const BrushVisual visual = GetBrushVisual(m_state.iBrushType);
    const TOK::Terrain* pTerrain = CurrentTerrain();
    // Only the gizmo may go on with no terrain or with the cursor off the map, so below this
    // pTerrain is dereferenced only for other visuals.
    if (visual != BrushVisual::Gizmo && (!pTerrain || !pTerrain->IsInBounds(m_ptCursor)))
        return;
    m_lastVisual = visual;
    // The gizmos and the brushes' own visuals come with the brushes that
    // draw them.
    if (visual == BrushVisual::SelectObjects)
        if (SelectObjectsBrush* pBrush = GetSelectObjectsBrush()) pBrush->Draw(*pTerrain, m_ptCursor);
    // The prefab box comes before the cursor sphere.
    if (visual == BrushVisual::PrefabBoxAndSphere)
        if (const EditBrushPtr pBrush = GetBrush(BrushSlot::SelectPrefab))
            static_cast<const SelectPrefabBrush*>(pBrush.Get())->Draw(*pTerrain);
    if (visual == BrushVisual::Gizmo)
        if (GizmoMoveBrush* pGizmo = GetCurrentGizmoMoveBrush()) pGizmo->Update();
    if (visual != BrushVisual::Gizmo)
        DrawFootprintOf(visual, m_state, m_ptCursor, *pTerrain);
}

void Editor::CreateEditorBrushes()
{
    if (m_bBrushesCreated || !m_state.bActive)
        return;
    for (int32_t i = 0; i < kBrushSlotCount; ++i) {
        const BrushMaker pfnMaker = BrushMakers()[static_cast<size_t>(i)];
        m_brushes[static_cast<size_t>(i)] = pfnMaker ? pfnMaker() : nullptr;
    }
    // Set before the two calls: ActivateBrushes returns early without it, and BuildBrushStatus
    // calls back into this method, which would then recurse without end.
    m_bBrushesCreated = true;
    ActivateBrushes(nullptr);
    BuildBrushStatus();
}

void Editor::BuildBrushStatus()
{
    CreateEditorBrushes();
    if (!m_bBrushesCreated)
        return;
    m_pCurrentBrush = GetBrush(GetBrushSlot(m_state.iBrushType));
    FillBrushStatus(m_state);
    m_state.WriteVariables();
}

void Editor::DeactivateBrushes()
{
    if (!m_bBrushesCreated)
        return;
    // Slots from kNonGizmoSlotCount on are not deactivated. The brush objects stay in m_brushes
    // until CreateEditorBrushes replaces them.
    for (int32_t i = 0; i < kNonGizmoSlotCount; ++i)
        if (const EditBrushPtr& pBrush = m_brushes[static_cast<size_t>(i)]) pBrush->Deactivate();
    m_bBrushesCreated = false;
}

void Editor::ActivateBrushes(TOK::Realm* pRealm)
{
    if (!pRealm)
        pRealm = CurrentRealm();
    if (!pRealm || !m_bBrushesCreated)
        return;
    for (const EditBrushPtr& pBrush : m_brushes)
        if (pBrush) pBrush->Activate(pRealm->GetTerrain());
}

void Editor::Reload(bool bRecreate)
{
    if (bRecreate) {
        DeactivateBrushes();
        CreateEditorBrushes();
    }
    SyncWithEditorState();
    if (m_bBrushesCreated)
        if (TOK::Terrain* pTerrain = CurrentTerrain())
            for (BrushSlot slot : {BrushSlot::GizmoMove, BrushSlot::GizmoScale, BrushSlot::GizmoRotate})
                if (EditBrushPtr pBrush = GetBrush(slot)) pBrush->Activate(pTerrain);
    // Comes last because the sync may have selected another pattern, which still has its own angle
    // and scale.
    SetPatternAngleScale(m_iPatternAngle, m_iPatternScale);
}

void Editor::SyncWithEditorState()
{
    CreateEditorBrushes();
    // Compared before ReadVariables and BuildBrushStatus can overwrite the state's texts.
    const bool bText1Differs = m_state.strStatusText1 != GetStatusText1Variable();
    const bool bText2Differs = m_state.strStatusText2 != GetStatusText2Variable();
    // The variables are not reread during a stroke, so a new brush type waits until it ends. The
    // second CreateEditorBrushes serves a read that has just made the state active.
    if (!m_bStroke) {
        m_state.ReadVariables();
        CreateEditorBrushes();
        BuildBrushStatus();
    }
    if (bText1Differs || bText2Differs)
        CreateEditorBrushes();
}

void Editor::ClearSelection()
{
    if (SelectObjectsBrush* pBrush = GetSelectObjectsBrush())
        pBrush->ClearSelection();
}

void Editor::Enter()
{
    if (TOK::g_pGameSession) {
        // Remembered so that Leave resumes only a game that was running before.
        m_bPausedAtEnter = TOK::g_pGameSession->IsPaused();
        if (!m_bPausedAtEnter)
            TOK::g_pGameSession->SetPaused(true);
    }
    if (TOK::Realm* pRealm = CurrentRealm()) {
        TOK::ClearSmallObjectsFlag(pRealm);
        g_bEditorHoldsSmallObjects = true;
    }
}

// Takes back what Enter did, and must be called while the state is still active or nothing is
// restored.
void Editor::Leave()
{
    if (!m_state.bActive)
        return;
    BAS::Terminal::SetMouseCaptureTarget(nullptr);
    ClearSelection();
    if (TOK::g_pGameSession && TOK::g_pGameSession->IsPaused() && !m_bPausedAtEnter)
        TOK::g_pGameSession->SetPaused(false);
    if (TOK::Realm* pRealm = CurrentRealm()) {
        TOK::SetSmallObjectsFlag(pRealm);
        g_bEditorHoldsSmallObjects = false;
    }
}

// Call before the objects change: the delete operation made here stands for them as they were, and
// EndOperation pairs it with a place operation for the result.
void Editor::BegOperation(TOK::ObjList& objects)
{
    if (m_state.bActive)
        m_pSnapshot = CreateDeleteObjectsEditOp(objects);
}

// The snapshot stays: a second EndOperation pairs with the same one.
void Editor::EndOperation(TOK::ObjList& objects)
{
    // The pair is pushed as one entry, so the undo queue sees a single operation.
    if (m_state.bActive)
        m_pUndoQueue->Push(CreateTupleEditOp(m_pSnapshot, CreatePlaceObjectsEditOp(objects)));
}

} // namespace EDIT
